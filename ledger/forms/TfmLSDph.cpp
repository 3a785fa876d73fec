#include "ledger/forms/TfmLSDph.h"

#include "ledger/DataModL.h"
#include "ledger/forms/LedgerForms.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"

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
}

void TfmLSDph::OpenSkupinyZazPv()
{
    TFTable &groups = *Dm().taSkZazPv;
    groups.Close();
    groups.SetTableName(QStringLiteral("LSKZPV11.DB"));
    groups.Open();
    OpenLSkupZazPv();
}

void TfmLSDph::OnFirmaChanged()
{
    TfmLCodeList::OnFirmaChanged();
    if (IsFirmaOpen() && CurrentFirma()->IsDomacnost())
        Close();
}
