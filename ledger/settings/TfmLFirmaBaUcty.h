#pragma once

#include "ledger/settings/TfmFirmaUctPage.h"

// The list of the company's own bank accounts.
class TfmLFirmaBaUcty : public TfmFirmaUctPage
{
    Q_OBJECT
public:
    explicit TfmLFirmaBaUcty(QWidget *parent = nullptr);

    void OnFirmaChanged() override;

    QLabel *laFirma = nullptr, *laDomacnost = nullptr;
};
