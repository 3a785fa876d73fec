#pragma once

#include "ledger/forms/TfmLCodeList.h"

// The groups by which the VAT record is printed.
class TfmLSkupZazPv : public TfmLCodeList
{
    Q_OBJECT
public:
    explicit TfmLSkupZazPv(TdmL &dm, QWidget *parent = nullptr);

    void OnFirmaChanged() override;
};
