/*
 * Finds the report a group marks as basic, gathers its print settings, printer profile and period
 * into a request, and runs it. RunReportDefinition() is the general part: it prepares the
 * definition, gives the resulting data sets to an engine, and sends the report to a preview window
 * or to the printer.
 */
#include "reports/framework/GroupBasicReport.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/Printers.h"
#include "platform/report/ReportPrinting.h"
#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportEngine.h"
#include "platform/report/TReportPreviewWindow.h"
#include "platform/ui/MessageService.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "reports/framework/ReportCatalog.h"
#include "reports/framework/ReportManagerFiles.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/TfmPreview.h"

#include <QPrinterInfo>
#include <QScopeGuard>

namespace {

// Null both when the group is not found and when it has no basic report; callers treat the two
// alike.
TReportRec *basicReportOf(const QString &groupName, const TReportEnvironment &env)
{
    TReportGroup *group = ReportCatalog().FreshGroup(env.ReportsDir, groupName, env.CompanyType);
    return group ? group->GetBasicReport() : nullptr;
}

} // namespace

bool HasGroupBasicReport(const QString &groupName, const TReportEnvironment &env)
{
    return !groupName.isEmpty() && basicReportOf(groupName, env);
}

// Later rules win: a definition asking for 1 over a filtered table gives 1, not 3, but usable
// marks turn either into 2. Without a table the answer is 1 or 0.
quint8 BasicReportRange(int rozsahTisku, TFTable *sourceTable)
{
    quint8 range = rozsahTisku == 1 ? 1 : (sourceTable && sourceTable->Filtered() ? 3 : 0);
    // Marks are consulted only on an open table, and a count above zero is not enough: the marks
    // must also yield a condition.
    if (sourceTable && sourceTable->Active() && sourceTable->MarkedRows().Count() > 0 &&
        !sourceTable->MarkedRows().GetMarkedSqlCondition(QString()).Text.isEmpty())
        range = 2;
    return range;
}

void PrintGroupBasicReport(const QString &groupName, bool preview, const TReportEnvironment &env,
                           const QString &userIni)
{
    TReportRec *report = basicReportOf(groupName, env);
    if (!report) {
        Messages().Show({MessageKind::Info, QString(),
                         QStringLiteral("Základní sestava není definována.\nZákladní sestavu určíte ve Správci sestav "
                                        "(Ctrl+P) pomocí kontextového menu \nv okénku se seznamem sestav."),
                         MB_OK | MB_ICONINFORMATION});
        return;
    }
    // RunReportDefinition() does not ask this itself, so it has to be settled before the call.
    if (!report->CheckNotPreparing())
        return;
    const TReportRec::TPrintSettings settings = report->ReadPrintSettings(env);
    // The default printer is resolved to its name first, because the profile is looked up by
    // printer name.
    const QString printer = settings.DefaultPrinter ? GetCurrentPrinterName() : settings.Printer;
    const TPrinterProfile profile = LoadPrinterProfile(userIni, printer);

    TReportRequest request;
    request.Akce = preview ? 0 : 1;
    request.Rozsah = BasicReportRange(settings.RozsahTisku, settings.SourceTable);
    request.Period = LoadReportPeriod(userIni);
    request.SmallPosition = profile.SmallPosition;
    request.Margins = profile.Margins;

    RunReportDefinition(*report, request, {printer, settings.Copies, profile.PrinterMakesCopies}, env);
}

void RunReportDefinition(TReportRec &report, const TReportRequest &request, const TReportOutput &output,
                         const TReportEnvironment &env)
{
    report.BeginPrepare();
    // Ends the preparing state on every way out: a failed preparation, the preview's return or an
    // exception.
    auto end = qScopeGuard([&report] { report.EndPrepare(); });
    const TPreparedRun run = report.Prepare(request, env);
    if (!run.Ok)
        return;
    TReportEngine engine;
    for (const auto &[name, dataSet] : run.DataSets)
        engine.SetDataSet(name, dataSet);
    if (request.Akce == 0) {
        TfmPreview *preview = OpenPreviewWindow();
        preview->SetReportKey(report.GetFullPath(env.ReportsDir));
        // Key and output are set before the window prepares the report. The engine and the run are
        // locals here, so the window must not rely on them after this function returns.
        preview->SetOutput(output);
        preview->Prepare(engine, run.Report);
        return;
    }
    const std::unique_ptr<TPreparedReport> pages = engine.Prepare(run.Report);
    PrintToOutput(*pages, output);
}
