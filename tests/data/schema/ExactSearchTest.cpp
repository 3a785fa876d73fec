#include "BuilderTestSupport.h"

#include "data/schema/FolderBuilders.h"
#include "data/schema/TableStructure.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"

#include <QRegularExpression>
#include <QTemporaryDir>

// The program's statements compare codes exactly (`Sklad = ? AND PolozkaSkladu = ?`), in their columns'
// collation. Every index of every table must let such a comparison of its fields search it, or a
// case-blind index leaves the statement scanning the whole table.
namespace {

// The plan of an exact comparison of the fields; empty when it searches an index by all of them, or by
// the whole key of the table's unique primary index among them.
QString exactSearchFault(TDatabase &database, const TTableDef &table, const QStringList &fields)
{
    const QString ident = TDatabase::TableIdentifier(table.name);
    QStringList terms;
    for (const QString &field : fields)
        terms << QuoteIdentifier(field) + QStringLiteral(" = ?");
    const QString select =
        QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(QuoteIdentifier(ident), terms.join(QStringLiteral(" AND ")));
    QStringList plan;
    const std::unique_ptr<DbStatement> st = PrepareStatement(database, QStringLiteral("EXPLAIN QUERY PLAN ") + select);
    for (int i = 1; i <= int(fields.size()); ++i)
        st->bind(i, QStringLiteral("1"));
    while (st->step())
        plan << st->column(st->columnCount() - 1).toString();
    const QString detail = plan.join(QLatin1Char('\n'));
    const auto lowered = [](const QStringList &names) {
        QStringList result;
        for (const QString &name : names)
            result << name.toLower();
        result.sort();
        return result;
    };
    static const QRegularExpression search(QStringLiteral("^SEARCH \\S+ USING (?:COVERING )?INDEX (.+) \\(([^()]*)\\)$"));
    const QRegularExpressionMatch m = search.match(detail);
    if (m.hasMatch()) {
        QStringList searched;
        for (const QString &term : m.captured(2).split(QStringLiteral(" AND ")))
            searched << term.chopped(2); // "Name=?"
        const bool primary = m.captured(1).compare(ident + QLatin1Char('$'), Qt::CaseInsensitive) == 0;
        if (lowered(searched) == lowered(fields) || (primary && lowered(searched) == lowered(table.primaryKey)))
            return {};
    }
    return select + QStringLiteral(": ") + detail;
}

void expectEveryIndexSearchedExactly(TDatabase &database, const TTableDef &table)
{
    if (table.primaryKey.isEmpty())
        return;
    EXPECT_EQ(exactSearchFault(database, table, table.primaryKey), QString()) << table.name.toStdString();
    for (const TTableIndexDef &index : table.indexes)
        EXPECT_EQ(exactSearchFault(database, table, index.fields), QString())
            << table.name.toStdString() << " " << index.name.toStdString();
}

class ExactSearch : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!TDatabase::ServerOf(dir.path()).isEmpty())
            GTEST_SKIP() << "the plans read here are the local engine's";
    }
    QTemporaryDir dir;
};

TEST_F(ExactSearch, EveryIndexOfANewFolderServesExactComparisons)
{
    for (const TDataFolderDef &folder : DataFolderDefs()) {
        SCOPED_TRACE(folder.folder.toStdString());
        TDatabase database(folderPath(dir.path(), folder));
        BuildFolderTables(database, folder);
        for (const TTableDef &table : *folder.tables)
            expectEveryIndexSearchedExactly(database, table);
    }
}

// A folder made before the twins existed: its tables get them when completed, and only once, whether the
// table is closed (its indexes read then) or open (going by the indexes its opening read).
struct CompletionRow
{
    const char *name;
    bool open;
};

class ExactSearchCompletion : public ExactSearch, public testing::WithParamInterface<CompletionRow>
{};

TEST_P(ExactSearchCompletion, TablesOfAnEarlierVersionGetTheirTwinsWhenCompleted)
{
    for (const TDataFolderDef &folder : DataFolderDefs()) {
        SCOPED_TRACE(folder.folder.toStdString());
        TDatabase database(folderPath(dir.path(), folder));
        BuildFolderTables(database, folder);
        int dropped = 0;
        for (const TTableDef &table : *folder.tables) {
            const QString ident = TDatabase::TableIdentifier(table.name);
            for (const QString &name : database.IndexNames(QStringLiteral("main"), ident))
                if (name.endsWith(QLatin1String("$exact"))) {
                    database.ExecSQL(QStringLiteral("DROP INDEX %1").arg(QuoteIdentifier(name)));
                    ++dropped;
                }
        }
        // Without them an exact comparison of a case-blind index's codes scans the table.
        int scanned = 0;
        for (const TTableDef &table : *folder.tables)
            for (const TTableIndexDef &index : table.indexes)
                scanned += exactSearchFault(database, table, index.fields).isEmpty() ? 0 : 1;
        EXPECT_EQ(scanned > 0, dropped > 0);
        int completed = 0;
        for (const TTableDef &table : *folder.tables) {
            TTable stored(&database);
            stored.SetTableName(table.name);
            if (GetParam().open)
                stored.Open();
            completed += stored.CompleteIndexes() ? 1 : 0;
            EXPECT_FALSE(stored.CompleteIndexes()) << table.name.toStdString();
            expectTableMatches(database, table);
            expectEveryIndexSearchedExactly(database, table);
        }
        EXPECT_EQ(completed > 0, dropped > 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, ExactSearchCompletion,
                         testing::Values(CompletionRow{"closed", false}, CompletionRow{"open", true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
