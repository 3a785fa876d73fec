/*
 * Lays a batch's error rows out into a prepared report and shows it in a preview window. The
 * building step takes its folders as parameters, and the preview step supplies the program's own
 * and turns a failure into a message.
 */
#include "payroll/forms/PayrollDavkaReport.h"

#include "reports/framework/OwnReportTemplates.h"
#include "reports/framework/TfmPreview.h"

#include "data/ProgramFolders.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportEngine.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"

std::unique_ptr<TPreparedReport> PreparePayrollDavkaReport(TDatabase &db, const QString &reportsDir,
                                                           const QString &workDir)
{
    TReport report = LoadOwnReportTemplate(reportsDir, QStringLiteral("MZDY/ChybyDavka.QR2"), QStringLiteral(":/payroll"));
    TFTable rows(&db);
    rows.SetDatabaseName(workDir);
    rows.SetTableName(QStringLiteral("MsgDavka"));
    rows.Open();
    TReportEngine engine;
    // The engine gets the address of a local table, so Prepare has to run before this function
    // returns and the table goes.
    engine.SetDataSet(QStringLiteral("MsgDavka"), &rows);
    return engine.Prepare(report);
}

void PreviewPayrollDavkaReport(TDatabase &db, const QString &caption)
{
    try {
        // Declared inside the try block, so the hourglass is gone before the handler shows its
        // error box.
        HourglassScope hourglass;
        OpenPreviewWindow()->ShowReport(PreparePayrollDavkaReport(db, GetSestavyDir(), GetRunWorkDir()));
    } catch (const Exception &e) {
        ShowErrorMsg(caption, e.Message());
    }
}
