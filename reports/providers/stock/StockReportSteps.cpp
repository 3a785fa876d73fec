#include "reports/providers/stock/StockReportSteps.h"

#include "app/QFMain.h"
#include "platform/sys/Exception.h"
#include "reports/framework/ReportProvider.h"
#include "stock/DataModS.h"
#include "stock/forms/TfmSCenik.h"
#include "stock/forms/TfmSPohyb.h"
#include "stock/forms/WarehouseNavigator.h"

TdmS &StockReportModule()
{
    TdmS *dm = StockModule();
    if (!dm)
        throw Exception(QStringLiteral("Sestavu nelze připravit, není otevřena žádná firma."));
    return *dm;
}

namespace {

QString selectedWarehouse(TWarehouseWindow window)
{
    TfmMain *main = MainForm();
    if (!main)
        return {};
    if (window == TWarehouseWindow::PriceList) {
        auto *form = qobject_cast<TfmSCenik *>(main->FindForm("TfmSCenik"));
        return form ? form->Navigator().Selected() : QString();
    }
    auto *form = qobject_cast<TfmSPohyb *>(main->FindForm("TfmSPohyb"));
    return form ? form->Navigator().Selected() : QString();
}

} // namespace

TSqlText WarehouseCondition(TWarehouseWindow window, QString &description)
{
    const QString sklad = selectedWarehouse(window);
    if (sklad.isEmpty())
        return {};
    description += QStringLiteral("\r\nSklad %1 ").arg(sklad);
    TSqlText condition{QStringLiteral("(Sklad="), {}};
    condition.append(SqlParam(sklad)).append(QStringLiteral(")"));
    return condition;
}
