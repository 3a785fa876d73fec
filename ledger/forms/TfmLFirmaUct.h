#pragma once

#include "ledger/forms/TfmLCodeList.h"

// The company's own bank accounts (LFIRMAUC), edited in the grid; their homebanking settings belong
// to the company settings. Changes need the right to change the company's settings.
class TfmLFirmaUct : public TfmLCodeList
{
    Q_OBJECT
public:
    explicit TfmLFirmaUct(TdmL &dm, QWidget *parent = nullptr);
};
