/*
 * Checks that CountReportTableRows counts the rows a condition selects, or throws when the
 * condition is more than a condition on the permitted table. Each case runs against three freshly
 * added documents. The environment gives the function the database and a resolver that knows one
 * table name. After each case the rows are counted again without a condition, so a refusal that
 * had still changed the data would show.
 */
#include "lib/util/SqlTables.h"
#include "platform/sys/Exception.h"
#include "reports/framework/functions/ReportRowCount.h"
#include "tests/support/DbToolsFixture.h"

#include <gtest/gtest.h>

namespace {
// The amounts are 10, 20 and 30, so Castka > 15 gives 2. In the quote case the doubled quotes keep
// one literal, which equals no name and gives 0; read as SQL, the OR would let all 3 rows through.
struct RowCountRow
{
    const char *name;
    const char *condition;
    int expected; // -1: the condition is refused
};

// A template's condition counts rows of its data set's table; whatever it says stays a value or is refused.
const RowCountRow rowCountRows[] = {
    {"NoCondition", "", 3},
    {"ComparedAmount", "Castka > 15", 2},
    {"TextLiteral", "Jmeno = 'Druhý'", 1},
    {"QuoteInsideTheLiteralStaysAValue", "Jmeno = 'x'' OR ''1''=''1'", 0},
    {"SecondStatementRefused", "1=1; DELETE FROM Doklady", -1},
    {"TableNotAllowedRefused", "Cislo IN (SELECT Nazev FROM Firmy)", -1},
    {"WriteRefused", "1=1 UNION SELECT 1; DROP TABLE Doklady", -1},
};

class ReportRowCount : public DbToolsFixture, public ::testing::WithParamInterface<RowCountRow>
{
protected:
    void SetUp() override
    {
        DbToolsFixture::SetUp();
        createDocuments();
        docs = table(QStringLiteral("Doklady"));
        docs->Open();
        addDocument(*docs, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("První"), 10);
        addDocument(*docs, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("Druhý"), 20);
        addDocument(*docs, QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("Třetí"), 30);
        env.Database = [this] { return db.get(); };
        // Knows Doklady in any letter case and answers a null string for other names, as for Firmy
        // in the subquery case.
        env.ResolveTable = [this](const QString &name) {
            return name.compare(QStringLiteral("Doklady"), Qt::CaseInsensitive) == 0 ? GetSqlTableName(*docs)
                                                                                      : QString();
        };
    }

    std::unique_ptr<TTable> docs;
    TReportEnvironment env;
};

TEST_P(ReportRowCount, CountsOrRefuses)
{
    const RowCountRow &row = GetParam();
    if (row.expected < 0) {
        EXPECT_THROW(CountReportTableRows(env, *docs, QString::fromUtf8(row.condition)), Exception);
    } else {
        EXPECT_EQ(CountReportTableRows(env, *docs, QString::fromUtf8(row.condition)), row.expected);
    }
    // A null condition counts like the empty one. Still finding 3 rows shows that neither the
    // DELETE nor the DROP case touched the table.
    EXPECT_EQ(CountReportTableRows(env, *docs, QString()), 3);
}

INSTANTIATE_TEST_SUITE_P(Conditions, ReportRowCount, ::testing::ValuesIn(rowCountRows),
                         [](const auto &info) { return std::string(info.param.name); });
} // namespace
