#pragma once

#include "ledger/forms/TfmLCodeList.h"

// The account classes of a company that keeps double-entry books.
class TfmLTridy : public TfmLCodeList
{
    Q_OBJECT
public:
    explicit TfmLTridy(TdmL &dm, QWidget *parent = nullptr);

    void OnFirmaChanged() override;
};
