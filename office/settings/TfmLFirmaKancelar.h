#pragma once

#include "ledger/settings/TfmFirmaCodeListPage.h"

// The vehicles and the repeated trips of the vehicle log.
class TfmLFirmaKancelar : public TfmFirmaCodeListPage
{
    Q_OBJECT
public:
    explicit TfmLFirmaKancelar(QWidget *parent = nullptr);

    // The vehicles grid.
    QWidget *GetFirstControl() const override;
};
