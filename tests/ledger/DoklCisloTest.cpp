/*
 * Checks how document numbers are ordered, how the highest one of a list is picked and how a
 * designation is split into a series and a number. The functions get plain strings and lists, so
 * no company or table is opened here. The rows run in loops under SCOPED_TRACE, so a failure names
 * the row it came from.
 */
#include "ledger/DoklCislo.h"

#include <gtest/gtest.h>

namespace {

struct CompareRow
{
    const char *name;
    QString a, b;
    int expected;
};

// Digits compare by value first: "0010" is 10 and so lower than "999", though it is the longer
// text. On equal value the text decides: "0010" against "10" gives -1 because '0' sorts before
// '1'. With a letter inside there is no value to compare, so "A10" comes before "A9".
TEST(DoklCislo, ComparesDigitsByValueThenByText)
{
    const CompareRow rows[] = {
        {"nine before ten", QStringLiteral("9"), QStringLiteral("10"), -1},
        {"leading zeros ignored", QStringLiteral("0010"), QStringLiteral("999"), -1},
        {"equal value, text decides", QStringLiteral("0010"), QStringLiteral("10"), -1},
        {"same text", QStringLiteral("0005"), QStringLiteral("0005"), 0},
        {"wider number", QStringLiteral("10000"), QStringLiteral("9999"), 1},
        {"letters compare as text", QStringLiteral("A10"), QStringLiteral("A9"), -1},
        {"empty first", QString(), QStringLiteral("1"), -1},
    };
    for (const CompareRow &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CompareDoklCislo(row.a, row.b), row.expected);
        // The swapped call must give the opposite sign. Both checks demand exactly -1, 0 or 1, so
        // a result of another size fails even with the right sign.
        EXPECT_EQ(CompareDoklCislo(row.b, row.a), -row.expected);
    }
}

TEST(DoklCislo, HighestNumberOfAList)
{
    EXPECT_EQ(MaxDoklCislo({QStringLiteral("0009"), QStringLiteral("10"), QStringLiteral("0002")}),
              QStringLiteral("10"));
    EXPECT_EQ(MaxDoklCislo({QStringLiteral("999"), QStringLiteral("0010")}), QStringLiteral("999"));
    // An empty list gives an empty string, not a number such as "0".
    EXPECT_EQ(MaxDoklCislo({}), QString());
}

struct SplitRow
{
    const char *name;
    QStringList series;
    QString doklad;
    bool found;
    QString rada, cislo;
};

TEST(DoklCislo, SplitsByTheLongestCaseSensitivePrefix)
{
    // "PF0007" begins with both P and PF, and the longer one must win whatever its place in the
    // list. The rest need not be digits: with P as the one series, "PF0001" splits into P and
    // "F0001".
    const QStringList ppf{QStringLiteral("P"), QStringLiteral("PF"), QStringLiteral("PFX")};
    const SplitRow rows[] = {
        {"longer series wins", ppf, QStringLiteral("PF0007"), true, QStringLiteral("PF"), QStringLiteral("0007")},
        {"longest of three", ppf, QStringLiteral("PFX12"), true, QStringLiteral("PFX"), QStringLiteral("12")},
        {"short series", ppf, QStringLiteral("P0007"), true, QStringLiteral("P"), QStringLiteral("0007")},
        {"only P", {QStringLiteral("P")}, QStringLiteral("PF0001"), true, QStringLiteral("P"), QStringLiteral("F0001")},
        {"case matters", ppf, QStringLiteral("p0001"), false, QString(), QString()},
        {"designation equal to a series", ppf, QStringLiteral("PF"), true, QStringLiteral("PF"), QString()},
        {"empty designation", ppf, QString(), true, QString(), QString()},
        {"no series", {}, QStringLiteral("P1"), false, QString(), QString()},
    };
    for (const SplitRow &row : rows) {
        SCOPED_TRACE(row.name);
        // The outputs start with text no row expects, so the rows with empty results prove that
        // both are cleared, also when no series is found.
        QString rada = QStringLiteral("x"), cislo = QStringLiteral("y");
        EXPECT_EQ(SplitDokladBySeries(row.doklad, row.series, rada, cislo), row.found);
        EXPECT_EQ(rada, row.rada);
        EXPECT_EQ(cislo, row.cislo);
    }
}

} // namespace
