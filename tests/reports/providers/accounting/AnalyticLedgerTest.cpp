/*
 * Checks the ledger of analytic accounts, whose result is a pair of data sets: the accounts with
 * their figures, and the journal lines of the account that is current. The tests move through the
 * accounts and read the lines at each stop, so the expected text shows both which accounts are
 * listed and which lines belong to them. The cases cover the whole chart, the choice of
 * opening-balance columns, a run for one account and a cancelled dialog.
 */
#include "tests/reports/providers/LedgerCompany.h"

#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "stock/DataModS.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"

#include <QScopeGuard>

namespace {

using AnalyticLedger = LedgerCompany;

const char *const kGroup = "HlavniKniha";
const char *const kFile = "00200SS@PRVN@Kniha analytických účtů.txt";

// Each account of the report with its figures and, indented under it, its lines.
QStringList accountsWithLines(TPreparedRun &run)
{
    TDataSet &accounts = *run.DataSets.at(QStringLiteral("dsAux"));
    TDataSet &lines = *run.DataSets.at(QStringLiteral("dsAuxDetail"));
    QStringList got;
    // Each step also changes what `lines` holds: it follows the current account, so reading it
    // whole gives that account's lines only.
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        QStringList values;
        // An empty value still takes its place between the blanks, so an account without an
        // analytic part has two blanks in a row, as in "211 R 2 211  5000 0 700 300".
        for (const char *name : {"Ucet", "TypUctuRV", "Trida", "SU", "AU", "PSMD", "PSD", "ObratMD", "ObratD"}) {
            const TField *field = accounts.FieldByName(QLatin1String(name));
            // QString::number gives six significant digits by default, which keeps 5000 plain and
            // prints the tiny amount on 221 as 5e-08.
            values << (field->DataType() == ftFloat ? QString::number(field->AsFloat()) : field->AsString());
        }
        got << values.join(u' ');
        for (const QString &line : RowsOf(lines, {QStringLiteral("KdyUcPripad"), QStringLiteral("Doklad"),
                                                  QStringLiteral("ProtiUcet"), QStringLiteral("PSUctuMD"),
                                                  QStringLiteral("PSUctuD"), QStringLiteral("CelkemMD"),
                                                  QStringLiteral("CelkemD")}))
            got << QStringLiteral("  ") + line;
    }
    return got;
}

// Every account with a figure of March (an analytic one and its synthetic account each on its own, an
// amount of any size, but no account of type O), by statement class, class and number, and under each
// the lines of March posted on it with the account on the other side.
TEST_F(AnalyticLedger, ListsEveryAccountWithAFigureAndTheLinesPostedOnIt)
{
    inCompany("P", [&] {
        prepareCompany();
        TPreparedRun run;
        TReportRec *report = prepare(kGroup, kFile, run);
        ASSERT_NE(report, nullptr);
        // The guard ends the preparation even when an assertion below leaves the lambda.
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
        // Class R comes first, then V, then Z. 311 and 501 show sums without lines, since March
        // was posted on their analytic accounts: 501 has 300 + 50 = 350. 221 and 701 have only an
        // opening balance. Each posting appears under both its accounts, as ID0005 does: 300 on
        // one side under 211 and on the other under 501100.
        EXPECT_EQ(accountsWithLines(run), (QStringList{
                                              QStringLiteral("211 R 2 211  5000 0 700 300"),
                                              QStringLiteral("  20.03.2026 ID0004 311100 0 0 700 0"),
                                              QStringLiteral("  25.03.2026 ID0005 501100 0 0 0 300"),
                                              QStringLiteral("221 R 2 221  5e-08 0 0 0"),
                                              QStringLiteral("311 R 3 311  1200 0 1000 700"),
                                              QStringLiteral("311100 R 3 311 100 1200 0 1000 700"),
                                              QStringLiteral("  10.03.2026 ID0003 601 0 0 1000 0"),
                                              QStringLiteral("  20.03.2026 ID0004 211 0 0 0 700"),
                                              QStringLiteral("321 R 3 321  0 0 0 50"),
                                              QStringLiteral("  26.03.2026 ID0006 501200 0 0 0 50"),
                                              QStringLiteral("501 V 5 501  0 0 350 0"),
                                              QStringLiteral("501100 V 5 501 100 0 0 300 0"),
                                              QStringLiteral("  25.03.2026 ID0005 211 0 0 300 0"),
                                              QStringLiteral("501200 V 5 501 200 0 0 50 0"),
                                              QStringLiteral("  26.03.2026 ID0006 321 0 0 50 0"),
                                              QStringLiteral("601 V 6 601  0 1200 0 1000"),
                                              QStringLiteral("  10.03.2026 ID0003 311100 0 0 0 1000"),
                                              QStringLiteral("701 Z 7 701  0 5000 0 0"),
                                          }));
        ExpectGolden(QStringLiteral("tests/reports/providers/golden/kniha-analytickych-uctu.txt"), PrintedText(run).toUtf8());
    });
}

// Lines of the opening-balance kind go to the opening-balance columns; a company without such a kind
// takes the lines without a kind for its opening balance.
TEST_F(AnalyticLedger, OpeningBalancePostingsHaveTheirOwnColumns)
{
    // Both cases post the same 100 of kind PS on 211. With PS as the opening kind, that 100 lands
    // in the opening column and the other March lines stay in the turnover. Without an opening
    // kind the roles swap: the lines without a kind, 700 and 300, move to the opening columns and
    // the 100 counts as turnover.
    const struct
    {
        const char *Name, *DruhPS;
        QStringList Cash;
    } cases[] = {
        {"the opening kind", "PS",
         {QStringLiteral("01.03.2026 ID0010 701 100 0 0 0"), QStringLiteral("20.03.2026 ID0004 311100 0 0 700 0"),
          QStringLiteral("25.03.2026 ID0005 501100 0 0 0 300")}},
        {"no opening kind", "",
         {QStringLiteral("01.03.2026 ID0010 701 0 0 100 0"), QStringLiteral("20.03.2026 ID0004 311100 700 0 0 0"),
          QStringLiteral("25.03.2026 ID0005 501100 0 300 0 0")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        inCompany("P", [&] {
            prepareCompany();
            TDatabase &db = *dmS().dbS();
            // ID0010 is dated the first day of March, so it falls inside the period and comes
            // before the other two lines.
            db.ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, KdyUcPripad, Druh, "
                                      "UcetMD, UcetD, Text, Celkem) VALUES ('ID', '0010', 1, 1, 'ID0010', ?, 'PS', '211', "
                                      "'701', 'Převod pokladny', 100)"),
                       {QDate(2026, 3, 1)});
            // An empty DruhPS is written as NULL, not as an empty text, to stand for a company
            // without an opening kind.
            db.ExecSQL(QStringLiteral("UPDATE LFIRMA SET DruhPS = ?"),
                       {*c.DruhPS ? QVariant(QString::fromLatin1(c.DruhPS)) : QVariant()});
            // The row was changed by direct SQL, so the data module's table is read again before
            // the report is prepared.
            dmL().taFirma->Refresh();
            TPreparedRun run;
            TReportRec *report = prepare(kGroup, kFile, run);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok);
            TDataSet &accounts = *run.DataSets.at(QStringLiteral("dsAux"));
            // The detail rows follow the current account, so 211 has to be found before they are
            // read.
            ASSERT_TRUE(accounts.Locate(QStringLiteral("Ucet"), QStringLiteral("211")));
            EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAuxDetail")),
                             {QStringLiteral("KdyUcPripad"), QStringLiteral("Doklad"), QStringLiteral("ProtiUcet"),
                              QStringLiteral("PSUctuMD"), QStringLiteral("PSUctuD"), QStringLiteral("CelkemMD"),
                              QStringLiteral("CelkemD")}),
                      c.Cash);
        });
    }
}

// Printed for the current account of the chart: that account and its lines alone.
TEST_F(AnalyticLedger, TheCurrentAccountOfTheChartAlone)
{
    inCompany("P", [&] {
        prepareCompany();
        TFTable &chart = *dmL().taRozvrh;
        if (!chart.Active())
            chart.Open();
        // The record found here is the one range 1 prints, so it has to be current before the
        // preparation starts.
        ASSERT_TRUE(chart.Locate(QStringLiteral("Ucet"), QStringLiteral("501200")));
        TPreparedRun run;
        // Confirms the dialog and asks for the current record; the default range 0 would take the
        // whole chart.
        TReportRec *report = prepare(kGroup, kFile, run, true, 1);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
        EXPECT_EQ(accountsWithLines(run), (QStringList{QStringLiteral("501200 V 5 501 200 0 0 50 0"),
                                                       QStringLiteral("  26.03.2026 ID0006 321 0 0 50 0")}));
    });
}

// Storno in the balances dialog prepares nothing and says nothing more.
TEST_F(AnalyticLedger, StornoInTheBalancesDialogPreparesNothing)
{
    inCompany("P", [&] {
        prepareCompany();
        TPreparedRun run;
        TReportRec *report = prepare(kGroup, kFile, run, false);
        ASSERT_NE(report, nullptr);
        EXPECT_FALSE(run.Ok);
        // The cancelled run still has its report, which has to be ended all the same.
        report->EndPrepare();
        EXPECT_TRUE(messages->Asked().empty());
    });
}

} // namespace
