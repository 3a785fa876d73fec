#include "ledger/forms/TfmLRozvrh.h"

#include "ledger/DataModL.h"
#include "ledger/codelists/RozvrhRules.h"
#include "ledger/forms/TfmCSledovaneObdobi.h"
#include "ledger/forms/TfmLPreuctovani.h"

#include "lib/datasets/FDBTable.h"

#include "data/DataModG.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"

TfmLRozvrh::TfmLRozvrh(TdmL &dm, QWidget *parent)
    : TfmLCodeList(dm, *dm.taRozvrh, 1110, parent)
{
    setObjectName(QStringLiteral("fmLRozvrh"));
    SetCaption(QStringLiteral("Účtový rozvrh"));
    SetColumns({{"Ucet", "Účet", 60},
                {"Nazev", "Název", 240},
                {"TypUctu", "Typ", 35},
                {"CaNazevTypu", "Typ účtu", 70},
                {"PSMD", "PS MD", 90},
                {"PSD", "PS Dal", 90},
                {"ObratMD", "Obrat MD", 90},
                {"ObratD", "Obrat Dal", 90},
                {"CaZustatek", "Zůstatek", 90},
                {"PocetAU", "Počet AU", 50},
                {"Saldokontni", "Saldokontní", 45, true},
                {"Danovy", "Daňový", 45, true}});
    miPreuctovani = AddFunction(QStringLiteral("&Globální přeúčtování"), [this] {
        ShowPreuctovani(Dm(), dmG().AllModules(), Dm().taRozvrh->FieldByName(QStringLiteral("Ucet"))->AsString(),
                        QString());
    });
    miPreuctovani->setStatusTip(QStringLiteral("Otevře dialog pro přeúčtování mezi dvěma účty v rámci všech agend"));
    AddSledovaneObdobiCommands(*this);
}

void TfmLRozvrh::OnFirmaChanged()
{
    TfmLCodeList::OnFirmaChanged();
    if (IsFirmaOpen() && !CurrentFirma()->IsPU())
        Close();
}

void TfmLRozvrh::GetDefaultValue(const TField &field, QVariant &value)
{
    GetRozvrhDefaultValue(Dm(), field, value);
}
