/*
 * Checks the report expression engine and its number masks by comparing printed results with
 * expected text. An expression is compiled from text with a resolver that maps field names to
 * dataset fields, then evaluated against a context that supplies the page numbers. Expressions
 * with aggregates also need one Accumulate call per record before Evaluate. Table rows drive the
 * single-expression and mask cases, while separate tests cover totals, nesting limits and the
 * global function library. Expected texts use a decimal comma, a no-break space between thousands
 * and Czech letters.
 */
#include "ReportTestSupport.h"

#include "platform/report/ReportFormat.h"
#include "platform/report/TReportExpression.h"
#include "platform/report/TReportFunctionLibrary.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
// Fixed page numbers, so rows that print PAGENUMBER and PAGECOUNT have a constant answer: 3 and 7.
struct Context : TReportExpressionContext
{
    int PageNumber() const override { return 3; }
    int PageCount() const override { return 7; }
};

struct ExpressionRow
{
    const char *name;
    const char *expression;
    const char *result; // as printed; "<error>" for the error result
};

// The dataset is built once for the suite and shared by its rows, so a row must not rely on where
// an earlier one left the cursor. The raw pointer owns the table: release() takes it from the
// smart pointer and TearDownTestSuite deletes it.
class Expressions : public ::testing::TestWithParam<ExpressionRow>
{
protected:
    static void SetUpTestSuite() { s_items = ReportTest::Items(3).release(); }
    static void TearDownTestSuite() { delete s_items; }
    static inline TMemTable *s_items = nullptr;
};

// Accepts a field with no dataset prefix or with dsAux in any letter case, and answers nullptr for
// other prefixes. The lambda keeps the bare pointer, so the dataset must outlive whatever still
// calls the resolver.
TFieldResolver resolverOf(TDataSet *ds)
{
    return [ds](const QString &dataSet, const QString &field) -> TField * {
        if (!dataSet.isEmpty() && dataSet.compare(QLatin1String("dsAux"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return ds->FindField(field);
    };
}
} // namespace

TEST_P(Expressions, Evaluate)
{
    s_items->First(); // Cislo 1, Skupina G01, Nazev "Položka 1", Castka 1, Datum 1.1.2024
    auto e = TReportExpression::Compile(QString::fromUtf8(GetParam().expression), resolverOf(s_items));
    const TReportValue v = e->Evaluate(Context());
    // An error has no text of its own to compare here, so it is mapped to the marker the table
    // rows use.
    EXPECT_EQ(v.isError() ? QStringLiteral("<error>") : v.toText(), QString::fromUtf8(GetParam().result));
}

// Some rows pin down a choice between plausible answers. INT(-7.5) + FRAC(2.25) is -7 + 0.25 =
// -6.75, so INT cuts towards zero; rounding down would give -7.75. COPY counts from 1, as the "d"
// of "deník" is character 8. LENGTH('kůň') is 3 because characters are counted, not the five UTF-8
// bytes. The sum 4000000000 does not fit a signed 32-bit integer and must not wrap. The names
// become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    ReportExpression, Expressions,
    ::testing::Values(
        ExpressionRow{"PageText", "'Strana '+PAGENUMBER", "Strana 3"},
        ExpressionRow{"PageOfPages", "'Strana ' + PAGENUMBER + ' z ' + PAGECOUNT", "Strana 3 z 7"},
        ExpressionRow{"Precedence", "2 + 3 * 4 - 10 / 4", "11,5"}, ExpressionRow{"Brackets", "(2 + 3) * -4", "-20"},
        ExpressionRow{"FieldArithmetic", "dsAux.Castka * 2.5 + Cislo", "3,5"},
        ExpressionRow{"QuotedApostrophe", "'Jan''s'", "Jan's"},
        ExpressionRow{"Comparison", "Castka >= 1 AND NOT (Nazev <> 'Položka 1')", "True"},
        ExpressionRow{"Or", "Cislo = 5 OR Skupina = 'G01'", "True"},
        ExpressionRow{"IfBoolean", "IF(Castka > 0, 'Ano', 'Ne')", "Ano"},
        ExpressionRow{"IfNeedsLogical", "IF(Castka, 'Ano', 'Ne')", "<error>"},
        ExpressionRow{"DateFieldIsText", "Datum", "01.01.2024"}, ExpressionRow{"Year", "YEAR(Datum) + 1", "2025"},
        ExpressionRow{"FormatDate", "FORMATDATETIME('d. m. yyyy', Datum)", "1. 1. 2024"},
        ExpressionRow{"FormatNumber", "FORMATNUMERIC('#,##0.00', 1234567.125)", "1\u00A0234\u00A0567,13"},
        ExpressionRow{"Upper", "UPPER(Nazev)", "POLOŽKA 1"},
        ExpressionRow{"Copy", "COPY('Účetní deník', 8, 5)", "deník"}, ExpressionRow{"Length", "LENGTH('kůň')", "3"},
        ExpressionRow{"Round", "ROUND(2.345, 2)", "2,35"},
        ExpressionRow{"IntAndFrac", "INT(-7.5) + FRAC(2.25)", "-6,75"},
        ExpressionRow{"CaseInsensitiveNames", "upper(nazev)", "POLOŽKA 1"},
        ExpressionRow{"TextTimesNumber", "'a' * 2", "<error>"}, ExpressionRow{"DivisionByZero", "1 / 0", "<error>"},
        ExpressionRow{"OneArgumentTooMany", "UPPER('a', 'b')", "<error>"},
        ExpressionRow{"WholeNumberOverflow", "2000000000 + 2000000000", "4000000000"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReportExpression, TotalsGatherUntilReset)
{
    auto items = ReportTest::Items(4);
    Context context;
    auto sum = TReportExpression::Compile(QStringLiteral("SUM(Castka)"), resolverOf(items.get()));
    auto stats = TReportExpression::Compile(
        QStringLiteral("COUNT + ' ' + AVG(Castka) + ' ' + MIN(Nazev) + ' ' + MAX(Castka)"), resolverOf(items.get()));
    ASSERT_TRUE(sum->HasAggregates());
    // Both expressions gather from the same pass over the records. The four amounts total 10,
    // which gives the average 2.5 and the maximum 4 expected below.
    for (items->First(); !items->Eof(); items->Next()) {
        sum->Accumulate(context);
        stats->Accumulate(context);
    }
    EXPECT_EQ(sum->Evaluate(context).toText(), QStringLiteral("10"));
    EXPECT_EQ(stats->Evaluate(context).toText(), QStringLiteral("4 2,5 Položka 1 4"));
    // Reset returns the sum to 0 rather than to an error or an empty text.
    sum->Reset();
    EXPECT_EQ(sum->Evaluate(context).toText(), QStringLiteral("0"));
}

namespace {
// An expression text made of count repeats of head, the middle, and count repeats of tail.
QString repeated(const char *head, int count, const char *middle, const char *tail = "")
{
    // The pieces are read as Latin-1, so pass only plain ASCII text here.
    return QString::fromLatin1(head).repeated(count) + QString::fromLatin1(middle) +
           QString::fromLatin1(tail).repeated(count);
}

struct DepthRow
{
    const char *name;
    QString expression;
    const char *result; // as printed, or empty when the expression is refused for its depth
};
} // namespace

// Templates are files a restore may bring back: however an expression is nested or chained, it is
// refused or evaluated, and the stack never runs out.
TEST(ReportExpression, NestingIsBoundedAndLongChainsEvaluate)
{
    // 100 brackets pass and 101 are refused, which fixes the exact bound. Chains of equal
    // operators add no nesting, so 50000 of them must still evaluate. The long difference is 100 -
    // 50000 = -49900 only when grouped from the left; grouped from the right, the ones would
    // cancel out and leave 100. The long OR has its only TRUE at the very end, so the last operand
    // has to count.
    const DepthRow rows[] = {
        {"HundredBrackets", repeated("(", 100, "1", ")"), "1"},
        {"BracketsBeyondTheBound", repeated("(", 101, "1", ")"), ""},
        {"FiveThousandBrackets", repeated("(", 5000, "1", ")"), ""},
        {"FiveThousandCalls", repeated("UPPER(", 5000, "'a'", ")"), ""},
        {"FiveThousandNots", repeated("NOT ", 5000, "TRUE"), ""},
        {"FiveThousandSigns", repeated("-", 5000, "1"), ""},
        {"LongSum", QStringLiteral("1") + QStringLiteral("+1").repeated(50000), "50001"},
        {"LongDifferenceKeepsItsOrder", QStringLiteral("100") + QStringLiteral("-1").repeated(50000), "-49900"},
        {"LongProduct", QStringLiteral("1") + QStringLiteral("*1").repeated(50000), "1"},
        {"LongOr", QStringLiteral("FALSE") + QStringLiteral(" OR FALSE").repeated(50000) + QStringLiteral(" OR TRUE"),
         "True"},
        {"LongAnd", QStringLiteral("TRUE") + QStringLiteral(" AND TRUE").repeated(50000), "True"},
    };
    // Brackets, calls, NOT and signs share this one message. It is compared whole, so a change to
    // the bound or the wording must be made here too.
    const QString refusal = QStringLiteral("příliš mnoho vnořených závorek, funkcí, operátorů NOT nebo znamének "
                                           "(nejvýše 100)");
    for (const DepthRow &row : rows) {
        SCOPED_TRACE(row.name);
        if (*row.result) {
            // No resolver is needed, since none of these expressions names a field.
            auto e = TReportExpression::Compile(row.expression, nullptr);
            EXPECT_EQ(e->Evaluate(Context()).toText(), QString::fromUtf8(row.result));
            continue;
        }
        try {
            TReportExpression::Compile(row.expression, nullptr);
            // Reached only if Compile did not throw. The failure is recorded without leaving the
            // loop, so the remaining rows still run.
            ADD_FAILURE() << "compiled";
        } catch (const EExpressionError &e) {
            EXPECT_EQ(e.Message(), refusal);
        }
    }
}

TEST(ReportExpression, FunctionLibraryKeepsTheFirstNameAndCutsLongTexts)
{
    TReportFunctionLibrary &library = TReportFunctionLibrary::Global();
    // Builds an entry whose factory makes a new function object per call. The result is captured
    // by value in both lambdas because they outlive this call.
    auto entry = [](const char *name, QString result) {
        return TReportFunctionEntry{
            QString::fromLatin1(name), QStringLiteral("Zkouska(<X>)|Zkouška"), QStringLiteral("Tovrel"),
            QStringLiteral("7S"), [result] {
                return std::make_unique<TLambdaFunction>([result](const std::vector<TReportValue> &a) {
                    return a.size() == 1 ? TReportValue::text(result) : TReportValue::error();
                });
            }};
    };
    // The order matters: the first registration has to succeed before the same name in capitals
    // can be refused as a duplicate. The name "sum" is refused as well, because SUM is already
    // taken.
    EXPECT_TRUE(library.RegisterFunction(entry("ZkouskaPrvni", QString(300, u'x'))));
    EXPECT_FALSE(library.RegisterFunction(entry("ZKOUSKAPRVNI", QStringLiteral("druhá"))));
    EXPECT_FALSE(library.RegisterFunction(entry("sum", QStringLiteral("vlastní"))));
    EXPECT_EQ(library.Find(QStringLiteral("zkouskaprvni"))->ArgumentTypes, QStringLiteral("7S"));

    auto e = TReportExpression::Compile(QStringLiteral("ZkouskaPrvni('a')"), nullptr);
    const TReportValue v = e->Evaluate(Context());
    // The function returns 300 characters and 255 arrive, so the cut happens outside the function
    // itself.
    EXPECT_EQ(v.Text, QString(255, u'x'));
    auto tooMany = TReportExpression::Compile(QStringLiteral("zkouskaPRVNI('a', 'b')"), nullptr);
    EXPECT_TRUE(tooMany->Evaluate(Context()).isError());
}

namespace {
struct MaskRow
{
    const char *name;
    double value;
    const char *mask;
    const char *text;
};

class NumberMasks : public ::testing::TestWithParam<MaskRow>
{};
} // namespace

TEST_P(NumberMasks, Format)
{
    EXPECT_EQ(ReportFormat::FormatNumber(GetParam().value, QString::fromUtf8(GetParam().mask)),
              QString::fromUtf8(GetParam().text));
}

// Semicolons split a mask into positive, negative and zero sections. With "0.00;(0.00);nula", -5
// prints as "(5,00)", the brackets replacing the minus sign. 0.125 is exact in binary, so it is a
// true tie, and "0,13" shows it going away from zero where rounding to even would give 0,12.
// -0.001 rounds to zero at two decimals and must then lose its minus sign.
INSTANTIATE_TEST_SUITE_P(ReportFormat, NumberMasks,
                         ::testing::Values(MaskRow{"Grouped", 1234.5, "#,##0.00", "1\u00A0234,50"},
                                           MaskRow{"Negative", -1234.5, "#,##0.00", "-1\u00A0234,50"},
                                           MaskRow{"HalfAwayFromZero", 0.125, "0.00", "0,13"},
                                           MaskRow{"OptionalDecimals", 2.5, "0.##", "2,5"},
                                           MaskRow{"NoGrouping", 1234567, "0", "1234567"},
                                           MaskRow{"Literal", 12, "0.00 Kč", "12,00 Kč"},
                                           MaskRow{"Sections", -5, "0.00;(0.00);nula", "(5,00)"},
                                           MaskRow{"ZeroSection", 0, "0.00;(0.00);nula", "nula"},
                                           MaskRow{"NegativeZeroShownAsZero", -0.001, "0.00", "0,00"},
                                           MaskRow{"EmptyIntegerPart", 0.5, "#.00", ",50"}),
                         [](const auto &info) { return std::string(info.param.name); });
