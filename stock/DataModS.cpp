#include "stock/DataModS.h"

#include "data/DataModG.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"

TdmS::TdmS(const TDataModuleContext &context)
    : TdmAbsSTables(QStringLiteral("TdmS"), QStringLiteral("TovrelSS"), QStringLiteral("SDATA"), context)
{
    taSklPar = AddModuleTable(QStringLiteral("taSklPar"), QStringLiteral("SParamSkl.DB"));
    FinishCreate();
}

TdmS *StockModule()
{
    return DmGExists() ? dynamic_cast<TdmS *>(dmG().CompanyModule(TCompanyModule::S)) : nullptr;
}

QString GetMetodaSkladu()
{
    const QString none = QStringLiteral("B");
    if (!IsFirmaOpen() || !CurrentFirma()->IsPU())
        return none;
    const TdmS *dm = StockModule();
    const TField *field =
        dm && dm->taSklPar->Active() ? dm->taSklPar->FindField(QStringLiteral("MetodaSkladu")) : nullptr;
    const QString metoda = field ? field->AsString() : QString();
    return metoda.isEmpty() ? none : metoda;
}
