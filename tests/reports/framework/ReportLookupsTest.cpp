/*
 * Tests the small lookup, sum, count and scalar queries, and the Czech wording for a number of
 * days. Except for that wording, the tests share a fixture that opens a document table with two
 * rows, O'Brien with number 00125 and amount 10, and Beta with number 12a and amount 20.
 * Conditions are built as TSqlText with the value as a parameter, and the expected results follow
 * from those two rows.
 */
#include "reports/framework/ReportLookups.h"


#include "lib/util/SqlTables.h"
#include "platform/db/TSqlStatement.h"
#include "tests/support/DbToolsFixture.h"

#include <gtest/gtest.h>

namespace {

// On either engine: the small queries of the providers over the fixture's documents.
class ReportLookups : public DbToolsFixture
{
protected:
    void SetUp() override
    {
        // The base fixture has to run first, because the table is created and opened through what
        // it sets up.
        DbToolsFixture::SetUp();
        createDocuments();
        docs = table(QStringLiteral("Doklady"));
        docs->Open();
        addDocument(*docs, QStringLiteral("A"), QStringLiteral("00125"), QStringLiteral("O'Brien"), 10);
        addDocument(*docs, QStringLiteral("A"), QStringLiteral("12a"), QStringLiteral("Beta"), 20);
    }

    // The column goes into the text as it stands, so it may also be an expression such as
    // MIN(Castka). The condition is appended as a TSqlText and not as a string, which keeps its
    // parameter with it.
    TSqlText select(const QString &column, const TSqlText &condition = {})
    {
        TSqlText sql{QStringLiteral("SELECT %1 FROM %2").arg(column, GetSqlTableName(*docs)), {}};
        if (!condition.isEmpty()) {
            sql.append(QStringLiteral(" WHERE "));
            sql.append(condition);
        }
        return sql;
    }

    TSqlText jmenoIs(const QString &value)
    {
        TSqlText condition{QStringLiteral("Jmeno = "), {}};
        // The value travels as a parameter, so the apostrophe in O'Brien cannot end a literal in
        // the statement.
        return condition.append(SqlParam(value));
    }

    std::unique_ptr<TTable> docs;
};

// A key or condition holding an apostrophe or SQL of its own stays a value: it finds its own row and
// never widens the search to others.
TEST_F(ReportLookups, KeysAndConditionsAreValues)
{
    const QString ref = GetSqlTableName(*docs);
    EXPECT_EQ(LookupText(*db, ref, QStringLiteral("Jmeno"), QStringLiteral("O'Brien"), QStringLiteral("Cislo")),
              QStringLiteral("00125"));
    // Joined into the text, this key would make the condition true for each row and return a
    // number. As a value it matches no name, so the result is empty.
    EXPECT_EQ(LookupText(*db, ref, QStringLiteral("Jmeno"), QStringLiteral("x' or '1'='1"), QStringLiteral("Cislo")),
              QString());
    EXPECT_EQ(QuerySumField(QStringLiteral("Castka"), *docs, jmenoIs(QStringLiteral("O'Brien"))), 10.0);
    EXPECT_EQ(QueryRecordCount(*docs, jmenoIs(QStringLiteral("x' or '1'='1"))), 0);
    EXPECT_EQ(QueryRecordCount(*docs), 2);
}

struct TScalarCase
{
    const char *Name;
    const char *Column;
    const char *Jmeno; // the condition's name; null: all rows
    QVariant Expected;
};

// The first two cases look alike but differ. MIN over no rows still returns one row holding NULL,
// which gives the default -1, while a plain select returns no row at all and gives 0.
const TScalarCase scalarCases[] = {
    {"MinimumOfNoRowsGivesTheDefault", "MIN(Castka)", "nikdo", QVariant(-1)},
    {"NoRowGivesZeroNotTheDefault", "Castka", "nikdo", QVariant(0)},
    {"AValueIsGivenAsItIs", "Jmeno", "Beta", QVariant(QStringLiteral("Beta"))},
};

// ReportLookups is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ReportScalar : public ReportLookups, public ::testing::WithParamInterface<TScalarCase>
{
};

TEST_P(ReportScalar, FirstValueOrDefault)
{
    const TScalarCase &c = GetParam();
    const QVariant value = QueryScalar(*db, select(QString::fromLatin1(c.Column), jmenoIs(QString::fromUtf8(c.Jmeno))),
                                       QVariant(-1));
    // Compared as text, because the number may arrive in a different QVariant type than the
    // expected one.
    EXPECT_EQ(value.toString(), c.Expected.toString());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportScalar, ::testing::ValuesIn(scalarCases),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(ReportLookups, SumOfNoRowsIsZero)
{
    // SQL gives NULL for the sum of no rows, which has to arrive here as 0.
    EXPECT_EQ(QuerySumField(QStringLiteral("Castka"), *docs, jmenoIs(QStringLiteral("nikdo"))), 0.0);
}

struct TInt64Case
{
    const char *Name;
    const char *Jmeno;
    qint64 Expected;
};

// Cislo is a text column. 00125 converts to 125, but 12a gives 0 and not its leading 12, so a
// result of 0 does not tell bad text from a missing row.
const TInt64Case int64Cases[] = {
    {"LeadingZeros", "O'Brien", 125},
    {"TextThatIsNoNumber", "Beta", 0},
    {"NoRow", "nikdo", 0},
};

class ReportInt64 : public ReportLookups, public ::testing::WithParamInterface<TInt64Case>
{
};

TEST_P(ReportInt64, FromTheColumnsText)
{
    EXPECT_EQ(QueryInt64(*db, select(QStringLiteral("Cislo"), jmenoIs(QString::fromUtf8(GetParam().Jmeno)))),
              GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportInt64, ::testing::ValuesIn(int64Cases),
                         [](const auto &info) { return std::string(info.param.Name); });

struct TDaysCase
{
    const char *Name;
    int Days;
    const char *Expected;
};

// The noun follows the signed number and not its size: 4 takes dny, but -2 takes dnů, just as 0
// and 5 do.
const TDaysCase daysCases[] = {
    {"One", 1, "1 den"}, {"Four", 4, "4 dny"}, {"Five", 5, "5 dnů"}, {"Zero", 0, "0 dnů"}, {"Negative", -2, "-2 dnů"},
};

class PocetDnu : public ::testing::TestWithParam<TDaysCase>
{
};

TEST_P(PocetDnu, TakesTheCzechNoun)
{
    EXPECT_EQ(FormatPocetDnu(GetParam().Days), QString::fromUtf8(GetParam().Expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, PocetDnu, ::testing::ValuesIn(daysCases),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
