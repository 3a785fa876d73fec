/*
 * Lets the user edit a report's print template over the data of a real run. The report is prepared
 * first, a template file is found or created and backed up, and the designer then works on the
 * loaded copy with the run's data sets. Its preview callback prints the edited state through a
 * fresh engine. Afterwards an automatic template that still equals its backup is removed again;
 * otherwise the report goes on to the marking step.
 */
#include "reports/framework/ReportTemplateEditing.h"

#include "platform/report/ReportErrors.h"
#include "platform/report/ReportTemplateFile.h"
#include "platform/report/TReportEngine.h"
#include "platform/report/TReportPreviewWindow.h"
#include "platform/ui/MessageService.h"
#include "reports/designer/TfmReportDesigner.h"
#include "reports/framework/ReportDefinitionFile.h"
#include "reports/framework/ReportManagerFiles.h"
#include "reports/framework/TReportRec.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {
// The edited template as the run would print it, in a preview window of its own over the designer.
void previewEdited(TReportRec &report, const TPreparedRun &run, TReport edited, QWidget *parent)
{
    // The template came by value, so the title and the report's adjustments stay out of the
    // designer's copy.
    edited.Title = report.GetTitle();
    report.AfterReportLoaded(edited);
    TReportEngine engine;
    for (const auto &[name, dataSet] : run.DataSets)
        engine.SetDataSet(name, dataSet);
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Náhled – %1").arg(report.GetTitle()));
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *preview = new TReportPreviewWindow(&dialog);
    layout->addWidget(preview);
    // The preview's own close (Esc) ends the dialog too.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(preview, &QObject::destroyed, &dialog, &QDialog::accept);
    dialog.resize(1000, 760);
    try {
        preview->Prepare(engine, edited);
    } catch (const EReportError &e) {
        Messages().Show({MessageKind::Error, dialog.windowTitle(), e.Message(), MB_OK | MB_ICONERROR});
        return;
    }
    // Closing the preview deletes it while the dialog still runs, so the pointer may be null after
    // exec(). If it is not, the connection is cut so that the preview's destruction does not call
    // accept on a dialog being destroyed.
    const QPointer<TReportPreviewWindow> shown(preview);
    dialog.exec();
    if (shown)
        QObject::disconnect(shown, nullptr, &dialog, nullptr); // the dialog's end frees it
}
} // namespace

QString OwnTemplatePathFor(const TReportRec &report, const TReportEnvironment &env)
{
    return QDir(QDir(report.GetFolder(env.ReportsDir)).filePath(QStringLiteral("Predlohy")))
        .filePath(report.Name().BaseName + TReportTemplates::Extension);
}

void EditReportTemplate(TReportRec &report, const TReportRequest &request, const TReportEnvironment &env,
                        QWidget *parent, const std::function<void(TfmReportDesigner &)> &runDesigner)
{
    report.BeginPrepare();
    // Covers every return and exception; the report stays prepared while the designer uses the
    // run's data.
    auto end = qScopeGuard([&report] { report.EndPrepare(); });
    TPreparedRun run = report.Prepare(request, env);
    if (!run.Ok)
        return;
    const TReportDefinitionFile file = TReportDefinitionFile::Load(report.GetFullPath(env.ReportsDir));
    QString templatePath = report.GetTemplatePath(file, env.ReportsDir);
    TReport edited;
    // Remembered now, as templatePath is filled in below.
    const bool automatic = templatePath.isEmpty();
    try {
        if (automatic) {
            // The automatic template becomes the report's own; its backup is that same look.
            templatePath = OwnTemplatePathFor(report, env);
            QDir().mkpath(QFileInfo(templatePath).path());
            ReportTemplateFile::Save(run.Report, templatePath);
            report.SetTemplateName(templatePath, env);
        }
        // Must precede the designer, since the comparison after it needs the untouched state.
        BackupTemplateBeforeEdit(templatePath);
        edited = ReportTemplateFile::Load(templatePath);
    } catch (const EReportError &e) {
        Messages().Show({MessageKind::Error, QString(), e.Message(), MB_OK | MB_ICONERROR});
        return;
    }
    // The preview callback holds run and report by reference; both outlive the designer.
    TfmReportDesigner designer(
        std::move(edited), templatePath, DescribeDataSets(run.DataSets),
        [&](const TReport &shown) { previewEdited(report, run, shown, parent); }, parent);
    if (runDesigner)
        runDesigner(designer);
    else
        designer.exec();
    if (automatic && !TemplateDiffersFromBackup(templatePath)) {
        // Nothing was changed: the report prints its automatic template again, as before.
        report.SetTemplateName(QString(), env);
        QFile::remove(TemplateBackupPath(templatePath));
        QFile::remove(templatePath);
        // rmdir removes only an empty folder, so other reports' templates stay.
        QDir().rmdir(QFileInfo(templatePath).path()); // an empty template folder is not kept
        return;
    }
    MarkModifiedAfterEdit(report, templatePath, env);
}
