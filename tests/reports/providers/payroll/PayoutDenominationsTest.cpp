/*
 * Checks how cash amounts are split into banknotes and coins, first through the plain functions
 * and then through the printed payroll reports. One list of denominations, ordered from highest to
 * lowest, is the shared yardstick: piece counts, the default table of a new company and the
 * figures on a report line are matched with it by position. The report tests put rows into the
 * company's tables, prepare a report, read its text and then end the preparation. Refused lists
 * are recognised by the message that was shown.
 */
#include "tests/support/PayrollProgram.h"

#include "payroll/DataModM.h"
#include "reports/providers/payroll/PayoutDenominations.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ReportProviders.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/ScriptedMessages.h"

namespace {

// The order matters: the counts in BreakdownCase::kusy and the twelve figures on a printed line
// follow it by index, so moving one entry would shift the meaning of the expected rows.
const std::vector<double> kKorunovaPlatidla = {5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2, 1};

struct BreakdownCase
{
    const char *name;
    double castka;
    std::vector<int> kusy; // from 5000 down to 1
};

// The counts times the denominations give the whole crowns of the amount: 3788 = 2000 + 1000 + 500
// + 200 + 50 + 20 + 10 + 5 + 2 + 1, with no 5000 and no 100. For 2.5 a single two-crown piece is
// expected; rounding up to 3 would add a one-crown piece. A negative amount gives negative counts:
// -750 is -500, -200 and -50.
const BreakdownCase breakdownCases[] = {
    {"EveryKindOnce", 3788, {0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1}},
    {"HalersAreLeftOver", 1500.40, {0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"HalfACrownRoundsToEven", 2.5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
    {"SeveralOfTheHighest", 12000, {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"NegativeAdvance", -750, {0, 0, 0, -1, -1, 0, -1, 0, 0, 0, 0, 0}},
    {"Nothing", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

TEST(PayoutDenominations, BreakAnAmountIntoPieces)
{
    for (const BreakdownCase &c : breakdownCases) {
        // The case name goes into the failure message, because the expectation below does not stop
        // the loop and would otherwise not tell which amount failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RozpisPlatidel(c.castka, kKorunovaPlatidla), c.kusy);
    }
}

// A list the breakdown cannot use is refused with its reason; a list of whole crowns is not.
TEST(PayoutDenominations, RefuseAListTheyCannotUse)
{
    // The function returns an optional reason. An absent one becomes an empty string here, so a
    // list accepted by mistake fails the comparison instead of reading an empty optional.
    EXPECT_EQ(ChybaSeznamuPlatidel({}).value_or(QString()),
              QStringLiteral("Seznam platidel je prázdný, rozpis platidel nelze připravit."));
    EXPECT_EQ(ChybaSeznamuPlatidel({100, 1, 0.5}).value_or(QString()),
              QStringLiteral("Seznam platidel obsahuje platidlo menší než 1 Kč"));
    EXPECT_FALSE(ChybaSeznamuPlatidel(kKorunovaPlatidla).has_value());
    EXPECT_EQ(PlatidloSloupec(5000), QStringLiteral("p5000"));
}

using NewCompanyDenominations = PayrollProgram;

// A new company pays out in the Czech banknotes and coins in circulation.
TEST_F(NewCompanyDenominations, AreTheCzechBanknotesAndCoins)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        TQuery q(dm.dbS());
        // The descending order is needed because the result is compared with kKorunovaPlatidla as
        // a sequence, not as a set.
        q.SetSQL(QStringLiteral("SELECT Castka, Poznamka FROM %1 ORDER BY Castka DESC").arg(GetSqlTableName(*dm.taPlatidl)));
        q.Open();
        std::vector<double> castky;
        QStringList druhy;
        for (q.First(); !q.Eof(); q.Next()) {
            castky.push_back(q.FieldByName(QStringLiteral("Castka"))->AsFloat());
            druhy << q.FieldByName(QStringLiteral("Poznamka"))->AsString();
        }
        // Comparing doubles exactly is fine here, as whole numbers of this size are represented
        // without error.
        EXPECT_EQ(castky, kKorunovaPlatidla);
        // Six and six make up the twelve denominations, so no row is left for a third kind.
        EXPECT_EQ(druhy.count(QStringLiteral("bankovka")), 6);
        EXPECT_EQ(druhy.count(QStringLiteral("mince")), 6);
        EXPECT_FALSE(ChybaSeznamuPlatidel(castky).has_value());
    });
}

// Three wages of March: one paid in cash in part, one wholly to the account, one wholly in cash. The
// breakdown lists the two with cash, with the pieces of each denomination and their totals.
TEST_F(NewCompanyDenominations, CashPartOfTheWagesOfMarch)
{
    RegisterReportTypes();
    inCompany("P", [&] {
        TdmM &dm = dmM();
        // The cash part is Dobirka less NaUcet: 15788 - 12000 = 3788 for NOV, 14000 - 14000 = 0
        // for SVO and 9250.40 - 0 for DVO.
        const struct
        {
            int Klic;
            const char *Prac, *Prijmeni, *Jmeno;
            double Dobirka, NaUcet;
        } wages[] = {
            {701, "NOV", "Nováková", "Jana", 15788, 12000},
            {702, "SVO", "Svoboda", "Petr", 14000, 14000},
            {703, "DVO", "Dvořák", "Karel", 9250.40, 0},
        };
        for (const auto &w : wages)
            insert(dm, *dm.taMzdy, QStringLiteral("Klic, Prac, Prijmeni, KrestniJmeno, Rok, Mesic, MzOb, Dobirka, NaUcet"),
                   {w.Klic, QString::fromUtf8(w.Prac), QString::fromUtf8(w.Prijmeni), QString::fromUtf8(w.Jmeno), 2006, 3,
                    QDate(2006, 3, 1), w.Dobirka, w.NaUcet});
        dm.taMzdy->Refresh();
        TPreparedRun run;
        TReportRec *report = PrepareForPeriod(QStringLiteral("Mzdy/MesMzdy/Vyplaty"),
                                              QStringLiteral("00100SS@Rozpis platidel výplat.txt"), run,
                                              QDate(2006, 3, 1), QDate(2006, 3, 31));
        // A failed ASSERT returns from the lambda, not from the test function; here it keeps the
        // lines below from using a null report.
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(run.Ok);
        const QString text = PrintedText(run);
        report->EndPrepare();
        const QStringList lines = SimplifiedLines(text);
        // 9250 is 5000 + 2 × 2000 + 200 + 50. The remaining 0.40 stays in the printed amount but
        // yields no piece.
        EXPECT_TRUE(lines.contains(QStringLiteral("3.2006 Dvořák Karel (DVO) 9250,4 1 2 0 0 1 0 1 0 0 0 0 0"))) << text.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("3.2006 Nováková Jana (NOV) 3788 0 1 1 1 1 0 1 1 1 1 1 1"))) << text.toStdString();
        // The totals add up the two rows column by column, so there are 1 × 5000 and 2 + 1 = 3 ×
        // 2000. Breaking down the sum of 13038 afresh would give 2 × 5000 and 1 × 2000 instead,
        // which would not pay out the two wages.
        EXPECT_TRUE(lines.contains(QStringLiteral("Záznamů: 2 13038,4 1 3 1 1 2 0 2 1 1 1 1 1"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Svoboda"))) << "a wage paid wholly to the account";
    });
}

// A denomination below a crown would be divided by as 0: the breakdown is refused with the reason, and
// nothing is printed; so is a list without denominations.
TEST_F(NewCompanyDenominations, UnusableDenominationsPrintNothing)
{
    RegisterReportTypes();
    inCompany("P", [&] {
        TdmM &dm = dmM();
        const QString platidla = GetSqlTableName(*dm.taPlatidl);
        // The half crown comes first, added to the company's default list. The DELETE of the
        // second pass then removes it with the rest, so nothing has to be put back between the
        // passes.
        for (const bool empty : {false, true}) {
            SCOPED_TRACE(empty ? "empty" : "half a crown");
            dm.dbS()->ExecSQL(empty ? QStringLiteral("DELETE FROM %1").arg(platidla)
                                    : QStringLiteral("INSERT INTO %1 (Castka, Poznamka) VALUES (0.5, 'mince')").arg(platidla));
            TPreparedRun run;
            TReportRec *report = PrepareForPeriod(QStringLiteral("Mzdy/MesMzdy/Vyplaty"),
                                                  QStringLiteral("00100SS@Rozpis platidel výplat.txt"), run,
                                                  QDate(2006, 3, 1), QDate(2006, 3, 31));
            ASSERT_NE(report, nullptr);
            // A refusal still returns a report object; the refusal shows in run.Ok, and the
            // preparation is ended just as after a successful one.
            EXPECT_FALSE(run.Ok);
            report->EndPrepare();
            ASSERT_FALSE(messages->Asked().empty());
            // The first pass leaves its message behind, so it is the text of the latest message
            // that tells the two refusals apart.
            EXPECT_EQ(messages->Last().Text, empty ? QStringLiteral("Seznam platidel je prázdný, rozpis platidel nelze připravit.")
                                                   : QStringLiteral("Seznam platidel obsahuje platidlo menší než 1 Kč"));
        }
    });
}

// The usual advances of the cards: a card without one is not listed.
TEST_F(NewCompanyDenominations, UsualAdvancesOfTheCards)
{
    RegisterReportTypes();
    inCompany("P", [&] {
        TdmM &dm = dmM();
        insert(dm, *dm.taZamest, QStringLiteral("Prac, Prijmeni, KrestniJmeno, Zaloha"),
               {QStringLiteral("NOV"), QStringLiteral("Nováková"), QStringLiteral("Jana"), 3000.0});
        insert(dm, *dm.taZamest, QStringLiteral("Prac, Prijmeni, KrestniJmeno, Zaloha"),
               {QStringLiteral("SVO"), QStringLiteral("Svoboda"), QStringLiteral("Petr"), 0.0});
        dm.taZamest->Refresh();
        TPreparedRun run;
        // Null dates are passed because the advance is read from the employee's card and does not
        // depend on a period.
        TReportRec *report = PrepareForPeriod(QStringLiteral("Mzdy/Personalistika/Zalohy"),
                                              QStringLiteral("00100SS@Rozpis platidel záloh.txt"), run, QDate(), QDate());
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(run.Ok);
        const QString text = PrintedText(run);
        report->EndPrepare();
        const QStringList lines = SimplifiedLines(text);
        // 3000 is paid as 2000 + 1000; the other ten columns print 0 rather than staying blank.
        EXPECT_TRUE(lines.contains(QStringLiteral("Nováková Jana (NOV) 3000 0 1 1 0 0 0 0 0 0 0 0 0"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Svoboda"))) << text.toStdString();
    });
}

} // namespace
