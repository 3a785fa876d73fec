/*
 * Prepares the shipped statements by accounts and the closing and opening entries over the small
 * ledger company, and checks each one twice: the rows of its data set, then the printed text
 * against a golden file. The rows show which accounts and figures were selected, the golden text
 * how they are laid out. The statements go through the balances dialog, which the fixture answers;
 * the entry reports run directly on entries the test writes itself.
 */
#include "tests/reports/providers/LedgerCompany.h"

#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "stock/DataModS.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"

#include <QScopeGuard>

namespace {

using AccountReports = LedgerCompany;

// RowsOf joins the values in this order: "211 A 5000 0 700 300" is the cash account of type A with
// an opening balance of 5000 and March movements of 700 and 300.
const QStringList kAccountColumns = {QStringLiteral("Ucet"), QStringLiteral("TypUctu"), QStringLiteral("PSMD"),
                                     QStringLiteral("PSD"),  QStringLiteral("ObratMD"), QStringLiteral("ObratD")};

// The balance sheet and the profit and loss account by accounts, each a named row of what it lists: the
// kinds of account, the figures of the period, the type of the synthetic account, the opening balance
// sheet from the opening-balance postings, the accounts of one tax kind with their synthetic account
// summed anew.
TEST_F(AccountReports, EachStatementByAccountsListsItsAccountsWithTheirFigures)
{
    inCompany("P", [&] {
        prepareCompany();
        // In the two tax cases the row of 501 is not the account's full turnover: the 350 of the
        // plain statement splits into 300 from 501100 and 50 from 501200, and each report sums
        // only its own part. The 5e-08 on 221 shows that the balance sheet drops no amount for
        // being tiny.
        const struct
        {
            const char *Name, *Group, *File, *Golden;
            QStringList Rows;
            // Null leaves the selection text unchecked; where it is given, the date in it is the
            // first day of the period.
            const char *Selection = nullptr;
        } cases[] = {
            {"balance sheet: an analytic account takes its synthetic account's type, any figure lists it",
             "Rozvaha", "00100SS@PRVN@Rozvaha podle účtů.txt", "rozvaha-podle-uctu.txt",
             {QStringLiteral("211 A 5000 0 700 300"), QStringLiteral("221 A 5e-08 0 0 0"),
              QStringLiteral("311 A 1200 0 1000 700"), QStringLiteral("311100 A 1200 0 1000 700"),
              QStringLiteral("321 P 0 0 0 50")}},
            {"opening balance sheet: the opening-balance postings only", "Rozvaha",
             "00200SS@PRVN@Počáteční rozvaha.txt", "pocatecni-rozvaha.txt", {QStringLiteral("211 A 5000 0 0 0")},
             "Všechny záznamy\r\nk 01.03.2026"},
            {"profit and loss: costs, then revenues", "Vysledovka", "00100SS@PRVN@Výsledovka podle účtů.txt",
             "vysledovka-podle-uctu.txt",
             {QStringLiteral("501 N 0 0 350 0"), QStringLiteral("501100 N 0 0 300 0"),
              QStringLiteral("501200 N 0 0 50 0"), QStringLiteral("601 V 0 1200 0 1000")}},
            {"tax-relevant accounts: 501 holds only 501100", "Vysledovka",
             "00200SS@PRVN@Výsledovka daňových účtů.txt", "vysledovka-danovych-uctu.txt",
             {QStringLiteral("501 N 0 0 300 0"), QStringLiteral("501100 N 0 0 300 0"),
              QStringLiteral("601 V 0 1200 0 1000")}},
            {"other accounts: 501 holds only 501200", "Vysledovka", "00300SS@PRVN@Výsledovka nedaňových účtů.txt",
             "vysledovka-nedanovych-uctu.txt", {QStringLiteral("501 N 0 0 50 0"), QStringLiteral("501200 N 0 0 50 0")}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            TPreparedRun run;
            TReportRec *report = prepare(c.Group, c.File, run);
            ASSERT_NE(report, nullptr);
            // Ends the preparation when the case is left, also when an ASSERT below returns early
            // from the lambda.
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            // A failed preparation reports the last message the program gave, or nothing when it
            // gave none.
            ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
            EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), kAccountColumns), c.Rows);
            if (c.Selection)
                EXPECT_EQ(report->SelectionText(), QString::fromUtf8(c.Selection));
            ExpectGolden(QStringLiteral("tests/reports/providers/golden/") + QString::fromLatin1(c.Golden),
                         PrintedText(run).toUtf8());
        }
    });
}

// Storno in the balances dialog prepares none of them.
TEST_F(AccountReports, StornoInTheBalancesDialogPreparesNoStatementByAccounts)
{
    inCompany("P", [&] {
        prepareCompany();
        for (const auto &[group, file] : {std::pair{"Rozvaha", "00100SS@PRVN@Rozvaha podle účtů.txt"},
                                          std::pair{"Vysledovka", "00200SS@PRVN@Výsledovka daňových účtů.txt"}}) {
            SCOPED_TRACE(file);
            TPreparedRun run;
            TReportRec *report = prepare(group, file, run, false);
            ASSERT_NE(report, nullptr);
            EXPECT_FALSE(run.Ok);
            // A cancelled preparation still returns its report and has to be ended like a
            // successful one.
            report->EndPrepare();
        }
        // Checked after both reports, so a message from either one fails here.
        EXPECT_TRUE(messages->Asked().empty());
    });
}

// The closing entries on the closing balance-sheet account or the profit-and-loss account, and the
// opening entries on the opening balance-sheet account, each in their order.
TEST_F(AccountReports, TheClosingAndOpeningEntriesAreThoseOfTheirAccounts)
{
    inCompany("P", [&] {
        prepareCompany();
        TDatabase &db = *dmS().dbS();
        // These accounts decide which entries a report takes: 702 and 710 select for the closing,
        // 701 for the opening.
        db.ExecSQL(QStringLiteral("UPDATE LFIRMA SET UcetKonecnyRozvazny = '702', UcetZiskuAZtrat = '710', "
                                  "UcetPocatecniRozvazny = '701'"));
        // The update went past the data module, so its company table is read again to see the new
        // accounts.
        dmL().taFirma->Refresh();
        // Leaves only the entries written below, so the expected rows are complete.
        db.ExecSQL(QStringLiteral("DELETE FROM CDENIKZO"));
        // Written out of order, so the ascending numbers in the result must come from the report.
        // Entries 1 and 2 touch one closing account each; 3 touches both 710 and 702 and must
        // still appear once. Entry 4 touches 701 only, and 5 touches none of the three, so it
        // appears in neither report.
        const struct
        {
            int Poradi;
            const char *MD, *D, *Text;
            double Celkem;
        } entries[] = {
            {3, "710", "702", "Převod výsledku hospodaření", 650},
            {1, "702", "211", "Uzavření pokladny", 5400},
            {2, "601", "710", "Uzavření tržeb", 1000},
            {4, "211", "701", "Otevření pokladny", 5400},
            {5, "321", "325", "Přeúčtování závazku", 50},
        };
        // The number also makes the document, UZ3 for entry 3. The values are bound, so the
        // accented texts and the date need no quoting.
        for (const auto &e : entries)
            db.ExecSQL(QStringLiteral("INSERT INTO CDENIKZO (Poradi, Doklad, KdyUcPripad, Text, UcetMD, UcetD, Celkem) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {e.Poradi, QStringLiteral("UZ%1").arg(e.Poradi), QDate(2026, 12, 31), QString::fromUtf8(e.Text),
                        QString::fromLatin1(e.MD), QString::fromLatin1(e.D), e.Celkem});
        const struct
        {
            const char *File, *Golden;
            QStringList Rows;
        } cases[] = {
            {"00100SS@PRVN@Uzavření účtů.txt", "uzavreni-uctu.txt",
             {QStringLiteral("1 702 211 5400"), QStringLiteral("2 601 710 1000"), QStringLiteral("3 710 702 650")}},
            {"00200SS@PRVN@Otevření účtů.txt", "otevreni-uctu.txt", {QStringLiteral("4 211 701 5400")}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.File);
            const TReportEnvironment env = RunningProgram();
            TReportRec *report = ShippedDefinition(env, QStringLiteral("UcetniUzaverka"), QString::fromUtf8(c.File));
            ASSERT_NE(report, nullptr);
            report->BeginPrepare();
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            // The request is left empty: no period is set and no dialog answer is queued, unlike
            // for the statements by accounts.
            const TPreparedRun run = report->Prepare({}, env);
            ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
            EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")),
                             {QStringLiteral("Poradi"), QStringLiteral("UcetMD"), QStringLiteral("UcetD"),
                              QStringLiteral("Celkem")}),
                      c.Rows);
            ExpectGolden(QStringLiteral("tests/reports/providers/golden/") + QString::fromLatin1(c.Golden),
                         PrintedText(run).toUtf8());
        }
    });
}

} // namespace
