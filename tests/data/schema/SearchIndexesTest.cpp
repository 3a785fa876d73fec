#include "BuilderTestSupport.h"

#include "data/schema/FolderBuilders.h"
#include "data/schema/SearchIndexes.h"
#include "data/schema/TableStructure.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"

#include <QTemporaryDir>

// The VAT return reads every agenda's records of a month by their VAT date, out of many years of them:
// each such table has an index that leads by the date, a new company's as well as one made before.
namespace {

// The plan of a period's read by the VAT date, one step a line.
QString periodPlan(TDatabase &database, const QString &table)
{
    const std::unique_ptr<DbStatement> st = PrepareStatement(
        database, QStringLiteral("EXPLAIN QUERY PLAN SELECT rowid FROM %1 WHERE DatumDPH >= ? AND DatumDPH <= ?")
                      .arg(QuoteIdentifier(TDatabase::TableIdentifier(table))));
    st->bind(1, QDate(2026, 3, 1));
    st->bind(2, QDate(2026, 3, 31));
    QStringList plan;
    while (st->step())
        plan << st->column(st->columnCount() - 1).toString();
    return plan.join(QLatin1Char('\n'));
}

bool searchesByVatDate(TDatabase &database, const QString &table)
{
    const QString plan = periodPlan(database, table);
    return plan.startsWith(QStringLiteral("SEARCH ")) && plan.contains(QStringLiteral("DatumDPH>?"));
}

// The tables of the folders that have search indexes, each with its folder.
struct Searched
{
    const TDataFolderDef *Folder;
    const TTableDef *Table;
};

std::vector<Searched> searchedTables()
{
    std::vector<Searched> found;
    for (const TDataFolderDef &folder : DataFolderDefs())
        for (const TTableDef &table : *folder.tables)
            if (!SearchIndexesOf(table.name).isEmpty())
                found.push_back({&folder, &table});
    return found;
}

class SearchIndexes : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!TDatabase::ServerOf(dir.path()).isEmpty())
            GTEST_SKIP() << "the plans read here are the local engine's";
    }
    QTemporaryDir dir;
};

TEST_F(SearchIndexes, EveryAgendaOfTheVatReturnHasOne)
{
    QStringList tables;
    for (const Searched &s : searchedTables())
        tables << TDatabase::TableIdentifier(s.Table->name);
    tables.sort();
    EXPECT_EQ(tables, QStringList({"CBANKAP", "CINTDOKL", "CINTDOKLSD", "CPOKL", "CPOKLSD", "CPZ", "SPFH", "SVFH"}));
}

TEST_F(SearchIndexes, ANewFolderReadsAPeriodByTheVatDateIndex)
{
    for (const Searched &s : searchedTables()) {
        SCOPED_TRACE(s.Table->name.toStdString());
        TDatabase database(folderPath(dir.path(), *s.Folder));
        BuildFolderTables(database, *s.Folder);
        EXPECT_TRUE(searchesByVatDate(database, s.Table->name)) << periodPlan(database, s.Table->name).toStdString();
        expectTableMatches(database, *s.Table);
    }
}

// A company made before the index: a period's read scans the table until the table is built again or
// completed, which adds the index once.
TEST_F(SearchIndexes, ATableOfAnEarlierVersionGetsItWhenBuiltOrCompleted)
{
    for (const bool rebuilt : {false, true}) {
        SCOPED_TRACE(rebuilt ? "built again" : "completed");
        QTemporaryDir root;
        for (const Searched &s : searchedTables()) {
            SCOPED_TRACE(s.Table->name.toStdString());
            TDatabase database(folderPath(root.path(), *s.Folder));
            if (!database.TableExists(QStringLiteral("main"), TDatabase::TableIdentifier(s.Table->name)))
                BuildFolderTables(database, *s.Folder);
            const QString ident = TDatabase::TableIdentifier(s.Table->name);
            database.ExecSQL(QStringLiteral("DROP INDEX %1").arg(QuoteIdentifier(QStringLiteral("search$%1$DatumDPH").arg(ident))));
            EXPECT_FALSE(searchesByVatDate(database, s.Table->name)) << periodPlan(database, s.Table->name).toStdString();
            if (rebuilt) {
                BuildTable(database, *s.Table, true);
            } else {
                EXPECT_TRUE(CompleteSearchIndexes(database, QString(), s.Table->name));
                EXPECT_FALSE(CompleteSearchIndexes(database, QString(), s.Table->name));
            }
            EXPECT_TRUE(searchesByVatDate(database, s.Table->name)) << periodPlan(database, s.Table->name).toStdString();
            expectTableMatches(database, *s.Table);
        }
    }
}

TEST_F(SearchIndexes, ATableWithoutThemIsLeftAsItIs)
{
    const TDataFolderDef &folder = DataFolderDefs().front();
    TDatabase database(folderPath(dir.path(), folder));
    BuildFolderTables(database, folder);
    for (const TTableDef &table : *folder.tables) {
        const QStringList before = database.IndexNames(QStringLiteral("main"), TDatabase::TableIdentifier(table.name));
        EXPECT_FALSE(CompleteSearchIndexes(database, QString(), table.name)) << table.name.toStdString();
        EXPECT_EQ(database.IndexNames(QStringLiteral("main"), TDatabase::TableIdentifier(table.name)), before);
    }
}

} // namespace
