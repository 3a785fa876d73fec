#include "ledger/forms/TfmLSDph.h"

#include "ledger/DataModL.h"
#include "ledger/codelists/TemplateUpdates.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/vat/SkZazPv.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/ui/MessageService.h"

#include <QAction>

TfmLSDph::TfmLSDph(TdmL &dm, QWidget *parent)
    : TfmLCodeList(dm, *dm.taSDph, 7120, parent)
{
    setObjectName(QStringLiteral("fmLSDph"));
    SetCaption(QStringLiteral("Typy DPH"));
    SetColumns({{"TypDPH", "Typ DPH", 50},
                {"Nazev", "Název", 220},
                {"Plneni", "Plnění", 45},
                {"CaNazevPlneni", "Typ plnění", 110},
                {"CaStr", "Strana", 45},
                {"UcetDPHz", "Účet DPH základní", 70},
                {"UcetDPHs", "Účet DPH snížená", 70},
                {"UcetProtiDPHz", "Protiúčet DPH základní", 70},
                {"UcetProtiDPHs", "Protiúčet DPH snížená", 70},
                {"TypDokladuDPH", "Typ dokladu DPH", 45},
                {"ERadekZakladZ", "Řádek základ základní", 50},
                {"ERadekDanZ", "Řádek daň základní", 50},
                {"ERadekZakladS", "Řádek základ snížená", 50},
                {"ERadekDanS", "Řádek daň snížená", 50},
                {"ERadekZaklad0", "Řádek bez daně", 50},
                {"Zahranicni", "Zahraniční", 40, true},
                {"EU", "EU", 40, true},
                {"Kraceni", "Krácení", 40, true},
                {"Skupina", "Skupina", 40}});
    QAction *groups = AddFunction(QStringLiteral("&Skupiny záznamní povinnosti"), [this] { OpenSkupinyZazPv(); });
    groups->setStatusTip(QStringLiteral("Upravit definice sestav záznamní povinnosti"));
    groups->setToolTip(groups->statusTip());
    QAction *doplnit = AddFunction(QStringLiteral("Doplnit nové typy DPH a aktualizovat stávající"),
                                   [this] { DoplnitTypy(); });
    doplnit->setStatusTip(QStringLiteral("Doplní chybějící údaje a nové typy DPH. U stávajících typů DPH nastaví "
                                         "údaje na základní hodnoty, použíté při zavedení nové firmy."));
    doplnit->setToolTip(doplnit->statusTip());
}

void TfmLSDph::DoplnitTypy()
{
    if (ShowQuestionMsg(Caption(), QStringLiteral("Chcete doplnit typy DPH potřebné pro zpracování DPH po 1.4.2004."),
                        MB_YESNO) != IDYES)
        return;
    DoplnitTypyDPH(Dm());
    ShowInfoMsg(Caption(),
                QStringLiteral("Do seznamu byly doplněny chybějící údaje a záznamy pro zpracování DPH po 1.4.2004. U "
                               "některých záznamů došlo ke změně textu. Pokud jste si v dřívějšku upravovali typy DPH "
                               "podle vlastních potřeb, proveďte nyní kontrolu seznamu a v případě potřeby upravte."));
}

void TfmLSDph::OpenSkupinyZazPv()
{
    PointSkZazPvListTable(Dm(), QStringLiteral("13"));
    OpenLSkupZazPv();
}

void TfmLSDph::OnFirmaChanged()
{
    TfmLCodeList::OnFirmaChanged();
    if (IsFirmaOpen() && CurrentFirma()->IsDomacnost())
        Close();
}
