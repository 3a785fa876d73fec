/*
 * Shared helpers with which report providers reach their run's environment and company, set the
 * step that runs once the template is loaded, and attach linked detail tables. They all work on
 * the run's TrppInfo or its environment; the steps after loading are stored in the report as one
 * callback, so setting another replaces the earlier one.
 */
#include "reports/providers/ProviderSteps.h"

#include "data/CompanyContext.h"
#include "data/company/TBoFirma.h"
#include "platform/db/TTable.h"
#include "platform/report/TReportModel.h"
#include "platform/sys/Exception.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportProvider.h"
#include "reports/framework/TReportRec.h"

#include <memory>

namespace {

const QString kNoCompany = QStringLiteral("Sestavu nelze připravit, není otevřena žádná firma.");

// The run's company is the one the report is loaded for: the template loads within the same run.
QString companyLogoFile(const TrppInfo &info)
{
    // A missing environment, company context or open firm gives an empty file name here, not the
    // exception that RunEnvironment and RunCompany throw.
    const TCompanyContext *company = info.Environment ? info.Environment->Company : nullptr;
    const TBoFirma *firma = company ? company->OpenFirma() : nullptr;
    return firma ? firma->GetLogoFileName() : QString();
}

} // namespace

const TReportEnvironment &RunEnvironment(const TrppInfo &info)
{
    if (!info.Environment)
        throw Exception(kNoCompany);
    return *info.Environment;
}

const TCompanyContext &RunCompany(const TrppInfo &info)
{
    const TReportEnvironment &env = RunEnvironment(info);
    if (!env.Company)
        throw Exception(kNoCompany);
    return *env.Company;
}

void SetStdReportLoaded(TrppInfo &info, std::function<void(TReportRec &, TReport &)> then)
{
    // The logo's file name is worked out now and kept by value, so the callback holds no reference
    // to `info`.
    info.Report->AfterLoadCallback = [then = std::move(then), logo = companyLogoFile(info)](TReportRec &report,
                                                                                            TReport &loaded) {
        // The provider's own step runs first; the logo and label captions are then applied to the
        // report as that step left it.
        if (then)
            then(report, loaded);
        ApplyReportLogoAndLabels(report, loaded, logo);
    };
}

void SetZauctReportLoaded(TrppInfo &info, int reportType)
{
    info.Report->AfterLoadCallback = [reportType, logo = companyLogoFile(info)](TReportRec &report, TReport &loaded) {
        ApplyReportLogoAndLabels(report, loaded, logo);
        ApplyPostingBands(reportType, loaded);
    };
}

QString CompanyTableRef(const TReportEnvironment &env, const QString &name)
{
    // A missing resolver and an unknown name both end as an empty reference, and so in the same
    // error.
    const QString ref = env.ResolveTable ? env.ResolveTable(name) : QString();
    if (ref.isEmpty())
        throw Exception(QStringLiteral("Tabulka %1 není otevřena, sestavu nelze připravit.").arg(name));
    return ref;
}

void AddDetailTable(TrppInfo &info, TDataSet &master, const TTable &source, const QString &name,
                    const QString &masterFields, const QString &order)
{
    // A separate table object on the same database and file, so the index, the master link and the
    // read-only flag are not set on `source`.
    auto detail = std::make_unique<TTable>(source.Database());
    detail->Name = name;
    detail->SetDatabaseName(source.DatabaseName());
    detail->SetTableName(source.TableName());
    detail->SetReadOnly(true);
    if (!order.isEmpty())
        detail->SetIndexFieldNames(order);
    detail->SetMasterSource(&info.Report->AddDataSource(master));
    detail->SetMasterFields(masterFields);
    // Taken before the move, because `detail` is null afterwards while the table itself lives on
    // in the report.
    TTable &opened = *detail;
    info.Report->AddQuery(std::move(detail), name);
    opened.Open();
    info.Report->ApplyFieldFormats(opened);
    // Added last, so a table that fails to open is not listed among the data sets.
    info.DataSetNames->append(name);
}
