/*
 * Builds tables in temporary folders, alters their structure or contents, builds them again and
 * checks what became of fields, indexes, defaults and records. BuildFolderTables and
 * CreateGDataLTables work on a whole folder, BuildTable on one definition, and BuildTable's result
 * tells whether the table had to be changed. The usual course is to build, insert rows, remember
 * them, build again and compare. Changed copies of a definition stand for tables that differ from
 * the current one. Two tests make BuildTable fail and check the message and what is left in the
 * database.
 */
#include "BuilderTestSupport.h"

#include "data/schema/FolderBuilders.h"
#include "data/schema/TableStructure.h"
#include "platform/db/DbErrors.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"

#include <QTemporaryDir>

namespace {

// Folder names are compared exactly, with their backslash. An unknown name throws, so a misspelt
// folder fails the test at once and no reference to nothing is returned.
const TDataFolderDef &folderNamed(const char *name)
{
    for (const TDataFolderDef &folder : DataFolderDefs())
        if (folder.folder == QLatin1String(name))
            return folder;
    throw std::runtime_error(name);
}

// GoogleTest makes a new fixture object for each test, so each one starts with an empty directory
// of its own.
class Rebuild : public testing::Test
{
protected:
    QTemporaryDir dir;
};

// A second run over filled tables keeps every record and gives every table the indexes of its
// definition again, whatever became of them meanwhile.
TEST_F(Rebuild, SecondRunKeepsRecordsAndRebuildsIndexes)
{
    for (const char *name : {"GDATA\\S", "SDATA\\S"}) {
        const TDataFolderDef &folder = folderNamed(name);
        SCOPED_TRACE(name);
        TDatabase database(folderPath(dir.path(), folder));
        BuildFolderTables(database, folder);
        std::map<QString, QList<QVariantList>> before;
        for (const TTableDef &table : *folder.tables) {
            insertSampleRow(database, table, 1);
            insertSampleRow(database, table, 2);
            const QString ident = TDatabase::TableIdentifier(table.name);
            // An index is stored under the table identifier, a dollar sign and its own name.
            // Dropping the first defined one and adding ixStray below leaves the table with one
            // index missing and one too many before the second build. Tables without secondary
            // indexes get only the stray one.
            if (!table.indexes.empty())
                database.ExecSQL(QStringLiteral("DROP INDEX \"%1$%2\"").arg(ident, table.indexes.front().name));
            database.ExecSQL(
                QStringLiteral("CREATE INDEX \"%1$ixStray\" ON \"%1\" (\"%2\")").arg(ident, table.fields.front().name));
            // Rows are read after both inserts and kept by table name, to be compared once the
            // whole folder has been built again.
            before[table.name] = tableRows(database, table.name);
        }

        BuildFolderTables(database, folder);
        for (const TTableDef &table : *folder.tables) {
            expectTableMatches(database, table);
            EXPECT_EQ(tableRows(database, table.name), before[table.name]) << table.name.toStdString();
        }
    }
}

TEST_F(Rebuild, TableWithFewerFieldsGetsTheMissingOnesAndKeepsItsRecords)
{
    const TDataFolderDef &folder = folderNamed("GDATA\\L");
    TDatabase database(folderPath(dir.path(), folder));
    // This makes Gbanky by hand with two fields of the definition and a third, Stare, that the
    // definition does not have, along with an index on it.
    TTable old(&database);
    old.SetTableName(QStringLiteral("Gbanky.DB"));
    old.FieldDefs().AddCode(QStringLiteral("Kod"), QStringLiteral("A4"));
    old.FieldDefs().AddCode(QStringLiteral("Nazev"), QStringLiteral("A55"));
    old.FieldDefs().AddCode(QStringLiteral("Stare"), QStringLiteral("A10"));
    old.IndexDefs().Add(QStringLiteral("ixStare"), QStringLiteral("Stare"), {});
    old.CreateTable();
    database.ExecSQL(QStringLiteral("INSERT INTO GBANKY (Kod, Nazev, Stare) VALUES (?, ?, ?)"),
                     {QStringLiteral("0100"), QStringLiteral("Komerční banka"), QStringLiteral("x")});

    CreateGDataLTables(database);

    // The definitions held by the object date from before the build and have to be read again.
    // Existing fields keep their places, Stare included, and the missing ones follow at the end in
    // the order of the definition: Zkratka, FormatHB, UID.
    old.UpdateFieldDefs();
    QStringList fields;
    for (const TFieldDef &def : old.FieldDefs().list())
        fields << def.Name;
    EXPECT_EQ(fields, (QStringList{QStringLiteral("Kod"), QStringLiteral("Nazev"), QStringLiteral("Stare"),
                                   QStringLiteral("Zkratka"), QStringLiteral("FormatHB"), QStringLiteral("UID")}));
    old.UpdateIndexDefs();
    // An index outside the definition goes away even though the field it was on stays, and the
    // definition's own PracIndex appears.
    EXPECT_EQ(old.IndexDefs().Find(QStringLiteral("ixStare")), nullptr);
    EXPECT_NE(old.IndexDefs().Find(QStringLiteral("PracIndex")), nullptr);
    old.Open();
    ASSERT_EQ(old.RecordCount(), 1);
    EXPECT_EQ(old.FieldByName(QStringLiteral("Nazev"))->AsString(), QStringLiteral("Komerční banka"));
    EXPECT_EQ(old.FieldByName(QStringLiteral("Stare"))->AsString(), QStringLiteral("x"));
}

TEST_F(Rebuild, ValidityCheckComesBackOnAnExistingTable)
{
    const TTableDef *store = FindTableDef(QStringLiteral("Store.DB"));
    ASSERT_NE(store, nullptr);
    TDatabase database(dir.filePath(QStringLiteral("SDATA/S")));
    // The copy differs from the definition only in having no check, so the row inserted below with
    // the full definition fits the table built from it.
    TTableDef plain = *store;
    plain.check.reset();
    BuildTable(database, plain);
    insertSampleRow(database, *store, 1);
    const QList<QVariantList> before = tableRows(database, store->name);

    // True means that the table was changed. The check is the only difference here, so it alone
    // must be enough to cause the change.
    EXPECT_TRUE(BuildTable(database, *store));
    EXPECT_EQ(tableRows(database, store->name), before);
    TTable table(&database);
    table.SetTableName(QStringLiteral("STORE"));
    table.Open();
    // A new record shows the default as soon as it is appended. It is cancelled afterwards, so the
    // later comparison still sees just the rows inserted at the start.
    table.Append();
    EXPECT_EQ(table.FieldByName(QStringLiteral("CatalogueNumber"))->AsString(), QStringLiteral("0"));
    table.Cancel();
    table.Close();
    expectTableMatches(database, *store);

    // Without the check in the definition the default goes away again.
    EXPECT_TRUE(BuildTable(database, plain));
    // The table object still holds the earlier field definitions, so they are read again before
    // the default is looked up. An invalid QVariant stands for no default.
    table.UpdateFieldDefs();
    EXPECT_FALSE(table.FieldDefs().Find(QStringLiteral("CatalogueNumber"))->DefaultValue.isValid());
    EXPECT_EQ(tableRows(database, store->name), before);
}

TEST_F(Rebuild, FailedCreateIsReportedWithTheTableName)
{
    TTableDef broken;
    broken.name = QStringLiteral("Zkouska.DB");
    broken.languageDriver = QStringLiteral("anczechw");
    broken.fields.push_back(TTableFieldDef{QStringLiteral("Kod"), TFieldCode::Alpha, 4});
    // The key names a field that the definition does not have, which makes the creation fail.
    broken.primaryKey = QStringList{QStringLiteral("Chybi")};
    TDatabase database(dir.filePath(QStringLiteral("X")));
    try {
        BuildTable(database, broken);
        FAIL() << "no error";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Tabulku Zkouska.DB nelze vytvořit: ")))
            << e.Message().toStdString();
    }
    // The failure must leave no table behind. The table is asked for by its identifier in
    // capitals, without the extension.
    EXPECT_FALSE(database.TableExists(QStringLiteral("main"), QStringLiteral("ZKOUSKA")));
}

// A table that has its definition's fields and indexes (a copied company's) keeps its indexes as they
// are: nothing is built again and nothing is left to pack.
TEST_F(Rebuild, ATableAsDefinedKeepsItsIndexes)
{
    const TDataFolderDef &folder = folderNamed("SDATA\\S");
    TDatabase database(folderPath(dir.path(), folder));
    BuildFolderTables(database, folder);
    // In SQLite rootpage is the page where an index begins, so an index that is dropped and built
    // again can show up with another number even if its name is unchanged.
    const auto indexPages = [&] {
        QStringList pages;
        const std::unique_ptr<DbStatement> st = PrepareStatement(
            database, QStringLiteral("SELECT name || ':' || rootpage FROM sqlite_master WHERE type = 'index' ORDER BY name"));
        while (st->step())
            pages << st->column(0).toString();
        return pages;
    };
    // sqlite_master belongs to the local engine, so on a server the pages are neither read nor
    // compared. The checks of BuildTable's result and of the structure hold for both.
    const bool local = !database.OnServer();
    const QStringList before = local ? indexPages() : QStringList();
    for (const TTableDef &table : *folder.tables)
        EXPECT_FALSE(BuildTable(database, table, true)) << table.name.toStdString();
    if (local)
        EXPECT_EQ(indexPages(), before);
    for (const TTableDef &table : *folder.tables)
        expectTableMatches(database, table);
}

TEST_F(Rebuild, RebuildThatBreaksAUniqueKeyFailsAndLeavesTheTable)
{
    const TTableDef *banks = FindTableDef(QStringLiteral("Gbanky.DB"));
    TDatabase database(dir.filePath(QStringLiteral("GDATA/L")));
    TTableDef loose = *banks;
    // With the key on Nazev the table accepts two banks with the same Kod. The rows 0100/A and
    // 0100/B inserted below then clash under the key of the real definition.
    loose.primaryKey = QStringList{QStringLiteral("Nazev")};
    loose.indexes.clear();
    BuildTable(database, loose);
    database.ExecSQL(QStringLiteral("INSERT INTO GBANKY (Kod, Nazev) VALUES ('0100', 'A'), ('0100', 'B')"));

    try {
        BuildTable(database, *banks);
        FAIL() << "no error";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Tabulku Gbanky.DB nelze obnovit: ")))
            << e.Message().toStdString();
    }
    // The table must still have the loose structure and both rows, so a rebuild that fails may not
    // leave a half-changed table.
    expectTableMatches(database, loose);
    EXPECT_EQ(tableRows(database, banks->name).size(), 2);
}

} // namespace
