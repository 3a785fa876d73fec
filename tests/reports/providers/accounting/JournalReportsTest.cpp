/*
 * Runs the shipped journal reports over a small set of postings and compares both the prepared
 * rows and the printed text with what is expected. The first two tests write their own lines into
 * CDENIK and script the balances dialog before Prepare, once confirmed and once cancelled. The
 * variants take their postings from the company that LedgerCompany prepares and let its helper do
 * the preparing. In each test EndPrepare closes what was begun, after the rows and the printed
 * text have been read.
 */
#include "reports/providers/ReportProviders.h"

#include "data/company/TFirmaData.h"
#include "platform/db/TDatabase.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "reports/framework/TReportRec.h"
#include "reports/framework/functions/CompanyReportFunctions.h"
#include "reports/framework/functions/GeneralReportFunctions.h"
#include "reports/framework/functions/ReportFunctionSources.h"
#include "stock/DataModS.h"
#include "tests/reports/providers/LedgerCompany.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockProgram.h"

#include <QScopeGuard>

namespace {

using JournalReports = StockProgram;

// Four journal lines: a sale (311/601) in March, its payment (221/311) in March, a purchase whose
// credit side is empty in February, and a line of April outside the period.
void jrnFixture(TDatabase &db)
{
    // The tests compare the complete list of rows, so no other posting may be left in the journal.
    db.ExecSQL(QStringLiteral("DELETE FROM CDENIK"));
    const struct
    {
        const char *Rada, *Cislo;
        int Klic;
        QDate Datum;
        // An empty account is stored as an empty string and stands for a side that is not filled.
        // The texts carry Czech letters and are therefore read as UTF-8 below, while the codes are
        // plain ASCII, for which Latin-1 is enough.
        const char *MD, *D, *Text;
        double Celkem;
    } lines[] = {
        {"FV", "0001", 1, QDate(2026, 3, 10), "311", "601", "Tržba za pečivo", 1000},
        {"BV", "0003", 1, QDate(2026, 3, 20), "221", "311", "Úhrada faktury FV0001", 1000},
        {"ID", "0002", 1, QDate(2026, 2, 5), "501", "", "Spotřeba mouky", 250},
        {"FV", "0002", 1, QDate(2026, 4, 2), "311", "601", "Tržba v dubnu", 700},
    };
    // Doklad is the series and the number joined, FV and 0001 giving FV0001; the tests identify
    // the lines by it.
    for (const auto &l : lines)
        db.ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, KdyUcPripad, UcetMD, "
                                  "UcetD, Text, Celkem) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"),
                   {QString::fromLatin1(l.Rada), QString::fromLatin1(l.Cislo), l.Klic,
                    QString(QString::fromLatin1(l.Rada) + QString::fromLatin1(l.Cislo)), l.Datum,
                    QString::fromLatin1(l.MD), QString::fromLatin1(l.D), QString::fromUtf8(l.Text), l.Celkem});
}

TReportRec *jrnDefinition(const TReportEnvironment &env)
{
    return ShippedDefinition(env, QStringLiteral("Denik"), QStringLiteral("00200SS@PRVN@Účetní deník.txt"));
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
        // The lambda holds its own share of the company data, so the pointer it returns stays
        // valid after the local variable is gone, for as long as this source is set.
        TReportFunctionSources::Firma = [firma]() -> const TFirmaData * { return firma.get(); };
        RegisterGeneralReportFunctions();
        RegisterCompanyReportFunctions();
        jrnFixture(*dmS().dbS());
        const TReportEnvironment env = RunningProgram();
        TReportRec *report = jrnDefinition(env);
        ASSERT_NE(report, nullptr);
        TReportRequest request;
        // The request asks for the whole year while the dialog is answered with January to March.
        // The sale of 2 April lies inside the first period and outside the second, so its absence
        // from the rows shows that the dialog's period decides.
        request.Period.From = QDate(2026, 1, 1);
        request.Period.To = QDate(2026, 12, 31);
        AnswerBalancesDialog(QDate(2026, 1, 1), QDate(2026, 3, 31), true);
        report->BeginPrepare();
        // Declared before Prepare, so EndPrepare runs however the lambda is left, also when an
        // assertion below returns early.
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
        // Rows come by date, not in the order of insertion, and the debit side precedes the credit
        // side of the same line. Three lines of the period give five rows, because the purchase
        // has no credit account: it appears once, with nothing after the slash. The debit amounts
        // add up to 2250 and the credit amounts to 2000.
        EXPECT_EQ(got, (QStringList{QStringLiteral("ID0002 501/ 250 0"), QStringLiteral("FV0001 311/601 1000 0"),
                                    QStringLiteral("FV0001 601/311 0 1000"), QStringLiteral("BV0003 221/311 1000 0"),
                                    QStringLiteral("BV0003 311/221 0 1000")}));

        // The report is still open here, since the guard ends it only when the lambda returns.
        ExpectGolden(QStringLiteral("tests/reports/providers/golden/ucetni-denik.txt"), PrintedText(run).toUtf8());
    });
}

// Storno in the balances dialog prepares nothing and leaves no work table behind.
TEST_F(JournalReports, StornoInTheBalancesDialogPreparesNothing)
{
    inCompany("P", [&] {
        RegisterReportTypes();
        jrnFixture(*dmS().dbS());
        const TReportEnvironment env = RunningProgram();
        TReportRec *report = jrnDefinition(env);
        ASSERT_NE(report, nullptr);
        // The dates are those of the confirmed run, so the last argument, the cancelled dialog, is
        // what makes the outcome differ.
        AnswerBalancesDialog(QDate(2026, 1, 1), QDate(2026, 3, 31), false);
        report->BeginPrepare();
        TPreparedRun run = report->Prepare({}, env);
        EXPECT_FALSE(run.Ok);
        // Reached even if the check above fails, because EXPECT, unlike ASSERT, does not return;
        // no guard is needed.
        report->EndPrepare();
        // Cancelling is the user's own choice, so it must not bring up a message either.
        EXPECT_TRUE(messages->Asked().empty());
    });
}

using JournalVariants = LedgerCompany;

// The journal with both accounts on one line: every line of the period once, with the types of both
// accounts (none for an empty side).
TEST_F(JournalVariants, TheTwoSidedJournalListsEachLineOnceWithBothTypes)
{
    inCompany("P", [&] {
        prepareCompany();
        TPreparedRun run;
        TReportRec *report = prepare("Denik", "00300SS@PRVN@Účetní deník s protiúčty.txt", run);
        ASSERT_NE(report, nullptr);
        // The guard dereferences the report, so it may be set only after the check for null.
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
        // The values of a row are joined by single spaces, so an empty one shows as two spaces in
        // a row. ID0007 has neither a credit account nor its type, hence the gap after 999 and the
        // one after O.
        EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")),
                         {QStringLiteral("Doklad"), QStringLiteral("UcetMD"), QStringLiteral("UcetD"),
                          QStringLiteral("TypUctuMD"), QStringLiteral("TypUctuD"), QStringLiteral("Celkem")}),
                  (QStringList{QStringLiteral("ID0003 311100 601 P V 1000"), QStringLiteral("ID0004 211 311100 A P 700"),
                               QStringLiteral("ID0005 501100 211 N A 300"), QStringLiteral("ID0006 501200 321 N P 50"),
                               QStringLiteral("ID0007 999  O  80")}));
        ExpectGolden(QStringLiteral("tests/reports/providers/golden/ucetni-denik-protiucty.txt"), PrintedText(run).toUtf8());
    });
}

// The journal by accounts: the sides of the period in account order, each with its month.
TEST_F(JournalVariants, TheJournalByAccountsListsTheSidesInAccountOrder)
{
    inCompany("P", [&] {
        prepareCompany();
        TPreparedRun run;
        TReportRec *report = prepare("Denik", "00400SS@PRVN@Účetní deník podle účtů.txt", run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
        // Accounts sort as text, which puts 311100 before 321. Five lines give nine rows, as
        // ID0007 has only its debit side; ID0004 appears under 211 with 700 as debit and under
        // 311100 with 700 as credit. MesRok holds the first day of the month, 01.03.2026 for all
        // of March.
        EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")),
                         {QStringLiteral("Ucet"), QStringLiteral("Doklad"), QStringLiteral("ProtiUcet"),
                          QStringLiteral("MesRok"), QStringLiteral("CelkemMD"), QStringLiteral("CelkemD")}),
                  (QStringList{QStringLiteral("211 ID0004 311100 01.03.2026 700 0"),
                               QStringLiteral("211 ID0005 501100 01.03.2026 0 300"),
                               QStringLiteral("311100 ID0003 601 01.03.2026 1000 0"),
                               QStringLiteral("311100 ID0004 211 01.03.2026 0 700"),
                               QStringLiteral("321 ID0006 501200 01.03.2026 0 50"),
                               QStringLiteral("501100 ID0005 211 01.03.2026 300 0"),
                               QStringLiteral("501200 ID0006 321 01.03.2026 50 0"),
                               QStringLiteral("601 ID0003 311100 01.03.2026 0 1000"),
                               QStringLiteral("999 ID0007  01.03.2026 80 0")}));
        ExpectGolden(QStringLiteral("tests/reports/providers/golden/ucetni-denik-podle-uctu.txt"), PrintedText(run).toUtf8());
    });
}

} // namespace
