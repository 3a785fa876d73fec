#pragma once

#include "ledger/settings/TfmFirmaTablesPage.h"

// The stock movement type each item type takes in an inventory, a stock transfer and the receipt and
// issue notes; fields of the stock parameters record.
class TfmLFirmaSkladyInv : public TfmFirmaTablesPage
{
    Q_OBJECT
public:
    explicit TfmLFirmaSkladyInv(QWidget *parent = nullptr);
};
