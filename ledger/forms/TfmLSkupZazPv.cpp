#include "ledger/forms/TfmLSkupZazPv.h"

#include "ledger/DataModL.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"

TfmLSkupZazPv::TfmLSkupZazPv(TdmL &dm, QWidget *parent)
    : TfmLCodeList(dm, *dm.taSkZazPv, 1150, parent)
{
    setObjectName(QStringLiteral("fmLSkupZazPv"));
    SetCaption(QStringLiteral("Skupiny záznamní povinnosti"));
    SetColumns({{"Poradi", "Pořadí", 50},
                {"Skupina", "Skupina", 50},
                {"Nadskupina", "Nadskupina", 60},
                {"Radky", "Řádky", 90},
                {"Tisknout", "Tisknout", 50, true},
                {"Nazev", "Název", 260},
                {"VerzeSestavy", "Verze sestavy", 60},
                {"Podminka", "Podmínka", 200}});
}

void TfmLSkupZazPv::OnFirmaChanged()
{
    TfmLCodeList::OnFirmaChanged();
    if (IsFirmaOpen() && CurrentFirma()->IsDomacnost())
        Close();
}
