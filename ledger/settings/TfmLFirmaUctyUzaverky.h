#pragma once

#include "ledger/settings/TfmFirmaTablesPage.h"

// The accounts of the year-end closing, of exchange differences and rounding, of advances, and the
// posting kinds of invoice payments in double entry.
class TfmLFirmaUctyUzaverky : public TfmFirmaTablesPage
{
    Q_OBJECT
public:
    explicit TfmLFirmaUctyUzaverky(QWidget *parent = nullptr);
};
