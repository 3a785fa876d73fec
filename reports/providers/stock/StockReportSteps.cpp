#include "reports/providers/stock/StockReportSteps.h"

#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "platform/sys/Exception.h"
#include "reports/framework/ReportProvider.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "stock/DataModS.h"

TdmS &StockReportModule(const TrppInfo &info)
{
    auto *dm = dynamic_cast<TdmS *>(RunCompany(info).Module(TCompanyModule::S));
    if (!dm)
        throw Exception(QStringLiteral("Sestavu nelze připravit, není otevřena žádná firma."));
    return *dm;
}

namespace {

QString selectedWarehouse(const TrppInfo &info, TWarehouseWindow window)
{
    const TReportEnvironment &env = RunEnvironment(info);
    if (!env.NavigatorKey)
        return {};
    return env.NavigatorKey(window == TWarehouseWindow::PriceList ? "TfmSCenik" : "TfmSPohyb");
}

} // namespace

TSqlText WarehouseCondition(TrppInfo &info, TWarehouseWindow window)
{
    const QString sklad = selectedWarehouse(info, window);
    if (sklad.isEmpty())
        return {};
    info.PodminkaVyberu += QStringLiteral("\r\nSklad %1 ").arg(sklad);
    TSqlText condition{QStringLiteral("(Sklad="), {}};
    condition.append(SqlParam(sklad)).append(QStringLiteral(")"));
    return condition;
}
