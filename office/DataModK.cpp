#include "office/DataModK.h"

#include "data/DataModG.h"

TdmK::TdmK(const TDataModuleContext &context)
    : TdmAbsSTables(QStringLiteral("TdmK"), QStringLiteral("TovrelKS"), QStringLiteral("KDATA"), context)
{
    taAuta = AddModuleTable(QStringLiteral("taAuta"), QStringLiteral("KAUTA.DB"));
    taCesty = AddModuleTable(QStringLiteral("taCesty"), QStringLiteral("KCESTY.DB"));
    taTskp = AddModuleTable(QStringLiteral("taTskp"), QStringLiteral("KTSKP.DB"));
    FinishCreate();
}

TdmK *OfficeModule()
{
    return DmGExists() ? dynamic_cast<TdmK *>(dmG().CompanyModule(TCompanyModule::K)) : nullptr;
}
