#include "ledger/settings/TfmLFirmaBaUcty.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"

#include <QLabel>
#include <QVBoxLayout>

TfmLFirmaBaUcty::TfmLFirmaBaUcty(QWidget *parent)
    : TfmFirmaUctPage(parent)
{
    setObjectName(QStringLiteral("fmLFirmaBaUcty"));
    QWidget *content = PageContent();
    auto *layout = new QVBoxLayout(content);
    laFirma = new QLabel(QStringLiteral("Do seznamu bankovních účtů zadejte všechny bankovní účty zpracovávané firmy."),
                         content);
    laFirma->setObjectName(QStringLiteral("laFirma"));
    laDomacnost = new QLabel(
        QStringLiteral("Do seznamu bankovních účtů zadejte všechny bankovní účty zpracovávané domácnosti."), content);
    laDomacnost->setObjectName(QStringLiteral("laDomacnost"));
    for (QLabel *label : {laFirma, laDomacnost}) {
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    layout->addWidget(NewAccountsGrid(content, {{"NazevUctu", "Název", 66},
                                                {"Hlavni", "Hlavní", 39},
                                                {"BaUcet", "Číslo účtu", 110},
                                                {"KodBanky", "Banka", 41},
                                                {"CaNazevBanky", "Název banky", 120},
                                                {"Misto", "Místo", 84},
                                                {"SpecSym", "Spec. symbol", 72},
                                                {"IBAN", "IBAN", 160},
                                                {"SWIFT", "SWIFT", 80},
                                                {"AdresaBanky", "Adresa banky", 160}}),
                      1);
    OnFirmaChanged();
}

void TfmLFirmaBaUcty::OnFirmaChanged()
{
    const bool household = IsFirmaOpen() && CurrentFirma()->IsDomacnost();
    laFirma->setVisible(!household);
    laDomacnost->setVisible(household);
}
