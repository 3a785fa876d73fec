/*
 * Checks how a payout amount breaks into banknotes and coins, which lists of denominations are
 * refused, and what a new company's own list holds. The first two tests call plain functions with
 * literal input; the last opens a company and reads its table. They share one list of
 * denominations, so the table is compared with the very values the breakdown is checked against.
 */
#include "tests/support/PayrollProgram.h"

#include "payroll/DataModM.h"
#include "reports/providers/payroll/PayoutDenominations.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"

namespace {

// Runs from the highest down; the counts expected below stand at the same positions, and the query
// on the company's table sorts the same way.
const std::vector<double> kKorunovaPlatidla = {5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2, 1};

struct BreakdownCase
{
    const char *name;
    double castka;
    std::vector<int> kusy; // from 5000 down to 1
};

// Counts take the sign of the amount: -750 is -500, -200 and -50, so positions 3, 4 and 6 hold -1.
// Halers do not reach the pieces: 1500.40 gives 1000 and 500, and 2.5 goes to the even 2, not to
// 3.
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
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RozpisPlatidel(c.castka, kKorunovaPlatidla), c.kusy);
    }
}

// A list the breakdown cannot use is refused with its reason; a list of whole crowns is not.
TEST(PayoutDenominations, RefuseAListTheyCannotUse)
{
    // An absent reason becomes an empty text, so a list wrongly accepted fails the comparison
    // instead of reading an empty optional.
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
        q.SetSQL(QStringLiteral("SELECT Castka, Poznamka FROM %1 ORDER BY Castka DESC").arg(GetSqlTableName(*dm.taPlatidl)));
        q.Open();
        std::vector<double> castky;
        QStringList druhy;
        for (q.First(); !q.Eof(); q.Next()) {
            castky.push_back(q.FieldByName(QStringLiteral("Castka"))->AsFloat());
            druhy << q.FieldByName(QStringLiteral("Poznamka"))->AsString();
        }
        EXPECT_EQ(castky, kKorunovaPlatidla);
        // Six and six account for the twelve rows compared above, so no row may carry another kind
        // or none.
        EXPECT_EQ(druhy.count(QStringLiteral("bankovka")), 6);
        EXPECT_EQ(druhy.count(QStringLiteral("mince")), 6);
        EXPECT_FALSE(ChybaSeznamuPlatidel(castky).has_value());
    });
}

} // namespace
