/*
 * Chooses the SQL condition for a report's record range, opens report queries with database errors
 * turned into a message, and fits a loaded template to its data and report type. The condition is
 * only returned: the caller puts it into its own SQL, while the record filter is set on the query
 * directly. The template functions change the TReport in place and pass over names the template
 * does not have.
 */
#include "reports/framework/ReportCallbacks.h"

#include "platform/db/DbErrors.h"
#include "platform/db/TQuery.h"
#include "platform/report/TReportModel.h"
#include "platform/ui/MessageService.h"
#include "reports/framework/ReportProvider.h"
#include "reports/framework/TReportRec.h"

#include <QFileInfo>

TSqlText ApplyReportParamFilter(const TrppInfo &info, TDataSet *query)
{
    // Stays empty when Rozsah is none of 0 to 3, so the caller then gets no condition.
    TSqlText condition;
    switch (info.Rozsah) {
    case 0:
        condition = info.Where;
        break;
    case 1:
    case 2:
        condition = info.WhereRozsahu;
        break;
    case 3:
        condition = query ? info.Where : info.WhereRozsahu;
        break;
    default:
        break;
    }
    if (query) {
        query->SetFilterOptions(info.VolbyFiltru);
        query->SetFilter(info.FiltrRozsahu);
        // Set both ways, so a filter left on a reused query is switched off when FiltrRozsahu is
        // empty.
        query->SetFiltered(!info.FiltrRozsahu.isEmpty());
    }
    return condition;
}

bool TryOpenReportQuery(TQuery &query)
{
    try {
        query.Open();
        return true;
    } catch (const EDatabaseError &) {
        ShowReportFilterRefused();
        return false;
    }
}

void ShowReportFilterRefused()
{
    Messages().Show({MessageKind::Error, QString(), QStringLiteral("Pro tisk sestavy nelze použít nastavený filtr"),
                     MB_OK | MB_ICONERROR});
}

void ApplyReportLogoAndLabels(TReportRec &definition, TReport &report, const QString &logoFile)
{
    // A path to a file that does not exist counts as no logo, so the images are cleared instead of
    // keeping the template's picture.
    const bool logo = !logoFile.isEmpty() && QFileInfo::exists(logoFile);
    for (const QString &name : {QStringLiteral("LogoFirmy"), QStringLiteral("LogoFirmy2")})
        if (TReportControl *image = report.FindControl(name); image && image->Kind == TControlKind::Image)
            image->ImageFile = logo ? QFileInfo(logoFile).absoluteFilePath() : QString();
    for (TDataSet *dataSet : definition.UsedTables())
        for (const QString &name : {QStringLiteral("Stredisko"), QStringLiteral("Vykon"), QStringLiteral("Zakazka")}) {
            TReportControl *label = report.FindControl(name);
            const TField *field = dataSet->FindField(name);
            if (label && label->Kind == TControlKind::Label && field)
                label->Text = field->DisplayLabel();
        }
}

void ApplyPostingBands(int reportType, TReport &report)
{
    const bool showPosting = reportType == 2007 || reportType == 2105 || reportType == 2802 || reportType == 2902;
    const bool noPageBreak = reportType == 2008 || reportType == 2106;
    // Also set to true, so for types other than 2008 and 2106 the group starts a new page whatever
    // the template says.
    if (TReportBand *header = report.FindBand(QStringLiteral("ZahlaviSkupiny")))
        header->ForceNewPage = !noPageBreak;
    for (const QString &name : {QStringLiteral("ZauctZahl"), QStringLiteral("ZauctDet")})
        if (TReportBand *band = report.FindBand(name))
            band->Enabled = showPosting;
    for (const QString &name :
         {QStringLiteral("UctUctPr"), QStringLiteral("UctUcetMD"), QStringLiteral("UctUcetD"), QStringLiteral("UctCastka")})
        if (TReportControl *expression = report.FindControl(name); expression && expression->Kind == TControlKind::Expression)
            expression->Enabled = showPosting;
}
