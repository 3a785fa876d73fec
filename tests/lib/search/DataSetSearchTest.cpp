/*
 * Runs the search classes on a table stored in a temporary directory. The fixture creates the
 * table, appends four records and returns to the first. TDataSetSearch hands the table's field
 * types and filter options to a TFFilter, while THledani reaches the table through a data source
 * to locate a record. The last test turns a search into a parsed expression and lets the table's
 * record filter evaluate it.
 */
#include "lib/search/DataSetSearch.h"

#include "lib/search/FFilter.h"
#include "lib/search/QGHledani.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TFilterExpression.h"
#include "platform/db/TTable.h"

#include "tests/support/KeyedTable.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Search commands run on a table of the data layer.
class DataSetSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("data")));
        table = std::make_unique<TTable>(db.get());
        DefineKeyedTable(*table, QStringLiteral("Osoby.DB"),
                         {{QStringLiteral("Kod"), QStringLiteral("I")},
                          {QStringLiteral("Jmeno"), QStringLiteral("A20")},
                          {QStringLiteral("Datum"), QStringLiteral("D")}});
        table->CreateTable();
        table->Open();
        int kod = 0;
        // "O'Brien" is the beginning of "O'Briens", so a partial match would show as an extra
        // record, and the apostrophes test the quoting of values.
        for (const char *name : {"Novák", "O'Brien", "O'Briens", "x"}) {
            table->Append();
            table->FieldByName(QStringLiteral("Kod"))->SetAsInteger(++kod);
            table->FieldByName(QStringLiteral("Jmeno"))->SetAsString(QString::fromUtf8(name));
            table->Post();
        }
        table->First();
    }

    QString CurrentName() const { return table->FieldByName(QStringLiteral("Jmeno"))->AsString(); }

    // Members are destroyed in reverse order: the table goes before the database it points to, and
    // the directory with the files goes last.
    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TTable> table;
};

TEST_F(DataSetSearchTest, FieldTypesAndOptionsComeFromTheDataSet)
{
    TDataSetSearch search(*table);
    EXPECT_TRUE(search.IsQuotedField(QStringLiteral("Jmeno")));
    EXPECT_TRUE(search.IsQuotedField(QStringLiteral("Datum")));
    EXPECT_FALSE(search.IsQuotedField(QStringLiteral("Kod")));
    // An unknown field name gives false, the same answer as a number field, and raises nothing.
    EXPECT_FALSE(search.IsQuotedField(QStringLiteral("Neni")));

    table->SetFilterOptions(foNoPartialCompare);
    const TFFilter filter(&search);
    EXPECT_TRUE(filter.CaseSensitive());
    EXPECT_TRUE(filter.WholeValues());
    EXPECT_FALSE(filter.Filtered());
}

TEST_F(DataSetSearchTest, ExecuteLocatesTheRecord)
{
    TDataSource source(table.get());
    TDataSourceSearch target(source, QStringLiteral("dsOsoby"));
    THledani search(&target);
    search.SetSingle(QStringLiteral("Jmeno"), QStringLiteral("O'Brien"));
    search.SetOptions(true, true);
    // The table stands on "Novák" before the call, so the name checked next proves that the cursor
    // moved.
    EXPECT_TRUE(search.Execute());
    EXPECT_EQ(CurrentName(), QStringLiteral("O'Brien"));

    search.SetSingle(QStringLiteral("Jmeno"), QStringLiteral("nic"));
    EXPECT_FALSE(search.Execute());
    // A missing field ends like a missing value: Execute returns false and no exception gets out.
    search.SetSingle(QStringLiteral("Neni"), QStringLiteral("1"));
    EXPECT_FALSE(search.Execute());

    source.SetDataSet(nullptr);
    EXPECT_EQ(target.DataSet(), nullptr);
}

TEST_F(DataSetSearchTest, FilterExpressionOverTheTable)
{
    TDataSource source(table.get());
    TDataSourceSearch target(source, QStringLiteral("dsOsoby"));
    for (const char *value : {"O'Brien", "x') or (1=1", "x' or Jmeno<>'"}) {
        THledani search(&target);
        search.SetSingle(QString::fromUtf8("Jmeno"), QString::fromUtf8(value));
        const TFilterExpression expression = search.ToFilter()->Expression();
        // The handler refers to expression, which lives for one pass of the loop. Filtering is
        // therefore switched off at the end of the pass, and the next pass sets a new handler
        // before switching it on again.
        table->SetOnFilterRecord([&](TDataSet &ds, bool &accept) {
            accept = expression.matches([&](const QString &field) { return ds.FieldValue(field); });
        });
        table->SetFiltered(true);
        QStringList names;
        for (table->First(); !table->Eof(); table->Next())
            names << CurrentName();
        const QStringList expected =
            QString::fromUtf8(value) == u"O'Brien" ? QStringList{QStringLiteral("O'Brien")} : QStringList();
        EXPECT_EQ(names, expected) << value;
        table->SetFiltered(false);
    }
}

} // namespace
