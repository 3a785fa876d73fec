#include "stock/settings/TfmLFirmaSklady.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"

#include "ledger/settings/FirmaPageControls.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/datasets/FDBTable.h"
#include "platform/ui/DialogService.h"
#include "stock/forms/StockModule.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

bool IsPodvojne()
{
    return IsFirmaOpen() && CurrentFirma()->IsPU();
}

} // namespace

TfmLFirmaSklady::TfmLFirmaSklady(QWidget *parent)
    : TfmFirmaTablesPage(parent)
{
    setObjectName(QStringLiteral("fmLFirmaSklady"));
    QWidget *content = PageContent();
    auto *layout = new QVBoxLayout(content);
    TdmS *dm = StockModule();
    TDataSource *source = dm ? dm->DataSourceOf(dm->taSklPar) : nullptr;
    const auto check = [&](QWidget *parent, const char *caption, const char *field) {
        return NewFieldCheck(parent, QString::fromUtf8(caption), QString::fromLatin1(field), source);
    };

    layout->addWidget(check(content, "Ocenění skladu průměrnou cenou", "OceneniSkladu"));
    layout->addWidget(check(content, "Povolen výdej do mínusu", "MinusProdej"));
    layout->addWidget(check(content, "Sklad veden v cenách bez  DPH", "CenyBezDPH"));
    paMetodaSkladu = new QWidget(content);
    auto *metodaGrid = new QGridLayout(paMetodaSkladu);
    metodaGrid->setContentsMargins(0, 0, 0, 0);
    feMetodaSkladu = AddFieldEdit(*metodaGrid, 0, 0, QStringLiteral("Metoda účtování skladu"),
                                  QStringLiteral("MetodaSkladu"), source);
    feMetodaSkladu->setMaximumWidth(40);
    metodaGrid->setColumnStretch(2, 1);
    feMetodaSkladu->installEventFilter(this);
    layout->addWidget(paMetodaSkladu);

    auto *aktualizace = new QGroupBox(QStringLiteral(" Aktualizace ceníku podle posledního nákupu "), content);
    auto *aktualizaceLayout = new QHBoxLayout(aktualizace);
    aktualizaceLayout->addWidget(check(aktualizace, "Nákupní cena", "AktualizaceNC"));
    aktualizaceLayout->addWidget(check(aktualizace, "Prodejní cena", "AktualizacePC"));
    aktualizaceLayout->addWidget(check(aktualizace, "Dealerská cena", "AktualizaceDC"));
    aktualizaceLayout->addWidget(check(aktualizace, "Dodavatel", "AktualDodav"));
    layout->addWidget(aktualizace);

    auto *marze = new QGroupBox(QStringLiteral(" Přednastavené marže "), content);
    auto *grid = new QGridLayout(marze);
    AddFieldEdit(*grid, 0, 0, QStringLiteral("Marže prodejní ceny"), QStringLiteral("Marze"), source);
    for (int i = 1; i <= 4; ++i)
        AddFieldEdit(*grid, i, 0, QStringLiteral("Marže D%1").arg(i), QStringLiteral("MarzeD%1").arg(i), source);
    AddFieldEdit(*grid, 0, 1, QStringLiteral("Označení dealerské ceny"), QStringLiteral("OznDealerCeny"), source);
    layout->addWidget(marze);

    auto *zaokrouhleni = new QGroupBox(QStringLiteral(" Zaokrouhlení cen v ceníku "), content);
    grid = new QGridLayout(zaokrouhleni);
    grid->addWidget(new QLabel(QStringLiteral(" počet míst "), zaokrouhleni), 0, 1);
    AddFieldEdit(*grid, 1, 0, QStringLiteral("Prodejní cena"), QStringLiteral("PocetMistPC"), source);
    grid->addWidget(check(zaokrouhleni, "nahoru", "ZaokrPCNahoru"), 1, 2);
    AddFieldEdit(*grid, 2, 0, QStringLiteral("Maloobchodní cena"), QStringLiteral("PocetMistMC"), source);
    grid->addWidget(check(zaokrouhleni, "nahoru", "ZaokrMCNahoru"), 2, 2);
    layout->addWidget(zaokrouhleni);

    auto *obrazky = new QGroupBox(QStringLiteral(" Obrázky v ceníku "), content);
    grid = new QGridLayout(obrazky);
    feObrRoot = AddFieldEdit(*grid, 0, 0, QStringLiteral("Název složky s obrázky"), QStringLiteral("ObrRoot"), source);
    sbtObrRoot = new QToolButton(obrazky);
    sbtObrRoot->setObjectName(QStringLiteral("sbtObrRoot"));
    sbtObrRoot->setText(QStringLiteral("..."));
    grid->addWidget(sbtObrRoot, 0, 2);
    layout->addWidget(obrazky);

    gbMetodaA = new QGroupBox(QStringLiteral(" Dokladové řady při účtování metodou A "), content);
    gbMetodaA->setObjectName(QStringLiteral("gbMetodaA"));
    grid = new QGridLayout(gbMetodaA);
    AddFieldEdit(*grid, 0, 0, QStringLiteral("Účtování po dokladech"), QStringLiteral("DoklRadaUctDokl"), source);
    AddFieldEdit(*grid, 1, 0, QStringLiteral("Účtování za období"), QStringLiteral("DoklRadaUctObd"), source);
    auto *zauct = new QGroupBox(QStringLiteral(" Zaúčtování skladu metoda A "), gbMetodaA);
    auto *zauctGrid = new QGridLayout(zauct);
    TFDBEdit *zauctDo = AddFieldEdit(*zauctGrid, 0, 0, QStringLiteral("Sklad zaúčtován/uzavřen do"),
                                     QStringLiteral("ZauctSklADo"), source);
    zauctDo->SetReadOnly(true);
    grid->addWidget(zauct, 2, 0, 1, 2);
    layout->addWidget(gbMetodaA);

    auto *eobchod = new QGroupBox(QStringLiteral(" E-obchod "), content);
    grid = new QGridLayout(eobchod);
    grid->addWidget(check(eobchod, "Komunikace s E-obchodem Vendix", "EObchod"), 0, 0, 1, 2);
    AddFieldEdit(*grid, 1, 0, QStringLiteral("Dokladová řada objednávek"), QStringLiteral("EDoklRadaObj"), source);
    layout->addWidget(eobchod);
    layout->addStretch(1);

    connect(sbtObrRoot, &QToolButton::clicked, this, &TfmLFirmaSklady::ChooseObrRoot);
    AddPageTable(dm ? dm->taSklPar : nullptr, false);
}

void TfmLFirmaSklady::ApplyFormAccess()
{
    TfmFirmaTablesPage::ApplyFormAccess();
    const bool podvojne = IsPodvojne();
    paMetodaSkladu->setVisible(podvojne);
    feMetodaSkladu->SetReadOnly(!podvojne);
    ShowMetodaA(GetMetodaSkladu());
}

void TfmLFirmaSklady::ShowMetodaA(const QString &metoda)
{
    gbMetodaA->setVisible(IsPodvojne() && metoda.trimmed().compare(QLatin1String("A"), Qt::CaseInsensitive) == 0);
}

bool TfmLFirmaSklady::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == feMetodaSkladu && event->type() == QEvent::FocusOut)
        ShowMetodaA(feMetodaSkladu->text());
    return TfmFirmaTablesPage::eventFilter(watched, event);
}

void TfmLFirmaSklady::ChooseObrRoot()
{
    TdmS *dm = StockModule();
    if (!dm || !dm->taSklPar->Active())
        return;
    const QString folder = Dialogs().FolderName(QString(), feObrRoot->text());
    if (folder.isEmpty())
        return;
    if (!IsEditing(dm->taSklPar))
        dm->taSklPar->Edit();
    dm->taSklPar->FieldByName(QStringLiteral("ObrRoot"))->SetAsString(folder);
}
