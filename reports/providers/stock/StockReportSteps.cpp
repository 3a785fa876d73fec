#include "reports/providers/stock/StockReportSteps.h"

#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "platform/sys/Exception.h"
#include "reports/framework/ReportProvider.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "stock/DataModS.h"
#include "stock/forms/TfmSCenik.h"
#include "stock/forms/TfmSPohyb.h"
#include "stock/forms/WarehouseNavigator.h"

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
    if (!env.OpenWindow)
        return {};
    if (window == TWarehouseWindow::PriceList) {
        auto *form = qobject_cast<TfmSCenik *>(env.OpenWindow("TfmSCenik"));
        return form ? form->Navigator().Selected() : QString();
    }
    auto *form = qobject_cast<TfmSPohyb *>(env.OpenWindow("TfmSPohyb"));
    return form ? form->Navigator().Selected() : QString();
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
