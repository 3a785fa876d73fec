/*
 * Tests the way from a report definition's SQL to a statement that can be run, and the period
 * conditions that go into it. TranslateReportSql either refuses the text with an Exception or
 * returns SQL with its literals moved into numbered parameters. BuildPeriodCondition and
 * BuildObdobiWhere turn a date range into such a fragment plus a caption for the reader. The last
 * fixture joins the parts: it passes the fragment as the range, translates, binds the values by
 * position and runs the query on real rows.
 */
#include "reports/framework/ReportConditions.h"
#include "reports/framework/ReportSql.h"

#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "platform/sys/Exception.h"
#include "tests/support/DbToolsFixture.h"

#include <gtest/gtest.h>

namespace {

// Builds the smallest input for the translator: the statement, a definition name and a resolver
// that knows only CDENIK.
TReportSqlInput input(const QString &sql)
{
    TReportSqlInput in;
    in.Sql = sql;
    in.DefinitionName = QStringLiteral("00100OS@Deník.txt");
    // Letter case does not matter. The answer is already quoted and qualified, which is why the
    // expected statements contain "main"."CDENIK" whichever way the source wrote the table.
    in.ResolveTable = [](const QString &name) {
        return name.compare(QStringLiteral("CDENIK"), Qt::CaseInsensitive) == 0 ? QStringLiteral("\"main\".\"CDENIK\"")
                                                                                  : QString();
    };
    return in;
}

struct TRefusedCase
{
    const char *Name;
    const char *Sql;
};

const TRefusedCase refusedCases[] = {
    {"Delete", "DELETE FROM CDENIK"},
    {"UpdateAfterSelect", "SELECT * FROM CDENIK; UPDATE CDENIK SET Castka=0"},
    {"SecondSelect", "SELECT * FROM CDENIK; SELECT * FROM CDENIK"},
    {"SelectInto", "SELECT * INTO Kopie FROM CDENIK"},
    {"WriteInSubquery", "SELECT * FROM CDENIK WHERE Castka IN (DELETE FROM CDENIK)"},
    {"TableOutsideTheCompany", "SELECT * FROM \"/etc/passwd\""},
    {"UnknownTable", "SELECT * FROM pg_catalog.pg_authid"},
    {"Attach", "SELECT 1 FROM CDENIK WHERE 1=1 ATTACH 'x' AS y"},
    {"NotASelect", "EXPLAIN SELECT * FROM CDENIK"},
    {"UnclosedString", "SELECT 'x FROM CDENIK"},
    {"StrayCharacter", "SELECT * FROM CDENIK WHERE Castka=`1`"},
};

class ForbiddenReportSql : public ::testing::TestWithParam<TRefusedCase>
{
};

// The refusal names the definition file.
TEST_P(ForbiddenReportSql, IsRefusedNamingTheDefinition)
{
    try {
        TranslateReportSql(input(QString::fromUtf8(GetParam().Sql)));
        // FAIL returns from the test body, so an accepted statement is reported once. An exception
        // of another type is not caught here and fails the test as well.
        FAIL() << "accepted";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("00100OS@Deník.txt"))) << e.Message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Statements, ForbiddenReportSql, ::testing::ValuesIn(refusedCases),
                         [](const auto &info) { return std::string(info.param.Name); });

struct TTranslatedCase
{
    const char *Name;
    const char *Sql;
    // Compared character by character, spacing included: in SUBSTRING(Rada FROM 1 FOR 2) the words
    // FROM and FOR become commas and the blanks around them stay, giving substr(Rada , 1 , 2).
    const char *Expected;
    // The values in the order of :p1, :p2 and so on. A date literal is read month first, so
    // '01/31/2005' becomes the 31st of January, and a doubled quote in a text literal is bound as
    // a single one.
    QVariantList Params;
};

const TTranslatedCase translatedCases[] = {
    {"QuotedTableWithExtension", "SELECT * FROM \"CDENIK.DB\" D", "SELECT * FROM \"main\".\"CDENIK\" D", {}},
    {"AliasedFolderTable", "SELECT * FROM ':CDATA:CDENIK'", "SELECT * FROM \"main\".\"CDENIK\"", {}},
    {"DateLiteralIsBound", "SELECT * FROM CDENIK WHERE Datum>='01/31/2005'",
     "SELECT * FROM \"main\".\"CDENIK\" WHERE Datum>=:p1", {QDate(2005, 1, 31)}},
    {"TextLiteralIsBound", "SELECT * FROM CDENIK WHERE Rada='x'' or 1=1'",
     "SELECT * FROM \"main\".\"CDENIK\" WHERE Rada=:p1", {QStringLiteral("x' or 1=1")}},
    {"Booleans", "SELECT * FROM CDENIK WHERE Platne=TRUE", "SELECT * FROM \"main\".\"CDENIK\" WHERE Platne=1", {}},
    {"Substring", "SELECT SUBSTRING(Rada FROM 1 FOR 2) FROM CDENIK",
     "SELECT substr(Rada , 1 , 2) FROM \"main\".\"CDENIK\"", {}},
    {"ExtractYear", "SELECT EXTRACT(YEAR FROM Datum) FROM CDENIK",
     "SELECT CAST(substr( Datum,1,4) AS INTEGER) FROM \"main\".\"CDENIK\"", {}},
    {"TrailingSemicolon", "SELECT * FROM CDENIK;", "SELECT * FROM \"main\".\"CDENIK\"", {}},
};

class TranslatedReportSql : public ::testing::TestWithParam<TTranslatedCase>
{
};

// Text and parameters are checked together: a literal has to disappear from the SQL and turn up as
// a value.
TEST_P(TranslatedReportSql, ValuesLeaveTheText)
{
    const TSqlText out = TranslateReportSql(input(QString::fromUtf8(GetParam().Sql)));
    EXPECT_EQ(out.Sql, QString::fromUtf8(GetParam().Expected));
    EXPECT_EQ(out.Params, GetParam().Params);
}

INSTANTIATE_TEST_SUITE_P(Dialect, TranslatedReportSql, ::testing::ValuesIn(translatedCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// The period of one key in its three forms.
TEST(ReportPeriod, OneKeyWithTheStartOnly)
{
    // The second date is null, which leaves the period open at its end, so each form below holds
    // only the >= part.
    TReportPeriod period{QDate(2005, 1, 1), QDate(), true, true};
    const TPeriodCondition c =
        BuildPeriodCondition({{QStringLiteral("Datum"), QStringLiteral("OdDo")}}, period,
                             [](const QString &) { return std::optional<QString>(QStringLiteral("Datum dokladu")); });
    // The filter form carries the date as text, day first, while the SQL form has a placeholder
    // and keeps the QDate among its parameters.
    EXPECT_EQ(c.Filter, QStringLiteral("(Datum>='01.01.2005')"));
    EXPECT_EQ(c.Sql.Sql, QStringLiteral("(Datum>=:p1)"));
    EXPECT_EQ(c.Sql.Params, QVariantList{QDate(2005, 1, 1)});
    // Only the beginning and the end of the caption are checked; the date between them is left
    // open.
    EXPECT_TRUE(c.Text.startsWith(QStringLiteral("Období od "))) << c.Text.toStdString();
    EXPECT_TRUE(c.Text.endsWith(QStringLiteral("(Datum dokladu)")));
}

TEST(ReportPeriod, ProviderConditionWithoutBoundsLeavesWhere)
{
    // Starts with a condition that already uses :p1, so that joining a second one has a number to
    // avoid.
    TSqlText where{QStringLiteral("(Rada=:p1)"), {QStringLiteral("B")}};
    QString caption = QStringLiteral("x");
    // With both dates null the condition stays as it was, but the caption is still overwritten:
    // the old "x" becomes empty.
    BuildObdobiWhere(QStringLiteral("Datum"), TReportPeriod{QDate(), QDate(), true, true}, where, caption);
    EXPECT_EQ(where.Sql, QStringLiteral("(Rada=:p1)"));
    EXPECT_TRUE(caption.isEmpty());
    BuildObdobiWhere(QStringLiteral("Datum"), TReportPeriod{QDate(), QDate(2005, 2, 1), true, true}, where, caption);
    // The added date takes :p2 because :p1 belongs to the provider's value. Both halves get their
    // own brackets, so an OR inside one could not reach into the other.
    EXPECT_EQ(where.Sql, QStringLiteral("((Rada=:p1))and((Datum<=:p2))"));
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Období do ")));
}

// A provider's period text names the date by the label its reader knows; without one, by the field.
TEST(ReportPeriod, ProviderCaptionNamesTheDateByItsLabel)
{
    const TReportPeriod march{QDate(2026, 3, 1), QDate(2026, 3, 31), true, true};
    TSqlText where;
    QString caption;
    // BuildObdobiWhere adds to the condition it is given, so where is emptied before the second
    // call. That call leaves out the label and falls back on the field name.
    BuildObdobiWhere(QStringLiteral("KdyUcPripad"), march, where, caption, QStringLiteral("Uskutečnění"));
    EXPECT_EQ(caption, QStringLiteral("Období 01.03.2026 až 31.03.2026 (Uskutečnění)"));
    where = {};
    BuildObdobiWhere(QStringLiteral("KdyUcPripad"), march, where, caption);
    EXPECT_EQ(caption, QStringLiteral("Období 01.03.2026 až 31.03.2026 (KdyUcPripad)"));
}

// On either engine (TOVREL_TEST_ENGINE=postgresql puts the folder on the server): the definition's
// statement runs with the period and the range bound, and hostile text stays a value.
class ReportSqlEngines : public DbToolsFixture
{
protected:
    // Adds documents 1 to 4, dated the day before 2005, its first day, its middle and the first
    // day of 2006. A period covering 2005 must therefore return exactly 2 and 3, which tests both
    // edges.
    void SetUp() override
    {
        DbToolsFixture::SetUp();
        createDocuments();
        docs = table(QStringLiteral("Doklady"));
        docs->Open();
        int n = 0;
        for (const QDate &date : {QDate(2004, 12, 31), QDate(2005, 1, 1), QDate(2005, 6, 30), QDate(2006, 1, 1)}) {
            docs->Append();
            docs->FieldByName(QStringLiteral("Rada"))->SetValue(QStringLiteral("A"));
            docs->FieldByName(QStringLiteral("Cislo"))->SetValue(QString::number(++n));
            // All four rows carry this text as their name, so a filter on it keeps every row as
            // long as it is compared as a value.
            docs->FieldByName(QStringLiteral("Jmeno"))->SetAsString(QStringLiteral("x' or '1'='1"));
            docs->FieldByName(QStringLiteral("Datum"))->SetValue(date);
            docs->Post();
        }
    }

    // Translates the statement with the given range, runs it and returns the Cislo values in
    // result order. An empty range stands for a report without a period.
    QStringList run(const TSqlText &range, const QString &sql)
    {
        TReportSqlInput in;
        in.Sql = sql;
        in.DefinitionName = QStringLiteral("test.txt");
        in.Range = range;
        // The key is upper case while the statement below writes :Od, so the match must not depend
        // on letter case. The value is the first day of 2005, which lets through documents 2, 3
        // and 4.
        in.Params.insert(QStringLiteral("OD"), QDate(2005, 1, 1));
        in.ResolveTable = [this](const QString &name) {
            return name.compare(QStringLiteral("Doklady"), Qt::CaseInsensitive) == 0 ? GetSqlTableName(*docs)
                                                                                      : QString();
        };
        const TSqlText statement = TranslateReportSql(in);
        TQuery query(db.get());
        query.SetSQL(statement.Sql);
        // Parameter names count from 1 and the list from 0, so the value at index 0 goes to p1.
        // All values are set before the query opens.
        for (int i = 0; i < statement.Params.size(); ++i)
            query.ParamByName(QStringLiteral("p%1").arg(i + 1)) = statement.Params[i];
        query.Open();
        QStringList numbers;
        for (query.First(); !query.Eof(); query.Next())
            numbers << query.FieldByName(QStringLiteral("Cislo"))->AsString();
        return numbers;
    }

    std::unique_ptr<TTable> docs;
};

TEST_F(ReportSqlEngines, PeriodAndRangeAreBoundFragments)
{
    // Built once for the whole of 2005 and used by the first two queries, each with a different
    // placeholder.
    TSqlText where;
    QString caption;
    BuildObdobiWhere(QStringLiteral("Datum"), TReportPeriod{QDate(2005, 1, 1), QDate(2005, 12, 31), true, true}, where,
                     caption);
    // The year must not appear in the fragment, which shows that the dates went into the
    // parameters.
    EXPECT_FALSE(where.Sql.contains(QStringLiteral("2005")));
    // %%WhereRozsah brings its own WHERE, for a statement that has none. %%Rozsah in the next
    // query continues an existing WHERE.
    EXPECT_EQ(run(where, QStringLiteral("SELECT Cislo FROM \"Doklady.DB\" %%WhereRozsah ORDER BY Cislo")),
              (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    // Here the name literal is bound alongside the two dates, so the translator has to number
    // parameters from both sources in one statement. All rows match the name and the range narrows
    // them to 2 and 3.
    EXPECT_EQ(run(where, QStringLiteral("SELECT Cislo FROM Doklady WHERE Jmeno='x'' or ''1''=''1' %%Rozsah "
                                        "ORDER BY Cislo")),
              (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    // Without a range the placeholder vanishes; the parameter of the definition takes the period start.
    EXPECT_EQ(run({}, QStringLiteral("SELECT Cislo FROM Doklady WHERE Datum>=:Od %%Rozsah ORDER BY Cislo")),
              (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    // Runs the dialect changes on a real engine: the year test drops documents 1 and 4, and
    // '12/31/2005' can only be a date when read month first.
    EXPECT_EQ(run({}, QStringLiteral("SELECT Cislo FROM Doklady WHERE EXTRACT(YEAR FROM Datum)=2005 "
                                     "AND Datum<'12/31/2005' ORDER BY Cislo")),
              (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
}

} // namespace
