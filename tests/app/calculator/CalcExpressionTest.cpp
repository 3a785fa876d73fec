#include "app/calculator/CalcExpression.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct ExprRow
{
    const char *name;
    const char *text;
    bool ok;
    double value;
    const char *error; // the start of the error text
};

void PrintTo(const ExprRow &row, std::ostream *os)
{
    *os << row.name;
}

class Expressions : public testing::TestWithParam<ExprRow>
{};

TEST_P(Expressions, EvaluateOrSayWhy)
{
    const ExprRow &row = GetParam();
    const TCalcResult result = EvaluateExpression(QString::fromUtf8(row.text));
    EXPECT_EQ(result.Ok, row.ok);
    if (row.ok) {
        EXPECT_DOUBLE_EQ(result.Value, row.value);
        EXPECT_TRUE(result.Error.isEmpty());
    } else {
        EXPECT_TRUE(result.Error.startsWith(QString::fromUtf8(row.error))) << result.Error.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calculator, Expressions,
    testing::Values(
        ExprRow{"DivisionBeforeAddition", "1000+800/2", true, 1400, ""},
        ExprRow{"CzechDecimalComma", "1,5*2", true, 3, ""}, ExprRow{"DecimalPoint", "1.25+0.5", true, 1.75, ""},
        ExprRow{"ParenthesesFirst", "(1000+800)/2", true, 900, ""},
        ExprRow{"NestedParentheses", "2*(3+(4-1)*2)", true, 18, ""},
        ExprRow{"LeftToRightSubtraction", "10-4-3", true, 3, ""},
        ExprRow{"LeftToRightDivision", "100/10/5", true, 2, ""}, ExprRow{"UnaryMinus", "-5+2", true, -3, ""},
        ExprRow{"MinusBeforeParenthesis", "-(2+3)*2", true, -10, ""}, ExprRow{"Spaces", " 12 * 3 ", true, 36, ""},
        ExprRow{"PlainNumber", "1210", true, 1210, ""}, ExprRow{"LeadingComma", ",5*4", true, 2, ""},
        ExprRow{"DivisionByZero", "5/0", false, 0, "Dělení nulou."},
        ExprRow{"DivisionByZeroExpression", "5/(2-2)", false, 0, "Dělení nulou."},
        ExprRow{"MissingRightParenthesis", "(1+2", false, 0, "Chybí pravá závorka."},
        ExprRow{"StrayRightParenthesis", "1+2)", false, 0, "Neočekávaný znak \")\" na pozici 4."},
        ExprRow{"TrailingOperator", "1+", false, 0, "Výraz je neúplný."},
        ExprRow{"Letters", "12a", false, 0, "Neočekávaný znak \"a\" na pozici 3."},
        ExprRow{"TwoCommasInANumber", "1,2,3", false, 0, "Neočekávaný znak \".\" na pozici 4."},
        ExprRow{"Empty", "", false, 0, "Výraz je prázdný."},
        ExprRow{"OnlySpaces", "   ", false, 0, "Výraz je prázdný."}),
    [](const testing::TestParamInfo<ExprRow> &info) { return std::string(info.param.name); });

TEST(CalcValueText, ShownWithTheCzechCommaAndReadBack)
{
    EXPECT_EQ(FormatCalcValue(1.5), QStringLiteral("1,5"));
    EXPECT_EQ(FormatCalcValue(1400), QStringLiteral("1400"));
    EXPECT_DOUBLE_EQ(CalcLineValue(QStringLiteral("1,5")), 1.5);
    EXPECT_DOUBLE_EQ(CalcLineValue(QStringLiteral("1+2")), 0);
}

} // namespace
