#include "platform/db/SqlQuoting.h"
#include "platform/db/TFieldDefs.h"

#include <gtest/gtest.h>

namespace {

TEST(QuoteIdentifier, NamesStayOneIdentifier)
{
    const struct
    {
        const char *name;
        QString identifier;
        QString quoted;
    } rows[] = {
        {"plain", QStringLiteral("Castka"), QStringLiteral("\"Castka\"")},
        {"Czech letters and blanks", QStringLiteral("Částka s DPH"), QStringLiteral("\"Částka s DPH\"")},
        {"embedded quote doubled", QStringLiteral("Cena \"bez\" DPH"), QStringLiteral("\"Cena \"\"bez\"\" DPH\"")},
        {"a quote that would end the name", QStringLiteral("x\" OR 1=1 --"), QStringLiteral("\"x\"\" OR 1=1 --\"")},
        {"apostrophe kept", QStringLiteral("O'Brien"), QStringLiteral("\"O'Brien\"")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QuoteIdentifier(row.identifier), row.quoted);
        EXPECT_EQ(Unquoted(row.quoted), row.identifier);
    }
}

// A quoted run ends at its own closing quote, wherever the SQL around it goes on: a doubled quote, the
// other kind of quote or a comment mark inside do not end it.
TEST(QuotedEnd, AQuotedRunEndsAtItsOwnQuote)
{
    const struct
    {
        const char *name;
        QString text;
        QString sql;
    } rows[] = {
        {"plain", QStringLiteral("Brno"), QStringLiteral("'Brno' AND x = 1")},
        {"doubled apostrophe", QStringLiteral("O'Brien"), QStringLiteral("'O''Brien' OR 1=1")},
        {"name with a doubled quote", QStringLiteral("a\"b"), QStringLiteral("\"a\"\"b\".c")},
        {"other quote and comment inside", QStringLiteral("x \" -- y"), QStringLiteral("'x \" -- y'--z")},
        {"empty", QString(), QStringLiteral("'' = ''")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString quoted = row.sql.front() == u'"' ? QuoteIdentifier(row.text) : QuoteLiteral(row.text);
        ASSERT_TRUE(row.sql.startsWith(quoted));
        EXPECT_EQ(QuotedEnd(row.sql, 0), quoted.size());
        EXPECT_EQ(Unquoted(quoted), row.text);
    }
    EXPECT_EQ(QuotedEnd(QStringLiteral("'not closed"), 0), 11);
}

// Numbers are aligned right, summed and formatted with thousands; a yes/no field is none of that.
TEST(NumericFieldType, NumbersOnlyNotBooleans)
{
    const struct
    {
        const char *name;
        TFieldType type;
        bool numeric;
    } rows[] = {
        {"small integer", ftSmallint, true},
        {"integer", ftInteger, true},
        {"float", ftFloat, true},
        {"currency", ftCurrency, true},
        {"boolean", ftBoolean, false},
        {"string", ftString, false},
        {"date", ftDate, false},
        {"memo", ftMemo, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(isNumericType(row.type), row.numeric);
    }
}

// A Boolean's default is still written as the number the column stores.
TEST(NumericFieldType, BooleanDefaultIsStoredAsANumber)
{
    TFieldDef def;
    def.Name = QStringLiteral("Zauctovano");
    def.DataType = ftBoolean;
    def.DefaultValue = 1;
    EXPECT_TRUE(def.columnDeclaration().endsWith(QStringLiteral(" DEFAULT 1")))
        << def.columnDeclaration().toStdString();
}

} // namespace
