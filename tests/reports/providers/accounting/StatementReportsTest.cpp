#include "reports/providers/accounting/StatementReports.h"

#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/MessageService.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "stock/DataModS.h"
#include "tests/reports/providers/LedgerCompany.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"

#include <QScopeGuard>

namespace {

// The statement rows of the bakery: a balance sheet RP5 with a receivable's gross and adjustment rows,
// the cash, a total and an empty row left out of the shortened form; a profit and loss account VP5 with
// a zero row, a row whose previous value is below the tolerance and one just above it.
class StatementReports : public LedgerCompany
{
protected:
    void writeStatements()
    {
        TDatabase &db = *dmS().dbS();
        db.ExecSQL(QStringLiteral("DELETE FROM LALGORIT"));
        const struct
        {
            const char *Vykaz;
            int Radek;
            const char *Spec;
            bool Tisk;
            const char *Oznaceni, *Text, *Vzorec;
            double Minula;
        } rows[] = {
            {"RP5", 1, "B", true, "C.II.", "Krátkodobé pohledávky", "U311", 60},
            {"RP5", 1, "K", true, "C.II.", "Krátkodobé pohledávky", "100", 10},
            {"RP5", 2, "", false, "C.IV.", "Peněžní prostředky v pokladně", "U211", 4000},
            {"RP5", 3, "", true, "", "AKTIVA CELKEM", "U311 - 100 + R2", 4050},
            {"RP5", 4, "", false, "", "Nevyužitý řádek", "0", 0},
            {"VP5", 1, "", true, "II.1.", "Tržby za prodej vlastních výrobků", "OD601", 900},
            {"VP5", 2, "", true, "B.1.", "Spotřeba materiálu a energie", "OM501", 200},
            {"VP5", 3, "", true, "", "Nulový řádek", "0", 0.000001},
            {"VP5", 4, "", false, "", "Malý zůstatek minulého období", "0", 0.0001},
            {"VP5", 5, "", true, "***", "Výsledek hospodaření", "R1 - R2", 700},
        };
        for (const auto &r : rows)
            db.ExecSQL(QStringLiteral("INSERT INTO LALGORIT (VykazId, Radek, Spec, Tisk, Oznaceni, Text, Vzorec, "
                                      "Hodnota, MinulaHodnota) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                       {QString::fromLatin1(r.Vykaz), r.Radek, *r.Spec ? QVariant(QString::fromLatin1(r.Spec)) : QVariant(),
                        r.Tisk, QString::fromUtf8(r.Oznaceni), QString::fromUtf8(r.Text), QString::fromLatin1(r.Vzorec),
                        r.Minula});
        if (dmL().taAlgoritmy->Active())
            dmL().taAlgoritmy->Refresh();
    }
};

// Which statement a report type prints for a source name, and which of its rows.
TEST(StatementOfReport, TheReportTypeAndTheSourceNameChooseTheStatement)
{
    const struct
    {
        int Type;
        const char *Source, *Id;
        TStatementRows Rows;
    } cases[] = {
        {10300, "AlgoritmyRozvahaZ2", "RZ2", TStatementRows::All},
        {10303, "AlgoritmyRozvahaZ3", "RP3", TStatementRows::Printed},
        {10303, "AlgoritmyRozvahaPUNP3", "NR3", TStatementRows::All},
        {10305, "AlgoritmyRozvahaPUNP4", "NR4", TStatementRows::All},
        {10307, "AlgoritmyRozvahaP3", "RP5", TStatementRows::All},
        {10301, "FinAnZ2", "FZ2", TStatementRows::All},
        {10302, "VykazZSUZ3", "VU3", TStatementRows::PrintedNonZero},
        {10302, "PrehZVK3", "ZK3", TStatementRows::NonZero},
        {10304, "PrehZVK4", "ZK4", TStatementRows::NonZero},
        {10306, "VykazZSDP3", "VP5", TStatementRows::NonZero},
        {10306, "CashFlow3", "CF5", TStatementRows::All},
        // Another layout's name and a name differing in case name no statement.
        {10304, "PrehZVK3", "", TStatementRows::All},
        {10307, "algoritmyrozvahap3", "", TStatementRows::All},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.Type) + " " + c.Source);
        const TStatementChoice choice = StatementOfReport(c.Type, QString::fromLatin1(c.Source));
        EXPECT_EQ(choice.VykazId, QString::fromLatin1(c.Id));
        EXPECT_EQ(choice.Rows, c.Rows);
    }
}

// The balance sheet recomputed from the balances of March in whole units: the gross and adjustment pair
// becomes one row ahead of the single rows, a row of zeros is left out, the shortened form keeps the
// printed rows only.
TEST_F(StatementReports, TheBalanceSheetMergesEachGrossAndAdjustmentPair)
{
    inCompany("P", [&] {
        prepareCompany();
        writeStatements();
        const QStringList columns = {QStringLiteral("Radek"), QStringLiteral("Text"), QStringLiteral("Brutto"),
                                     QStringLiteral("Korekce"), QStringLiteral("Hodnota"),
                                     QStringLiteral("MinulaHodnota"), QStringLiteral("Trideni")};
        const struct
        {
            const char *Name, *File, *Golden;
            QStringList Rows;
        } cases[] = {
            {"full", "00100SS@PRVN@Rozvaha v plném rozsahu.txt", "rozvaha.txt",
             {QStringLiteral("1 Krátkodobé pohledávky 1500 100 0 70 0"),
              QStringLiteral("2 Peněžní prostředky v pokladně 0 0 5400 4000 1"),
              QStringLiteral("3 AKTIVA CELKEM 0 0 6800 4050 1")}},
            {"shortened", "00200SS@PRVN@Rozvaha ve zkráceném rozsahu.txt", "rozvaha-zkracena.txt",
             {QStringLiteral("1 Krátkodobé pohledávky 1500 100 0 70 0"),
              QStringLiteral("3 AKTIVA CELKEM 0 0 6800 4050 1")}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            messages->Answer(IDNO);
            TPreparedRun run;
            TReportRec *report = prepare("Vykazy", c.File, run);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
            EXPECT_EQ(messages->Last().Text, QStringLiteral("Hodnoty výkazů vypočítat v tisících?"));
            EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), columns), c.Rows);
            ExpectGolden(QStringLiteral("tests/reports/providers/golden/") + QString::fromLatin1(c.Golden),
                         PrintedText(run).toUtf8());
        }
    });
}

// The profit and loss account lists the rows whose current or previous value is not zero beyond the
// tolerance, in row order.
TEST_F(StatementReports, TheProfitAndLossAccountListsItsRowsWithAValue)
{
    inCompany("P", [&] {
        prepareCompany();
        writeStatements();
        messages->Answer(IDNO);
        TPreparedRun run;
        TReportRec *report = prepare("Vykazy", "00300SS@PRVN@Výkaz zisku a ztráty v plném rozsahu.txt", run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
        EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")),
                         {QStringLiteral("Radek"), QStringLiteral("Hodnota"), QStringLiteral("MinulaHodnota")}),
                  (QStringList{QStringLiteral("1 1000 900"), QStringLiteral("2 350 200"),
                               QStringLiteral("4 0 0.0001"), QStringLiteral("5 650 700")}));
        ExpectGolden(QStringLiteral("tests/reports/providers/golden/vykaz-zisku-a-ztraty.txt"), PrintedText(run).toUtf8());
    });
}

// A computation that fails prints nothing: the user reads why, and no stale values of an earlier
// computation are shown as the statement of the period.
TEST_F(StatementReports, AFailedComputationPrintsNoStaleValues)
{
    inCompany("P", [&] {
        prepareCompany();
        writeStatements();
        dmS().dbS()->ExecSQL(QStringLiteral("UPDATE LALGORIT SET Vzorec = 'R3', Hodnota = 999 WHERE VykazId = 'RP5' AND Radek = 2"));
        messages->Answer(IDNO);
        TPreparedRun run;
        TReportRec *report = prepare("Vykazy", "00100SS@PRVN@Rozvaha v plném rozsahu.txt", run);
        ASSERT_NE(report, nullptr);
        report->EndPrepare();
        EXPECT_FALSE(run.Ok);
        ASSERT_FALSE(messages->Asked().empty());
        EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Výpočet nelze provést protože obsahuje nekonečnou smyčku")))
            << messages->Last().Text.toStdString();
    });
}

// A statement the company has no rows of is not shown: the user is told why and nothing is computed.
TEST_F(StatementReports, AStatementWithoutRowsIsRefusedWithTheReason)
{
    inCompany("P", [&] {
        prepareCompany();
        dmS().dbS()->ExecSQL(QStringLiteral("DELETE FROM LALGORIT"));
        TPreparedRun run;
        TReportRec *report = ShippedDefinition(RunningProgram(), QStringLiteral("Vykazy"),
                                               QStringLiteral("00500SS@PRVN@Přehled o peněžních tocích.txt"));
        ASSERT_NE(report, nullptr);
        report->BeginPrepare();
        run = report->Prepare({}, RunningProgram());
        report->EndPrepare();
        EXPECT_FALSE(run.Ok);
        ASSERT_FALSE(messages->Asked().empty());
        EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Nelze zobrazit sestavu Přehled o peněžních tocích.")))
            << messages->Last().Text.toStdString();
    });
}

} // namespace
