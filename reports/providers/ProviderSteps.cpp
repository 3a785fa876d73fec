#include "reports/providers/ProviderSteps.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "platform/sys/Exception.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/TReportRec.h"

namespace {

QString companyLogoFile()
{
    const TBoFirma *firma = CurrentFirma();
    return firma ? firma->GetLogoFileName() : QString();
}

} // namespace

void SetStdReportLoaded(TrppInfo &info)
{
    info.Report->AfterLoadCallback = [](TReportRec &report, TReport &loaded) {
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
