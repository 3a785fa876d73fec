#include "reports/providers/ProviderSteps.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "platform/sys/Exception.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/TReportRec.h"
#include "reports/framework/ReportProvider.h"
#include "platform/db/TTable.h"
#include "platform/report/TReportModel.h"

#include <memory>

namespace {

QString companyLogoFile()
{
    const TBoFirma *firma = CurrentFirma();
    return firma ? firma->GetLogoFileName() : QString();
}

} // namespace

void SetStdReportLoaded(TrppInfo &info, std::function<void(TReportRec &, TReport &)> then)
{
    info.Report->AfterLoadCallback = [then = std::move(then)](TReportRec &report, TReport &loaded) {
        if (then)
            then(report, loaded);
        ApplyReportLogoAndLabels(report, loaded, companyLogoFile());
    };
}

void SetZauctReportLoaded(TrppInfo &info, int reportType)
{
    info.Report->AfterLoadCallback = [reportType](TReportRec &report, TReport &loaded) {
        ApplyReportLogoAndLabels(report, loaded, companyLogoFile());
        ApplyPostingBands(reportType, loaded);
    };
}

QString CompanyTableRef(const TReportEnvironment &env, const QString &name)
{
    const QString ref = env.ResolveTable ? env.ResolveTable(name) : QString();
    if (ref.isEmpty())
        throw Exception(QStringLiteral("Tabulka %1 není otevřena, sestavu nelze připravit.").arg(name));
    return ref;
}

void AddDetailTable(TrppInfo &info, TDataSet &master, const TTable &source, const QString &name,
                    const QString &masterFields, const QString &order)
{
    auto detail = std::make_unique<TTable>(source.Database());
    detail->Name = name;
    detail->SetDatabaseName(source.DatabaseName());
    detail->SetTableName(source.TableName());
    detail->SetReadOnly(true);
    if (!order.isEmpty())
        detail->SetIndexFieldNames(order);
    detail->SetMasterSource(&info.Report->AddDataSource(master));
    detail->SetMasterFields(masterFields);
    TTable &opened = *detail;
    info.Report->AddQuery(std::move(detail), name);
    opened.Open();
    info.Report->ApplyFieldFormats(opened);
    info.DataSetNames->append(name);
}
