#include "stock/forms/StockWizardReport.h"

#include "reports/framework/OwnReportTemplates.h"
#include "reports/framework/TfmPreview.h"

#include "data/ProgramFolders.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportEngine.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"

std::unique_ptr<TPreparedReport> PrepareStockWizardReport(TDatabase &db, const QString &fileName, const QString &table,
                                                          const QString &period, const QString &reportsDir,
                                                          const QString &workDir)
{
    TReport report = LoadOwnReportTemplate(reportsDir, fileName, QStringLiteral(":/stock"));
    if (TReportControl *c = report.FindControl(QStringLiteral("ObdobiSestavy")))
        c->Text = period;
    TFTable rows(&db);
    rows.SetDatabaseName(workDir);
    rows.SetTableName(table);
    rows.Open();
    TReportEngine engine;
    engine.SetDataSet(table, &rows);
    return engine.Prepare(report);
}

void PreviewStockWizardReport(TDatabase &db, const QString &fileName, const QString &table, const QString &period,
                              const QString &caption)
{
    try {
        HourglassScope hourglass;
        OpenPreviewWindow()->ShowReport(
            PrepareStockWizardReport(db, fileName, table, period, GetSestavyDir(), GetRunWorkDir()));
    } catch (const Exception &e) {
        ShowErrorMsg(caption, e.Message());
    }
}
