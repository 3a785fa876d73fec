#include "ledger/forms/TfmLTridy.h"

#include "ledger/DataModL.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"

TfmLTridy::TfmLTridy(TdmL &dm, QWidget *parent)
    : TfmLCodeList(dm, *dm.taTridy, 1120, parent)
{
    setObjectName(QStringLiteral("fmLTridy"));
    SetCaption(QStringLiteral("Třídy účtů"));
    SetColumns({{"Trida", "Třída", 45}, {"Nazev", "Název", 300}, {"TypUctu", "Typ účtu", 60}});
}

void TfmLTridy::OnFirmaChanged()
{
    TfmLCodeList::OnFirmaChanged();
    if (IsFirmaOpen() && !CurrentFirma()->IsPU())
        Close();
}
