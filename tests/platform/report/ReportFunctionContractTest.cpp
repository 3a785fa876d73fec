/*
 * Registers small program functions with the report function library and evaluates expression
 * texts that call them, to pin down name matching, argument checks, the length of a text result
 * and what an exception turns into. The library is one global object shared by the tests, so they
 * rely on a repeated registration changing nothing. A separate table checks the day-count
 * conversion of ReportArgs in both directions.
 */
#include "platform/report/ReportFormat.h"
#include "platform/report/ReportFunctionRegistration.h"
#include "platform/report/TReportExpression.h"

#include <gtest/gtest.h>

namespace {
struct ContractContext : TReportExpressionContext
{
    int PageNumber() const override { return 1; }
    int PageCount() const override { return 1; }
};

// A function of one float argument that answers with a text of the asked length.
class TQREvZkLongTextFunction : public TQREvElementFunction
{
public:
    TReportValue Calculate(const std::vector<TReportValue> &a) override
    {
        // Repeats the check of count and type itself, because a[0] may be read only when exactly
        // one float came. 3.0 then gives "xxx".
        if (a.size() != 1 || !ReportArgs::IsFloat(a[0]))
            return TReportValue::error();
        return TReportValue::text(QString(int(a[0].Float), u'x'));
    }
};

class TQREvZkSecondFunction : public TQREvElementFunction
{
public:
    // The text differs from any result of the long-text function, so "druhá" in a result would
    // mean that this class had taken over the name.
    TReportValue Calculate(const std::vector<TReportValue> &) override { return TReportValue::text(QStringLiteral("druhá")); }
};

class TQREvZkThrowsFunction : public TQREvElementFunction
{
public:
    TReportValue Calculate(const std::vector<TReportValue> &) override { throw std::runtime_error("lookup failed"); }
};

// Puts "<chyba>" in front of an error's own text. Rows that expect exactly "<chyba>" therefore
// also demand an error without text, so "lookup failed" must not come through.
QString printed(const TReportValue &v)
{
    return v.isError() ? QStringLiteral("<chyba>") + v.Text : v.toText();
}

// The order matters: the first two names differ only in case, and the tests expect the first one
// to win. May be called repeatedly, since later calls meet names already taken.
void registerContractFunctions()
{
    RegisterReportFunction<TQREvZkLongTextFunction>(QStringLiteral("ZkLongText"), QStringLiteral("ZkLongText(<N>)|Zkouška"),
                                                    QStringLiteral("7N"));
    RegisterReportFunction<TQREvZkSecondFunction>(QStringLiteral("ZKLONGTEXT"), QStringLiteral("ZKLONGTEXT|Druhá"),
                                                  QStringLiteral("7"));
    RegisterReportFunction<TQREvZkThrowsFunction>(QStringLiteral("ZkThrows"), QStringLiteral("ZkThrows|Zkouška"),
                                                  QStringLiteral("7"));
}

struct ContractRow
{
    const char *name;
    const char *expression;
    QString expected;
};

// ZkLongText(300.0) makes 300 characters, but LENGTH sees 255, so the cut happens before the
// result reaches the outer function.
const ContractRow contractRows[] = {
    {"NameWithoutRegardToCase", "zklongtext(3.0)", QStringLiteral("xxx")},
    {"SecondRegistrationKeepsTheFirstClass", "ZKLONGTEXT(2.0)", QStringLiteral("xx")},
    {"TextResultCutTo255", "LENGTH(ZkLongText(300.0))", QStringLiteral("255")},
    {"OneArgumentTooMany", "ZkLongText(3.0, 1.0)", QStringLiteral("<chyba>")},
    {"NoArgumentWhereOneIsAsked", "ZkLongText", QStringLiteral("<chyba>")},
    {"WholeNumberIsNotAFloat", "ZkLongText(3)", QStringLiteral("<chyba>")},
    {"TextIsNotANumber", "ZkLongText('3')", QStringLiteral("<chyba>")},
    {"ExceptionGivesTheErrorResult", "ZkThrows", QStringLiteral("<chyba>")},
};

class ReportFunctionContract : public ::testing::TestWithParam<ContractRow>
{
protected:
    // Runs once before the first row, since the registrations outlive the single test.
    static void SetUpTestSuite() { registerContractFunctions(); }
};

TEST_P(ReportFunctionContract, Evaluates)
{
    const ContractRow &row = GetParam();
    auto e = TReportExpression::Compile(QString::fromUtf8(row.expression), nullptr);
    EXPECT_EQ(printed(e->Evaluate(ContractContext())), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, ReportFunctionContract, ::testing::ValuesIn(contractRows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ReportFunctionRegistration, DesignersPrintDateShadowsTheProgramsAndTheFirstEntryStays)
{
    // The refused class would print "druhá", so the comparison with today's date below shows which
    // function really answers.
    EXPECT_FALSE(RegisterReportFunction<TQREvZkSecondFunction>(QStringLiteral("PrintDate"),
                                                               QStringLiteral("PrintDate|Program"), QStringLiteral("7")));
    const TReportFunctionEntry *printDate = TReportFunctionLibrary::Global().Find(QStringLiteral("PrintDate"));
    ASSERT_NE(printDate, nullptr);
    EXPECT_EQ(printDate->Name, QStringLiteral("PRINTDATE"));
    auto e = TReportExpression::Compile(QStringLiteral("PrintDate"), nullptr);
    EXPECT_EQ(printed(e->Evaluate(ContractContext())), ReportFormat::DateText(QDate::currentDate()));

    // Registered here too, because this test may be run alone, without the suite above having set
    // anything up.
    registerContractFunctions();
    const TReportFunctionEntry *entry = TReportFunctionLibrary::Global().Find(QStringLiteral("zklongTEXT"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Description, QStringLiteral("ZkLongText(<N>)|Zkouška"));
    EXPECT_EQ(entry->ArgumentTypes, QStringLiteral("7N"));
    EXPECT_EQ(entry->Vendor, ProgramFunctionVendor());
}

struct DayCountRow
{
    const char *name;
    QDateTime moment;
    double days;
};

// Days count from 30 December 1899 and the time is the fraction: noon on day 45306 is 45306.5. The
// day before day zero is -1.
const DayCountRow dayCountRows[] = {
    {"DayZero", QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0},
    {"LeapDay", QDateTime(QDate(2024, 2, 29), QTime(0, 0)), 45351},
    {"Noon", QDateTime(QDate(2024, 1, 15), QTime(12, 0)), 45306.5},
    {"BeforeDayZero", QDateTime(QDate(1899, 12, 29), QTime(0, 0)), -1},
};

class ReportDayCount : public ::testing::TestWithParam<DayCountRow>
{};

TEST_P(ReportDayCount, BothWays)
{
    const DayCountRow &row = GetParam();
    EXPECT_DOUBLE_EQ(ReportArgs::DayCount(row.moment), row.days);
    EXPECT_EQ(ReportArgs::FromDayCount(row.days), row.moment);
}

INSTANTIATE_TEST_SUITE_P(Rows, ReportDayCount, ::testing::ValuesIn(dayCountRows),
                         [](const auto &info) { return std::string(info.param.name); });
} // namespace
