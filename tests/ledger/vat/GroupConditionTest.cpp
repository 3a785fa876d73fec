/*
 * Feeds the parser of stored group conditions two tables of cases: accepted ones must give the
 * exact SQL text with their literals moved into numbered parameters, and those outside the grammar
 * must throw. Each case becomes one parameterized test that calls ParseGroupCondition directly, so
 * no company or database is opened and the cases share no state.
 */
#include "ledger/vat/GroupCondition.h"

#include <gtest/gtest.h>

// A stored condition and the SQL it becomes, its values bound.
struct ConditionCase
{
    // Becomes the end of the test's name, so it must be unique in its list and hold only letters,
    // digits or underscores.
    const char *name;
    const char *condition;
    const char *sql;
    // One value for each :pN of sql in the same order; a default written inside COALESCE takes a
    // number as well.
    QVariantList params;
};

class GroupConditionSql : public testing::TestWithParam<ConditionCase>
{};

TEST_P(GroupConditionSql, Parsed)
{
    const TSqlText sql = ParseGroupCondition(QString::fromUtf8(GetParam().condition));
    // The text is compared literally, so spacing and the doubled parentheses after NOT count.
    EXPECT_EQ(sql.Sql, QString::fromUtf8(GetParam().sql));
    EXPECT_EQ(sql.Params, GetParam().params);
}

// Text columns are wrapped so that NULL compares as blank and booleans so that NULL compares as 0,
// while numbers and dates stay bare. A literal on the left turns the comparison round: 0 < Zaklad
// becomes Zaklad > :p1 with 0.0. The slashed date is month first, so 03/01/2005 binds 1 March.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupConditionSql,
    testing::Values(
        ConditionCase{"Empty", "  ", "", {}},
        ConditionCase{"TextEquals", "RadekZaklad = '210'", "COALESCE(RadekZaklad, '') = :p1", {"210"}},
        ConditionCase{"DoubleQuotedText", "Plneni=\"U\"", "COALESCE(Plneni, '') = :p1", {"U"}},
        ConditionCase{
            "ListOfLines", "RadekZaklad IN ('1', '2')", "COALESCE(RadekZaklad, '') IN (:p1, :p2)", {"1", "2"}},
        ConditionCase{"BlankByDefault", "COALESCE(RadekZaklad, '') = ''", "COALESCE(RadekZaklad, :p1) = :p2", {"", ""}},
        ConditionCase{"AndOrNot",
                      "Plneni = 'U' AND NOT (Sazba = '0' or EU)",
                      "COALESCE(Plneni, '') = :p1 AND NOT ((COALESCE(Sazba, '') = :p2 OR COALESCE(EU, 0) <> 0))",
                      {"U", "0"}},
        ConditionCase{"BooleanCompared", "Kraceni = TRUE", "COALESCE(Kraceni, 0) = :p1", {1}},
        ConditionCase{"NumberTurnedRound", "0 < Zaklad", "Zaklad > :p1", {0.0}},
        ConditionCase{"DateOfTheOldForm", "DatumDPH >= '03/01/2005'", "DatumDPH >= :p1", {QDate(2005, 3, 1)}},
        ConditionCase{"BlankTextIsNull", "FirmaDIC IS NULL", "COALESCE(FirmaDIC, '') = ''", {}},
        ConditionCase{"LikeAndBetween",
                      "FirmaDIC LIKE 'DE%' AND SazbaDPH BETWEEN 10 AND 15",
                      "COALESCE(FirmaDIC, '') LIKE :p1 AND SazbaDPH BETWEEN :p2 AND :p3",
                      {"DE%", 10.0, 15.0}},
        ConditionCase{"AliasedColumn", "t1.Agenda <> 'PF'", "COALESCE(Agenda, '') <> :p1", {"PF"}},
        // a quote inside the text stays inside the value
        ConditionCase{"QuoteInsideText", "Text = 'a'' OR ''1''=''1'", "COALESCE(Text, '') = :p1", {"a' OR '1'='1"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Conditions outside what a group may say.
struct RefusedCase
{
    const char *name;
    const char *condition;
};

class GroupConditionRefused : public testing::TestWithParam<RefusedCase>
{};

TEST_P(GroupConditionRefused, Throws)
{
    // Another exception type fails the case too; callers can rely on EGroupCondition alone.
    EXPECT_THROW(ParseGroupCondition(QString::fromUtf8(GetParam().condition)), EGroupCondition);
}

// EU may stand alone in the accepted cases because it is boolean; the text column Plneni alone is
// no condition and is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupConditionRefused,
    testing::Values(RefusedCase{"SecondStatement", "Plneni = 'U'; DELETE FROM LSDPH"},
                    RefusedCase{"Subquery", "RadekZaklad IN (SELECT RadekZaklad FROM LSDPH)"},
                    RefusedCase{"ColumnOfAnotherTable", "Heslo = 'x'"}, RefusedCase{"Comment", "Plneni = 'U' -- a"},
                    RefusedCase{"UnendedText", "Plneni = 'U"}, RefusedCase{"FunctionCall", "UPPER(Plneni) = 'U'"},
                    RefusedCase{"TextForANumber", "Zaklad > 'abc'"}, RefusedCase{"NoComparison", "Plneni"},
                    RefusedCase{"TwoLiterals", "1 = 1"}, RefusedCase{"MissingParenthesis", "(Plneni = 'U'"}),
    [](const auto &info) { return std::string(info.param.name); });
