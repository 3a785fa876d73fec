#include "assets/DataModJ.h"

#include "data/DataModG.h"

TdmJ::TdmJ(const TDataModuleContext &context)
    : TdmAbsSTables(QStringLiteral("TdmJ"), QStringLiteral("TovrelJS"), QStringLiteral("JDATA"), context)
{
    taParamMaj = AddModuleTable(QStringLiteral("taParamMaj"), QStringLiteral("JParamMaj.DB"));
    FinishCreate();
}

TdmJ *AssetsModule()
{
    return DmGExists() ? dynamic_cast<TdmJ *>(dmG().CompanyModule(TCompanyModule::J)) : nullptr;
}
