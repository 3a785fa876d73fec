#include "platform/db/DatabaseSnapshot.h"
#include "platform/db/DbStatement.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestServer.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A table's definition as the server's catalogue shows it, read once and kept for the program's length:
// whatever changed the table since - a statement of this program, a unit of work, another program, a
// database made again from its template or tables put back from a saved file - the definition read is the
// catalogue's of that moment, never one kept from before.
namespace {

const char *const folderVariable = "TOVREL_DEFINITIONS_FOLDER";

QStringList described(const QList<TColumnInfo> &columns, const QList<TIndexInfo> &indexes)
{
    QStringList lines;
    for (const TColumnInfo &c : columns)
        lines << QStringLiteral("%1 %2%3 [%4] %5")
                     .arg(c.name, c.declaredType, c.notNull ? QStringLiteral(" NOT NULL") : QString(), c.defaultLiteral,
                          c.collation);
    for (const TIndexInfo &index : indexes) {
        QStringList parts;
        for (const TIndexInfo::Part &part : index.parts)
            parts << part.column + (part.descending ? QStringLiteral(" DESC ") : QStringLiteral(" ")) + part.collation;
        lines << QStringLiteral("%1%2 (%3)").arg(index.name, index.unique ? QStringLiteral(" UNIQUE") : QString(),
                                                 parts.join(QStringLiteral(", ")));
    }
    return lines;
}

// As a table is opened: through what is kept.
QStringList opened(const TDatabase &db)
{
    QList<TColumnInfo> columns;
    QList<TIndexInfo> indexes;
    db.ReadTable(QStringLiteral("main"), QStringLiteral("ADRESY"), columns, indexes);
    EXPECT_FALSE(columns.isEmpty());
    return described(columns, indexes);
}

// Straight from the catalogue.
QStringList catalogue(const TDatabase &db)
{
    return described(db.Columns(QStringLiteral("main"), QStringLiteral("ADRESY")),
                     db.Indexes(QStringLiteral("main"), QStringLiteral("ADRESY")));
}

void createAdresy(TDatabase &db)
{
    db.ExecSQL(QStringLiteral("CREATE TABLE ADRESY (Kod INTEGER, Nazev VARCHAR(30))"));
    db.ExecSQL(QStringLiteral("CREATE UNIQUE INDEX \"ADRESY$primary\" ON ADRESY (Kod)"));
    db.ExecSQL(QStringLiteral("CREATE INDEX \"ADRESY$ixNazev\" ON ADRESY (Nazev)"));
}

// Runs server SQL on the table ADRESY of the database's folder, statements apart by "; ": %1 its qualified
// name, %2 its stored column Nazev, %3 its schema.
void onServer(TDatabase &db, const QString &sql)
{
    ServerConnection *server = TDatabaseEngine::serverOf(db);
    ASSERT_TRUE(server);
    TDatabaseEngine::endReadSnapshot(db);
    const QString schema = TDatabaseEngine::serverSchemaOf(db);
    const auto stored = server->query(
        QStringLiteral("SELECT c.relname, a.attname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "JOIN pg_attribute a ON a.attrelid = c.oid AND lower(a.attname) = 'nazev' "
                       "WHERE n.nspname = $1 AND upper(c.relname) = 'ADRESY' AND c.relkind = 'r'"),
        {schema});
    ASSERT_EQ(stored.size(), 1u);
    const QString quotedSchema = QuoteIdentifier(schema);
    for (QString statement : sql.split(QStringLiteral("; ")))
        server->exec(statement
                         .replace(QStringLiteral("%1"),
                                  quotedSchema + QLatin1Char('.') + QuoteIdentifier(stored[0][0].toString()))
                         .replace(QStringLiteral("%2"), QuoteIdentifier(stored[0][1].toString()))
                         .replace(QStringLiteral("%3"), quotedSchema));
}

struct ChangeRow
{
    const char *name;
    const char *sql; // server SQL, see onServer
};

class ServerDefinitions : public testing::TestWithParam<ChangeRow>
{
protected:
    void SetUp() override
    {
        if (!TestServer::Active())
            GTEST_SKIP() << "the definitions kept are those of a server's catalogue";
        db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("LDATA/S")));
        createAdresy(*db);
    }

    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
};

TEST_P(ServerDefinitions, AChangedTableIsReadAsTheCatalogueShowsIt)
{
    const QStringList before = opened(*db);
    ASSERT_EQ(before, catalogue(*db));
    onServer(*db, QString::fromUtf8(GetParam().sql));
    const QStringList after = catalogue(*db);
    EXPECT_NE(after, before) << "the change changed nothing the layer reads";
    EXPECT_EQ(opened(*db), after);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ServerDefinitions,
    testing::Values(ChangeRow{"addedColumn", "ALTER TABLE %1 ADD COLUMN \"CENA\" numeric(15,2)"},
                    ChangeRow{"droppedColumn", "ALTER TABLE %1 DROP COLUMN %2"},
                    ChangeRow{"newDefault", "ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT 'nic'"},
                    ChangeRow{"widerType", "ALTER TABLE %1 ALTER COLUMN %2 TYPE varchar(60)"},
                    ChangeRow{"notNull", "ALTER TABLE %1 ALTER COLUMN %2 SET NOT NULL"},
                    ChangeRow{"otherCollation", "ALTER TABLE %1 ALTER COLUMN %2 TYPE varchar(30) COLLATE \"POSIX\""},
                    ChangeRow{"addedIndex", "CREATE INDEX \"ADRESY$ixDruhy\" ON %1 (%2 DESC)"},
                    ChangeRow{"droppedIndex", "DROP INDEX %3.\"ADRESY$ixNazev\""},
                    ChangeRow{"renamedIndex", "ALTER INDEX %3.\"ADRESY$ixNazev\" RENAME TO \"ADRESY$ixJmeno\""},
                    ChangeRow{"tableMadeAgain", "DROP TABLE %1; CREATE TABLE %1 (\"KOD\" integer, %2 text)"}),
    [](const auto &info) { return std::string(info.param.name); });

// Inside a unit of work every change of the unit is written by the same transaction: a read between two of
// them must not be kept as the table's definition.
TEST_F(ServerDefinitions, ChangesInsideOneUnitOfWorkAreEachReadAsTheyAre)
{
    opened(*db);
    db->StartTransaction();
    onServer(*db, QStringLiteral("ALTER TABLE %1 ADD COLUMN \"CENA\" numeric(15,2)"));
    EXPECT_EQ(opened(*db), catalogue(*db));
    onServer(*db, QStringLiteral("ALTER TABLE %1 ALTER COLUMN \"CENA\" TYPE numeric(18,4)"));
    EXPECT_EQ(opened(*db), catalogue(*db));
    onServer(*db, QStringLiteral("ALTER TABLE %1 ALTER COLUMN \"CENA\" SET DEFAULT 0"));
    EXPECT_EQ(opened(*db), catalogue(*db));
    db->Commit();
    const QStringList committed = catalogue(*db);
    EXPECT_TRUE(committed.join(u'\n').contains(QStringLiteral("NUMERIC(18,4)"), Qt::CaseInsensitive))
        << committed.join(u'\n').toStdString();
    EXPECT_EQ(opened(*db), committed);

    db->StartTransaction();
    onServer(*db, QStringLiteral("ALTER TABLE %1 DROP COLUMN \"CENA\""));
    EXPECT_EQ(opened(*db), catalogue(*db));
    db->Rollback();
    EXPECT_EQ(opened(*db), committed);
}

TEST_F(ServerDefinitions, AMissingTableHasNoColumnsAndOneMadeSinceHasItsOwn)
{
    QList<TColumnInfo> columns{TColumnInfo{}};
    QList<TIndexInfo> indexes{TIndexInfo{}};
    db->ReadTable(QStringLiteral("main"), QStringLiteral("NENI"), columns, indexes);
    EXPECT_TRUE(columns.isEmpty());
    EXPECT_TRUE(indexes.isEmpty());
    db->ExecSQL(QStringLiteral("CREATE TABLE NENI (Kod INTEGER)"));
    db->ReadTable(QStringLiteral("main"), QStringLiteral("NENI"), columns, indexes);
    EXPECT_EQ(columns.size(), 1);
}

// Tables put back from a saved file, as a restore puts them, are read as saved.
TEST_F(ServerDefinitions, TablesPutBackFromASavedFileAreReadAsSaved)
{
    QTemporaryDir saved;
    TDatabase::SetServer(saved.path(), QString()); // the saved file is a local one
    const QString savedFolder = saved.filePath(QStringLiteral("LDATA/S"));
    {
        TDatabase local(savedFolder);
        local.ExecSQL(QStringLiteral("CREATE TABLE ADRESY (Kod INTEGER, Ulice VARCHAR(40))"));
    }
    onServer(*db, QStringLiteral("ALTER TABLE %1 ADD COLUMN \"CENA\" numeric(15,2)"));
    const QStringList changed = opened(*db);
    ReplaceAllTablesFrom(db->Folder(), {QDir(savedFolder).filePath(TDatabase::fileName())});
    const QStringList restored = catalogue(*db);
    EXPECT_NE(restored, changed);
    EXPECT_TRUE(restored.join(u'\n').contains(QStringLiteral("Ulice"), Qt::CaseInsensitive));
    EXPECT_EQ(opened(*db), restored);
}

// The other program: changes the table ADRESY of the folder it is given, answering "OK": "change" adds a
// column, "retype" widens the column Nazev.
TEST(ServerDefinitionsChild, DISABLED_ChangesTheTable)
{
    if (qEnvironmentVariableIsEmpty(folderVariable))
        GTEST_SKIP() << "runs only as the child of the definitions' tests";
    TDatabase db(qEnvironmentVariable(folderVariable), TDatabase::OpenMode::Existing);
    ChildProcess::serve([&](const QStringList &words) {
        if (words.value(0) == u"change") {
            onServer(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN \"CENA\" numeric(15,2)"));
            ChildProcess::reply("OK");
        } else if (words.value(0) == u"retype") {
            onServer(db, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE varchar(60)"));
            ChildProcess::reply("OK");
        }
    });
}

TEST_F(ServerDefinitions, AChangeByAnotherProgramIsReadAsItsCatalogueShowsIt)
{
    const QStringList before = opened(*db);
    ChildProcess other(QStringLiteral("ServerDefinitionsChild.DISABLED_ChangesTheTable"),
                       {{QString::fromLatin1(folderVariable), db->Folder()}});
    ASSERT_TRUE(other.ready());
    ASSERT_EQ(other.send("change"), "OK");
    const QStringList after = catalogue(*db);
    EXPECT_NE(after, before);
    EXPECT_EQ(opened(*db), after);
    other.send("quit");
}

// The declared type of the column Nazev: as a statement's result names it, and as the catalogue has it.
QString resultType(const TDatabase &db, const QString &sql)
{
    const std::unique_ptr<DbStatement> statement = PrepareStatement(db, sql);
    statement->step();
    return statement->columnDeclType(0);
}

QString catalogueType(const TDatabase &db)
{
    for (const TColumnInfo &column : db.Columns(QStringLiteral("main"), QStringLiteral("ADRESY")))
        if (column.name.compare(QLatin1String("Nazev"), Qt::CaseInsensitive) == 0)
            return column.declaredType;
    return QString();
}

// The statements on a table opened again name its columns' types as they are since another program changed
// them, not as a statement prepared before the change learnt them.
TEST_F(ServerDefinitions, AStatementOnATableOpenedAgainNamesTheTypesAnotherProgramChanged)
{
    opened(*db);
    const QString before = catalogueType(*db);
    ASSERT_EQ(resultType(*db, QStringLiteral("SELECT Nazev, Kod FROM ADRESY")), before);
    ChildProcess other(QStringLiteral("ServerDefinitionsChild.DISABLED_ChangesTheTable"),
                       {{QString::fromLatin1(folderVariable), db->Folder()}});
    ASSERT_TRUE(other.ready());
    ASSERT_EQ(other.send("retype"), "OK");
    const QString after = catalogueType(*db);
    ASSERT_NE(after, before);
    opened(*db);
    EXPECT_EQ(resultType(*db, QStringLiteral("SELECT Nazev FROM ADRESY WHERE Kod > 0")), after);
    other.send("quit");
}

// A database made again from its template holds the template's tables, not those of the copy it replaces;
// and a copy made after the template changed holds the template's new ones.
TEST(ServerDefinitionsCopies, ADatabaseMadeAgainFromItsTemplateHoldsTheTemplatesTables)
{
    if (!TestServer::Active())
        GTEST_SKIP() << "the definitions kept are those of a server's catalogue";
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("LDATA/S"));
    const QString source = TestServer::UniqueName(QStringLiteral("definitions_source"));
    const QString copy = TestServer::UniqueName(QStringLiteral("definitions_copy"));
    const auto useDatabase = [&](const QString &name) { TDatabase::SetServer(root.path(), TestServer::ConnectionTo(name)); };
    TestServer::CreateDatabase(source, TestServer::EmptyTemplate());
    useDatabase(source);
    QStringList made;
    {
        TDatabase db(folder);
        createAdresy(db);
        made = opened(db);
    }
    TestServer::CreateDatabase(copy, source);
    useDatabase(copy);
    {
        TDatabase db(folder, TDatabase::OpenMode::Existing);
        EXPECT_EQ(opened(db), made);
        onServer(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN \"CENA\" numeric(15,2)"));
        EXPECT_EQ(opened(db), catalogue(db));
        EXPECT_NE(opened(db), made);
    }
    TestServer::DropDatabase(copy);
    TestServer::CreateDatabase(copy, source);
    {
        TDatabase db(folder, TDatabase::OpenMode::Existing);
        EXPECT_EQ(catalogue(db), made);
        EXPECT_EQ(opened(db), made);
    }
    useDatabase(source);
    {
        TDatabase db(folder, TDatabase::OpenMode::Existing);
        onServer(db, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE varchar(60)"));
        made = catalogue(db);
    }
    TestServer::DropDatabase(copy);
    TestServer::CreateDatabase(copy, source);
    useDatabase(copy);
    {
        TDatabase db(folder, TDatabase::OpenMode::Existing);
        EXPECT_EQ(catalogue(db), made);
        EXPECT_EQ(opened(db), made);
    }
    TDatabase::SetServer(root.path(), TestServer::Shared());
    TestServer::DropDatabase(copy);
    TestServer::DropDatabase(source);
}

} // namespace
