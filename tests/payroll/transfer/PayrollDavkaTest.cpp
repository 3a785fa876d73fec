/*
 * Checks two text builders and the lookup of a series' payment direction. The builders work on
 * plain values and need no books, while the lookup reads the payroll's parameters and so runs
 * inside a company whose books are set up first.
 */
#include "PayrollBooksFixture.h"

#include "payroll/DataModM.h"
#include "payroll/transfer/PayrollDavka.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

TEST(PayrollDavkaTexts, ThePairingSymbolAndTheSuffixOfAPeriod)
{
    // The month is padded to two digits and put before the year, so 5 gives 05 and 12 stays as it
    // is.
    EXPECT_EQ(FormatParZnakMzdy(2006, 5), QStringLiteral("052006"));
    EXPECT_EQ(FormatParZnakMzdy(2006, 12), QStringLiteral("122006"));
    EXPECT_EQ(AppendLowerSuffix(QStringLiteral("Mzda na účet"), QStringLiteral("5.2006")),
              QStringLiteral("Mzda na účet (5.2006)"));
    // The whole suffix is lowered, not just its first letter: MZDY becomes mzdy.
    EXPECT_EQ(AppendLowerSuffix(QStringLiteral("Exekuce"), QStringLiteral("Srážka ze MZDY")),
              QStringLiteral("Exekuce (srážka ze mzdy)"));
    // An empty suffix adds no brackets.
    EXPECT_EQ(AppendLowerSuffix(QStringLiteral("Exekuce"), QString()), QStringLiteral("Exekuce"));
}

using PayrollDavkaSeries = PayrollBooks;

// The payroll's series of receivables gives "P", of payables "V", another none; blanks do not count, and the
// receivables win where both are one series.
TEST_F(PayrollDavkaSeries, TheDirectionOfASeriesIsThePayrollsOwn)
{
    inCompany("P", [&] {
        setUpBooks(dmM());
        EXPECT_EQ(GetSmerPlatbyOfRada(dmM(), QStringLiteral("MZP  ")), QStringLiteral("P"));
        EXPECT_EQ(GetSmerPlatbyOfRada(dmM(), QStringLiteral("MZZ")), QStringLiteral("V"));
        EXPECT_EQ(GetSmerPlatbyOfRada(dmM(), QStringLiteral("MZU")), QString());
        EXPECT_EQ(GetSmerPlatbyOfRada(dmM(), QString()), QString());
        dmM().dbS()->ExecSQL(QStringLiteral("UPDATE MPARZPR SET DoklRadaZ = 'MZP'"));
        // The SQL changes the row behind the open table, so the table is read again before the
        // lookup.
        dmM().taMParZpr->Refresh();
        EXPECT_EQ(GetSmerPlatbyOfRada(dmM(), QStringLiteral("MZP")), QStringLiteral("P"));
    });
}
