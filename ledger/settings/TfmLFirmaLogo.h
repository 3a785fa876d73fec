#pragma once

#include "ledger/settings/TfmFirmaAbsPage.h"

class QLabel;
class QPushButton;

// The company's logo, printed on invoices, delivery notes, cash vouchers and internal documents. It is
// kept as a picture file in the company's data folder and written as soon as it is chosen.
class TfmLFirmaLogo : public TfmFirmaAbsPage
{
    Q_OBJECT
public:
    explicit TfmLFirmaLogo(QWidget *parent = nullptr);

    // Loads the picture chosen in the open-picture dialog and writes it to the logo file.
    void NactiLogo();
    void SmazLogo();
    // The logo file of the open company; empty when none is open.
    static QString LogoFileName();

    QLabel *Image1 = nullptr;
    QPushButton *btNacist = nullptr;
    QPushButton *btSmazat = nullptr;

private:
    void ShowLogoFile();
};
