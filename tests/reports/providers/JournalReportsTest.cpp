/*
 * Runs the accounting journal report from its definition to the text of its PDF, over four known
 * lines in CDENIK. A test writes the lines, looks up the definition, queues an answer for the
 * balances dialog and only then prepares the report, because the dialog is modal and holds up the
 * preparation until it is answered. The confirmed run is checked twice: as rows of the "dsAux"
 * data set and as the PDF text compared with a golden file. The cancelled run has to end without a
 * result and without a message.
 */
#include "reports/providers/ReportProviders.h"

#include "data/company/TFirmaData.h"
#include "ledger/forms/TfmPrepareUcRozvrh.h"
#include "platform/db/TDatabase.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportEngine.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "reports/framework/ReportCatalog.h"
#include "reports/framework/ReportGroups.h"
#include "reports/framework/TReportRec.h"
#include "reports/framework/functions/CompanyReportFunctions.h"
#include "reports/framework/functions/GeneralReportFunctions.h"
#include "reports/framework/functions/ReportFunctionSources.h"
#include "stock/DataModS.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockProgram.h"

#include <QApplication>
#include <QDateEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

namespace {

using JournalReports = StockProgram;

// Four journal lines: a sale (311/601) in March, its payment (221/311) in March, a purchase whose
// credit side is empty in February, and a line of April outside the period.
void jrnFixture(TDatabase &db)
{
    // Rows already in the table would show up in the expected list, so the journal starts empty.
    db.ExecSQL(QStringLiteral("DELETE FROM CDENIK"));
    const struct
    {
        const char *Rada, *Cislo;
        int Klic;
        QDate Datum;
        const char *MD, *D, *Text;
        double Celkem;
    } lines[] = {
        {"FV", "0001", 1, QDate(2026, 3, 10), "311", "601", "Tržba za pečivo", 1000},
        {"BV", "0003", 1, QDate(2026, 3, 20), "221", "311", "Úhrada faktury FV0001", 1000},
        {"ID", "0002", 1, QDate(2026, 2, 5), "501", "", "Spotřeba mouky", 250},
        {"FV", "0002", 1, QDate(2026, 4, 2), "311", "601", "Tržba v dubnu", 700},
    };
    // Klic and Poradi are the same on each line, so the series with the number tells the lines
    // apart; Doklad joins the two, "FV" and "0001" giving "FV0001". The missing credit account of
    // ID0002 is stored as an empty string, not as NULL.
    for (const auto &l : lines)
        db.ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, KdyUcPripad, UcetMD, "
                                  "UcetD, Text, Celkem) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"),
                   {QString::fromLatin1(l.Rada), QString::fromLatin1(l.Cislo), l.Klic,
                    QString(QString::fromLatin1(l.Rada) + QString::fromLatin1(l.Cislo)), l.Datum,
                    QString::fromLatin1(l.MD), QString::fromLatin1(l.D), QString::fromUtf8(l.Text), l.Celkem});
}

// Has to be called before the preparation that opens the dialog. The zero timer fires only when an
// event loop runs, which is the dialog's own loop, and by then this function has returned, so the
// lambda holds its arguments by value.
void jrnAnswerBalances(const QDate &from, const QDate &to, bool ok)
{
    QTimer::singleShot(0, [=] {
        auto *dialog = qobject_cast<TfmPrepareUcRozvrh *>(QApplication::activeModalWidget());
        // The cast also gives null when some other window is the active modal one; the test then
        // fails with a message instead of using a null pointer.
        if (!dialog) {
            ADD_FAILURE() << "the balances dialog is not shown";
            return;
        }
        // The dates are filled in before the click, since the click ends the dialog. They are set
        // for Storno too, so both answers differ in the button alone.
        dialog->feDatumOd->setDate(from);
        dialog->feDatumDo->setDate(to);
        (ok ? dialog->btOK : dialog->btStorno)->click();
    });
}

QString jrnPdfText(const QString &pdf)
{
    // The "-" argument sends the text to standard output, and -layout keeps the columns of the
    // page, so the golden file can be read as a table.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // The wait is also false when the tool cannot be started. The returned marker then fails the
    // golden comparison and names the cause in the difference.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

TReportRec *jrnDefinition(const TReportEnvironment &env)
{
    // A missing group and a missing definition both come back as null, which the tests assert on
    // before they queue an answer to the dialog.
    TReportGroup *group = ReportCatalog().FreshGroup(env.ReportsDir, QStringLiteral("Denik"), QChar(u'P'));
    return group ? group->FindReport(QStringLiteral("00200SS@PRVN@Účetní deník.txt")) : nullptr;
}

// Each line of the period once per filled side, the account's name from the balances, the amount on its
// side; the period the balances dialog confirms restricts the lines, and the journal prints them with
// the totals of both sides.
TEST_F(JournalReports, TheJournalListsEachSideOfTheLinesOfThePeriod)
{
    inCompany("P", [&] {
        RegisterReportTypes();
        auto firma = std::make_shared<TFirmaData>();
        firma->Nazev = QStringLiteral("Pekárna Novák s.r.o.");
        // The lambda shares ownership of the company record, so the record stays valid for as long
        // as the source is registered, even after this block has ended.
        TReportFunctionSources::Firma = [firma]() -> const TFirmaData * { return firma.get(); };
        RegisterGeneralReportFunctions();
        RegisterCompanyReportFunctions();
        jrnFixture(*dmS().dbS());
        const TReportEnvironment env = ProgramReportEnvironment();
        TReportRec *report = jrnDefinition(env);
        ASSERT_NE(report, nullptr);
        TReportRequest request;
        // The request spans the whole year and would take in FV0002 of 2 April. Its absence from
        // the rows shows that the dialog's end date, 31 March, is the one applied.
        request.Period.From = QDate(2026, 1, 1);
        request.Period.To = QDate(2026, 12, 31);
        jrnAnswerBalances(QDate(2026, 1, 1), QDate(2026, 3, 31), true);
        report->BeginPrepare();
        // A failed ASSERT returns from the lambda early, and the guard still ends the preparation.
        // It is declared before the run, the engine and the prepared pages, so it fires after they
        // are destroyed.
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        TPreparedRun run = report->Prepare(request, env);
        ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
        TDataSet &rows = *run.DataSets[QStringLiteral("dsAux")];
        QStringList got;
        for (rows.First(); !rows.Eof(); rows.Next())
            got << QStringLiteral("%1 %2/%3 %4 %5")
                       .arg(rows.FieldByName(QStringLiteral("Doklad"))->AsString(),
                            rows.FieldByName(QStringLiteral("Ucet"))->AsString(),
                            rows.FieldByName(QStringLiteral("ProtiUcet"))->AsString(),
                            QString::number(rows.FieldByName(QStringLiteral("CelkemMD"))->AsFloat()),
                            QString::number(rows.FieldByName(QStringLiteral("CelkemD"))->AsFloat()));
        // The order is by date: 5 February, then 10 and 20 March. The purchase has one filled side
        // and gives one row with an empty counter account; the sale and the payment give two each,
        // with the accounts swapped and the amount moved to the other column, five rows in all.
        EXPECT_EQ(got, (QStringList{QStringLiteral("ID0002 501/ 250 0"), QStringLiteral("FV0001 311/601 1000 0"),
                                    QStringLiteral("FV0001 601/311 0 1000"), QStringLiteral("BV0003 221/311 1000 0"),
                                    QStringLiteral("BV0003 311/221 0 1000")}));

        TReportEngine engine;
        for (const auto &[name, dataSet] : run.DataSets)
            engine.SetDataSet(name, dataSet);
        const auto prepared = engine.Prepare(run.Report);
        // The directory is deleted at the end of the block, so the PDF is converted to text while
        // it still exists.
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("denik.pdf"));
        ReportPdf::Write(*prepared, pdf);
        ExpectGolden(QStringLiteral("tests/reports/providers/golden/ucetni-denik.txt"), jrnPdfText(pdf).toUtf8());
    });
}

// Storno in the balances dialog prepares nothing and leaves no work table behind.
TEST_F(JournalReports, StornoInTheBalancesDialogPreparesNothing)
{
    inCompany("P", [&] {
        RegisterReportTypes();
        jrnFixture(*dmS().dbS());
        const TReportEnvironment env = ProgramReportEnvironment();
        TReportRec *report = jrnDefinition(env);
        ASSERT_NE(report, nullptr);
        // The same period as in the confirmed run, so only the button can account for the
        // different outcome.
        jrnAnswerBalances(QDate(2026, 1, 1), QDate(2026, 3, 31), false);
        report->BeginPrepare();
        TPreparedRun run = report->Prepare({}, env);
        EXPECT_FALSE(run.Ok);
        report->EndPrepare();
        // Cancelling is the user's own choice and is not reported as an error.
        EXPECT_TRUE(messages->Asked().empty());
    });
}

} // namespace
