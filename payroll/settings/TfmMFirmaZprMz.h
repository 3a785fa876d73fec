#pragma once

#include "ledger/settings/TfmFirmaTablesPage.h"

class QGroupBox;
class TFDBEdit;

// The payroll processing parameters: working time, vacation, pay day, the document series of the
// transfers to the books and the saldo switches of double entry.
class TfmMFirmaZprMz : public TfmFirmaTablesPage
{
    Q_OBJECT
public:
    explicit TfmMFirmaZprMz(QWidget *parent = nullptr);

    TFDBEdit *feDoklRadaU = nullptr;
    QGroupBox *gbSaldo = nullptr;
};
