/*
 * Prepares the general ledger, the balances and the control totals inside a test company and
 * compares their datasets and printed text with expected figures. Each test enters the company,
 * fills it with prepareCompany, and only then calls prepare, which returns the report and leaves
 * the outcome, datasets included, in a TPreparedRun. Rows and text are read from that run before
 * EndPrepare. A cancelled dialog takes the same path but must leave the run not Ok and show no
 * message.
 */
#include "tests/reports/providers/LedgerCompany.h"

#include "platform/db/TDataSet.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"

#include <QScopeGuard>

namespace {

using LedgerReports = LedgerCompany;

// The general ledger: each synthetic account with a figure in the period, without type O, and under it
// the sides of the period: not the opening-balance postings, not those before or after the period.
TEST_F(LedgerReports, TheGeneralLedgerListsTheSidesOfThePeriodUnderTheirSyntheticAccount)
{
    inCompany("P", [&] {
        prepareCompany();
        TPreparedRun run;
        TReportRec *report = prepare("HlavniKniha", "00100SS@PRVN@Hlavní kniha.txt", run);
        ASSERT_NE(report, nullptr);
        // A failed ASSERT returns from the lambda, so the guard is what calls EndPrepare on every
        // way out. It stands after the null check because it dereferences report, and after run so
        // that it fires while run still exists.
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
        TDataSet &accounts = *run.DataSets.at(QStringLiteral("dsAux"));
        TDataSet &sides = *run.DataSets.at(QStringLiteral("dsAuxDetail"));
        QStringList got;
        // The position in accounts decides what sides shows: RowsOf reads the detail dataset
        // afresh at each account and must find only the sides of that account.
        for (accounts.First(); !accounts.Eof(); accounts.Next()) {
            got << QStringLiteral("%1 PS %2/%3 obrat %4/%5")
                       .arg(accounts.FieldByName(QStringLiteral("Ucet"))->AsString())
                       .arg(accounts.FieldByName(QStringLiteral("PSMD"))->AsFloat())
                       .arg(accounts.FieldByName(QStringLiteral("PSD"))->AsFloat())
                       .arg(accounts.FieldByName(QStringLiteral("ObratMD"))->AsFloat())
                       .arg(accounts.FieldByName(QStringLiteral("ObratD"))->AsFloat());
            for (const QString &side : RowsOf(sides, {QStringLiteral("KdyUcPripad"), QStringLiteral("Doklad"),
                                                      QStringLiteral("Ucet"), QStringLiteral("Nazev"),
                                                      QStringLiteral("TypUctuRV"), QStringLiteral("CelkemMD"),
                                                      QStringLiteral("CelkemD")}))
                got << QStringLiteral("  ") + side;
        }
        // The figures check each other: the turnovers come to 700 + 1000 + 350 = 2050 debit and
        // 300 + 700 + 50 + 1000 = 2050 credit, since each document appears under two accounts, as
        // ID0004 does with 700 on 211 and on 311. Account 701 has an opening balance but no side
        // in the period, so its heading stands without rows.
        EXPECT_EQ(got, (QStringList{
                           QStringLiteral("211 PS 5000/0 obrat 700/300"),
                           QStringLiteral("  20.03.2026 ID0004 211 Pokladna R 700 0"),
                           QStringLiteral("  25.03.2026 ID0005 211 Pokladna R 0 300"),
                           QStringLiteral("311 PS 1200/0 obrat 1000/700"),
                           QStringLiteral("  10.03.2026 ID0003 311 Odběratelé R 1000 0"),
                           QStringLiteral("  20.03.2026 ID0004 311 Odběratelé R 0 700"),
                           QStringLiteral("321 PS 0/0 obrat 0/50"),
                           QStringLiteral("  26.03.2026 ID0006 321 Dodavatelé R 0 50"),
                           QStringLiteral("501 PS 0/0 obrat 350/0"),
                           QStringLiteral("  25.03.2026 ID0005 501 Spotřeba materiálu V 300 0"),
                           QStringLiteral("  26.03.2026 ID0006 501 Spotřeba materiálu V 50 0"),
                           QStringLiteral("601 PS 0/1200 obrat 0/1000"),
                           QStringLiteral("  10.03.2026 ID0003 601 Tržby za vlastní výrobky V 0 1000"),
                           QStringLiteral("701 PS 0/5000 obrat 0/0"),
                       }));
        ExpectGolden(QStringLiteral("tests/reports/providers/golden/hlavni-kniha.txt"), PrintedText(run).toUtf8());
    });
}

// The balances: the synthetic accounts with a figure above the tolerance, those of type O in their own
// report only.
TEST_F(LedgerReports, TheBalancesListSyntheticAccountsWithFiguresByKind)
{
    inCompany("P", [&] {
        prepareCompany();
        const struct
        {
            const char *Name, *File, *Golden;
            // Each row is Ucet, PSMD, PSD, ObratMD and ObratD joined by spaces, so "999 0 0 80 0"
            // is an account with no opening balance and a debit turnover of 80.
            QStringList Rows;
        } cases[] = {
            {"without type O", "00100SS@PRVN@Obratová předvaha.txt", "obratova-predvaha.txt",
             {QStringLiteral("211 5000 0 700 300"), QStringLiteral("311 1200 0 1000 700"),
              QStringLiteral("321 0 0 0 50"), QStringLiteral("501 0 0 350 0"), QStringLiteral("601 0 1200 0 1000"), QStringLiteral("701 0 5000 0 0")}},
            {"type O only", "00300SS@PRVN@Stavy ostatních účtů.txt", "stavy-ostatnich-uctu.txt",
             {QStringLiteral("999 0 0 80 0")}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            TPreparedRun run;
            TReportRec *report = prepare("Prehledy", c.File, run);
            ASSERT_NE(report, nullptr);
            // The guard lives in the loop body, so one case's report is closed before the next is
            // prepared.
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok);
            EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")),
                             {QStringLiteral("Ucet"), QStringLiteral("PSMD"), QStringLiteral("PSD"),
                              QStringLiteral("ObratMD"), QStringLiteral("ObratD")}),
                      c.Rows);
            ExpectGolden(QStringLiteral("tests/reports/providers/golden/") + QString::fromLatin1(c.Golden),
                         PrintedText(run).toUtf8());
        }
    });
}

// The control totals of the lines of the period: every line, the balance-sheet and the profit-and-loss
// sides by the type of their own (analytic) account.
TEST_F(LedgerReports, TheControlTotalsSumTheSidesOfThePeriodByAccountType)
{
    inCompany("P", [&] {
        prepareCompany();
        TPreparedRun run;
        TReportRec *report = prepare("Prehledy", "00200SS@PRVN@Kontrolní součty deníku.txt", run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok);
        // The debit total exceeds the two sums by type: 2130 - 1700 - 350 = 80, the turnover of
        // the type O account 999, which counts in the total alone. The credit side has no such
        // rest: 1050 + 1000 = 2050.
        EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")),
                         {QStringLiteral("ObrMD"), QStringLiteral("ObrD"), QStringLiteral("RozvMD"),
                          QStringLiteral("RozvD"), QStringLiteral("VyslMD"), QStringLiteral("VyslD")}),
                  QStringList{QStringLiteral("2130 2050 1700 1050 350 1000")});
        ExpectGolden(QStringLiteral("tests/reports/providers/golden/kontrolni-soucty.txt"), PrintedText(run).toUtf8());
    });
}

// Storno in the balances dialog prepares none of the ledger reports.
TEST_F(LedgerReports, StornoInTheBalancesDialogPreparesNoLedgerReport)
{
    inCompany("P", [&] {
        prepareCompany();
        const struct
        {
            const char *Group, *File;
        } cases[] = {{"HlavniKniha", "00100SS@PRVN@Hlavní kniha.txt"},
                     {"Prehledy", "00100SS@PRVN@Obratová předvaha.txt"},
                     {"Prehledy", "00200SS@PRVN@Kontrolní součty deníku.txt"}};
        for (const auto &c : cases) {
            SCOPED_TRACE(c.File);
            TPreparedRun run;
            // The last argument, false, answers the dialog with Storno; a report still comes back,
            // only the run is not Ok.
            TReportRec *report = prepare(c.Group, c.File, run, false);
            ASSERT_NE(report, nullptr);
            EXPECT_FALSE(run.Ok);
            // EndPrepare is due after a cancelled preparation too. No guard is needed, as no
            // ASSERT stands between the null check and this call.
            report->EndPrepare();
        }
        EXPECT_TRUE(messages->Asked().empty());
    });
}

} // namespace
