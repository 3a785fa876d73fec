/*
 * Runs a shipped report definition against the open test company and turns its result into text
 * that tests can compare. A test first queues the answer to the dialog it expects, then prepares
 * the definition, and the queued answer runs while the dialog's event loop is turning. The
 * prepared run is printed to PDF and read back as text. Whoever gets a report back from a
 * preparation ends it with EndPrepare.
 */
#include "tests/reports/providers/ProviderTestSupport.h"

#include "app/QFMain.h"
#include "app/dialogs/TfmRecordList.h"
#include "data/DataModG.h"
#include "data/PrgParam.h"
#include "ledger/DataModC.h"
#include "ledger/forms/TfmPrepareUcRozvrh.h"
#include "platform/db/TQuery.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportEngine.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "reports/framework/ReportCatalog.h"
#include "reports/framework/ReportGroups.h"
#include "reports/framework/TReportRec.h"

#include <QApplication>
#include <QDateEdit>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <stdexcept>

#include <gtest/gtest.h>

TReportEnvironment RunningProgram()
{
    // dmG() is called only when the module exists; otherwise the environment gets a null pointer.
    return ProgramReportEnvironment(DmGExists() ? &dmG() : nullptr, MainForm(), PrgParam().GetIdStanice());
}

TdmC &OpenAccountingModule()
{
    auto *dm = dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C));
    if (!dm)
        throw std::logic_error("no company is open");
    return *dm;
}

void AnswerBalancesDialog(const QDate &from, const QDate &to, bool ok)
{
    // The values are captured by copy, since this function has returned by the time the timer
    // fires.
    QTimer::singleShot(0, [=] {
        auto *dialog = qobject_cast<TfmPrepareUcRozvrh *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "the balances dialog is not shown";
            return;
        }
        dialog->feDatumOd->setDate(from);
        dialog->feDatumDo->setDate(to);
        (ok ? dialog->btOK : dialog->btStorno)->click();
    });
}

TReportRec *ShippedDefinition(const TReportEnvironment &env, const QString &group, const QString &fileName)
{
    // "Pokladna/Kontroly": a subgroup below the group it is named after.
    const QStringList path = group.split(u'/');
    TReportGroup *found = ReportCatalog().FreshGroup(env.ReportsDir, path.first(), QChar(u'P'));
    // For "Pokladna/Kontroly" the first part picks the group and this loop descends once, to
    // "Kontroly"; a missing step leaves null and ends the descent.
    for (qsizetype i = 1; found && i < path.size(); ++i)
        found = found->FindGroup(path.at(i));
    return found ? found->FindReport(fileName) : nullptr;
}

TReportRec *PrepareForMarch(const QString &group, const QString &fileName, TPreparedRun &run, quint8 akce)
{
    return PrepareForPeriod(group, fileName, run, QDate(2026, 3, 1), QDate(2026, 3, 31), akce);
}

TReportRec *PrepareForPeriod(const QString &group, const QString &fileName, TPreparedRun &run, const QDate &from,
                             const QDate &to, quint8 akce)
{
    const TReportEnvironment env = RunningProgram();
    TReportRec *report = ShippedDefinition(env, group, fileName);
    // Nothing has been begun at this point, so a null result needs no EndPrepare.
    if (!report) {
        ADD_FAILURE() << "no definition " << fileName.toStdString();
        return nullptr;
    }
    TReportRequest request;
    request.Akce = akce;
    request.Period.From = from;
    request.Period.To = to;
    report->BeginPrepare();
    run = report->Prepare(request, env);
    return report;
}

QStringList SimplifiedLines(const QString &text)
{
    // Blank lines stay as empty entries, so line positions match the printed text.
    QStringList lines;
    for (const QString &line : text.split(u'\n'))
        lines << line.simplified();
    return lines;
}

QString PrintedText(const TPreparedRun &run)
{
    TReportEngine engine;
    // The data sets are handed over by name before the engine prepares the report that draws on
    // them.
    for (const auto &[name, dataSet] : run.DataSets)
        engine.SetDataSet(name, dataSet);
    const auto prepared = engine.Prepare(run.Report);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("sestava.pdf"));
    ReportPdf::Write(*prepared, pdf);
    QProcess process;
    // The final "-" sends the text to standard output. The tool has to be on the search path.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A tool that does not start, runs over 60 seconds or ends with an error gives a marker text,
    // which then shows up in the comparison with the expected text.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

// `offered` is held by reference and filled after this function returns, so it must outlive the
// dialog; `choice` is copied.
void PickSeriesWhenAsked(TOfferedSeries &offered, const QString &choice)
{
    QTimer::singleShot(0, [&offered, choice] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *list = qobject_cast<TfmRecordList *>(w); list && list->isVisible()) {
                offered.Shown = true;
                offered.Caption = list->windowTitle();
                offered.Codes.clear();
                for (list->Q->First(); !list->Q->Eof(); list->Q->Next())
                    offered.Codes << list->Q->Fields(0)->AsString().trimmed();
                if (choice.isEmpty()) {
                    list->btCancel->click();
                    return;
                }
                // Reading the codes left the list at its end, so the chosen series has to be found
                // again before OK is clicked.
                list->Q->Locate(QStringLiteral("Rada"), choice);
                list->btOK->click();
                return;
            }
        ADD_FAILURE() << "the series list is not shown";
    });
}

QString ProviderGolden(const char *file)
{
    return QStringLiteral("tests/reports/providers/golden/") + QString::fromLatin1(file);
}
