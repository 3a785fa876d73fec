/*
 * Copies databases that are in use, puts tables back from such copies, moves the files of a
 * company's folders into one file, and copies that file as a whole. The fixtures build small
 * databases in a temporary folder; a test runs one operation and then looks at the result through
 * a connection or directly on the disk. Where an operation is made to fail, the test checks that
 * no half-done result stays. Two tests start a child process, because what they check shows only
 * when a second program holds a lock or keeps writing.
 */
#include "tests/support/ChildProcess.h"
#include "tests/support/TestServer.h"

#include "platform/db/DatabaseSnapshot.h"
#include "platform/db/DbErrors.h"
#include "platform/db/EngineAccess.h" // the layer's own table found and damaged in the local file
#include "platform/db/FolderUsers.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TLockManager.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The connection in db stays open through each test, so copies are taken from, and tables put back
// into, a folder that is in use.
class DatabaseSnapshot : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<TDatabase>(folder());
        db->ExecSQL(QStringLiteral("CREATE TABLE GBANKY (Kod TEXT COLLATE CS PRIMARY KEY, Nazev TEXT)"));
        db->ExecSQL(QStringLiteral("CREATE UNIQUE INDEX GBANKY_NAZEV ON GBANKY (Nazev COLLATE CS)"));
        db->ExecSQL(QStringLiteral("CREATE TABLE GOBCE (Psc TEXT, Nazev TEXT)"));
        db->ExecSQL(QStringLiteral("INSERT INTO GBANKY VALUES (?, ?)"),
                    {QStringLiteral("0800"), QStringLiteral("Česká spořitelna")});
        db->ExecSQL(QStringLiteral("INSERT INTO GOBCE VALUES (?, ?)"),
                    {QStringLiteral("11000"), QStringLiteral("Praha")});
    }
    QString folder() const { return dir.filePath(QStringLiteral("GDATA")); }
    // Copies lie beside the GDATA folder, not in it, and so stay apart from the folder's own
    // database.
    QString file(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
};

TEST_F(DatabaseSnapshot, CopyHoldsTheTablesOfAWriterInWork)
{
    // An open unit of work elsewhere is not in the copy; what was committed is.
    TDatabase writer(folder());
    // The transaction stays open across the copy and is rolled back only afterwards, so the Brno
    // row is pending at the moment the copy is made.
    writer.StartTransaction();
    writer.ExecSQL(QStringLiteral("INSERT INTO GOBCE VALUES ('60200', 'Brno')"));
    WriteDatabaseSnapshot(folder(), file("kopie.sqlite"));
    writer.Rollback();
    EXPECT_EQ(CheckDatabaseFile(file("kopie.sqlite")), QString());
    EXPECT_EQ(DatabaseFileTables(file("kopie.sqlite")),
              (QStringList{QStringLiteral("GBANKY"), QStringLiteral("GOBCE")}));
    TDatabase copy(dir.filePath(QStringLiteral("jinde")));
    ReplaceTablesFrom(dir.filePath(QStringLiteral("jinde")), {file("kopie.sqlite")});
    // Only Praha was committed; 2 would mean that the pending row got into the copy.
    EXPECT_EQ(copy.SelectValue(QStringLiteral("SELECT COUNT(*) FROM GOBCE")).toInt(), 1);
}

TEST_F(DatabaseSnapshot, NamedTablesOnly)
{
    // A name is matched whatever its case and with a .db ending, so gbanky.db finds GBANKY. GCHYBI
    // does not exist and is left out of the answer without an error.
    EXPECT_EQ(WriteTablesSnapshot(folder(), {QStringLiteral("gbanky.db"), QStringLiteral("GCHYBI")}, file("banky.DB")),
              QStringList{QStringLiteral("GBANKY")});
    EXPECT_EQ(DatabaseFileTables(file("banky.DB")), QStringList{QStringLiteral("GBANKY")});
}

TEST_F(DatabaseSnapshot, ReplacedTablesKeepTheirIndexesAndOthersStay)
{
    WriteTablesSnapshot(folder(), {QStringLiteral("GBANKY")}, file("banky.DB"));
    // Emptying GBANKY after the copy makes its return visible, while the row added to GOBCE would
    // be lost if that table were touched as well.
    db->ExecSQL(QStringLiteral("DELETE FROM GBANKY"));
    db->ExecSQL(QStringLiteral("INSERT INTO GOBCE VALUES ('60200', 'Brno')"));
    ReplaceTablesFrom(folder(), {file("banky.DB")});
    EXPECT_EQ(
        db->SelectValue(QStringLiteral("SELECT Nazev FROM GBANKY WHERE Kod = ?"), {QStringLiteral("0800")}).toString(),
        QStringLiteral("Česká spořitelna"));
    // Praha from the set-up and Brno added after the copy.
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT COUNT(*) FROM GOBCE")).toInt(), 2);
    // The unique index came along: a second bank of the same name is refused.
    EXPECT_THROW(db->ExecSQL(QStringLiteral("INSERT INTO GBANKY VALUES ('0100', 'Česká spořitelna')")), EDatabaseError);
}

TEST_F(DatabaseSnapshot, ReplacingAllDropsTheTablesTheFilesLack)
{
    WriteTablesSnapshot(folder(), {QStringLiteral("GBANKY")}, file("banky.DB"));
    db->ExecSQL(QStringLiteral("DELETE FROM GBANKY"));
    // The file holds GBANKY alone, so GOBCE is dropped and not kept as ReplaceTablesFrom would
    // keep it.
    ReplaceAllTablesFrom(folder(), {file("banky.DB")});
    EXPECT_EQ(db->TableNames(), QStringList{QStringLiteral("GBANKY")});
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT COUNT(*) FROM GBANKY")).toInt(), 1);
}

TEST_F(DatabaseSnapshot, ABrokenFileReplacesNothing)
{
    WriteTablesSnapshot(folder(), {QStringLiteral("GBANKY")}, file("banky.DB"));
    QFile broken(file("obce.DB"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // A page of x is not a database, as the file lacks the header one starts with.
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    db->ExecSQL(QStringLiteral("DELETE FROM GBANKY"));
    // The check answers with a message when something is wrong and with an empty string when the
    // file is in order; a file that does not exist counts as wrong.
    EXPECT_FALSE(CheckDatabaseFile(file("obce.DB")).isEmpty());
    EXPECT_FALSE(CheckDatabaseFile(file("chybi.DB")).isEmpty());
    // The good file comes first on purpose. If the files were applied one at a time, GBANKY would
    // be filled again before the broken one was met.
    EXPECT_THROW(ReplaceTablesFrom(folder(), {file("banky.DB"), file("obce.DB")}), EDatabaseError);
    // Still empty, so the good file was not applied either.
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT COUNT(*) FROM GBANKY")).toInt(), 0);
}

TEST_F(DatabaseSnapshot, FolderWithoutTablesGivesNoCopy)
{
    EXPECT_FALSE(FolderHasDatabase(dir.filePath(QStringLiteral("prazdna"))));
    EXPECT_THROW(WriteDatabaseSnapshot(dir.filePath(QStringLiteral("prazdna")), file("nic.sqlite")), EDatabaseError);
    // The refused copy must not leave an empty file that could pass for a result.
    EXPECT_FALSE(QFile::exists(file("nic.sqlite")));
}

// A company whose shared folders each keep a file of their own, moved into the company file.
class GatherCompany : public testing::Test
{
public:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Takes a name so that one test can build several companies side by side. Both connections end
    // with the method, leaving one file in each of the two folders.
    void build(const QString &name)
    {
        m_name = name;
        TDatabase ledger(ledgerFolder());
        ledger.ExecSQL(QStringLiteral("CREATE TABLE LFIRMAUC (NazevUctu TEXT, BaUcet TEXT)"));
        ledger.ExecSQL(QStringLiteral("CREATE UNIQUE INDEX LFIRMAUC_UCET ON LFIRMAUC (BaUcet)"));
        ledger.ExecSQL(QStringLiteral("INSERT INTO LFIRMAUC VALUES (?, ?)"),
                       {QStringLiteral("Banka"), QStringLiteral("123/0800")});
        TDatabase documents(documentsFolder());
        documents.ExecSQL(QStringLiteral("CREATE TABLE CBANKA (DoklRada TEXT, DoklCislo TEXT)"));
        documents.ExecSQL(QStringLiteral("INSERT INTO CBANKA VALUES (?, ?)"),
                          {QStringLiteral("B"), QStringLiteral("1")});
    }
    QString company() const { return dir.filePath(m_name); }
    QString ledgerFolder() const { return QDir(company()).filePath(QStringLiteral("LDATA/S")); }
    QString documentsFolder() const { return QDir(company()).filePath(QStringLiteral("CDATA/S")); }
    QString folderFile(const QString &folder) const { return QDir(folder).filePath(TDatabase::fileName()); }
    QString companyFile() const { return QDir(company()).filePath(TDatabase::CompanyFileName()); }

    QTemporaryDir dir;
    QString m_name;
};

TEST_F(GatherCompany, TablesMoveWholeIntoOneFile)
{
    build(QStringLiteral("Firma"));
    EXPECT_TRUE(GatherCompanyFile(company()));
    // Asking for the folder's data file now leads to the company file, which is how later
    // connections find the moved tables.
    EXPECT_EQ(TDatabase::DataFileOf(ledgerFolder()), companyFile());
    EXPECT_FALSE(QFile::exists(folderFile(ledgerFolder())));
    EXPECT_FALSE(QFile::exists(folderFile(documentsFolder())));
    // Neither the file built aside nor what its check left beside it stays behind.
    for (const char *left : {".new", ".new-wal", ".new-shm"})
        EXPECT_FALSE(QFile::exists(companyFile() + QString::fromLatin1(left))) << left;
    TDatabase db(documentsFolder());
    // Both folders live in one file now, so the ledger's tables are in the connection's main
    // schema and need no prefix, as the LFIRMAUC query below shows.
    EXPECT_EQ(db.SchemaFor(ledgerFolder()), QStringLiteral("main"));
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CBANKA")).toInt(), 1);
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT BaUcet FROM LFIRMAUC")).toString(), QStringLiteral("123/0800"));
    // The index came along.
    EXPECT_THROW(db.ExecSQL(QStringLiteral("INSERT INTO LFIRMAUC VALUES ('Jiná', '123/0800')")), EDatabaseError);
    // Once in the company file there is nothing more to move.
    EXPECT_FALSE(GatherCompanyFile(company()));
}

TEST_F(GatherCompany, AFailureLeavesTheFoldersAsTheyWere)
{
    const struct
    {
        const char *name;
        std::function<void(const GatherCompany &)> spoil;
        bool localFiles = false; // a server reads no folder file
    } rows[] = {
        {"a table in two folders",
         [](const GatherCompany &t) {
             // Table names are compared without regard to case, so this clashes with the ledger's
             // LFIRMAUC: the two can stand in separate files but not in a single one.
             TDatabase(t.documentsFolder()).ExecSQL(QStringLiteral("CREATE TABLE lfirmauc (X TEXT)"));
         }},
        {"a damaged folder file",
         [](const GatherCompany &t) {
             // WriteOnly empties the file first, so nothing of the documents database is left.
             QFile broken(t.folderFile(t.documentsFolder()));
             ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
             broken.write(QByteArray(4096, 'x'));
         },
         true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.localFiles && TestServer::Active())
            continue;
        // The row's name serves as the company's name, which gives each case fresh folders.
        build(QString::fromUtf8(row.name));
        row.spoil(*this);
        EXPECT_THROW(GatherCompanyFile(company()), EDatabaseError);
        EXPECT_FALSE(QFile::exists(companyFile()));
        EXPECT_FALSE(QFile::exists(companyFile() + QStringLiteral(".new")));
        // The ledger must still be found in its own folder's file, with its row in place, although
        // that file was sound and only the other folder caused the failure.
        EXPECT_EQ(TDatabase::DataFileOf(ledgerFolder()), folderFile(ledgerFolder()));
        TDatabase ledger(ledgerFolder());
        EXPECT_EQ(ledger.SelectValue(QStringLiteral("SELECT COUNT(*) FROM LFIRMAUC")).toInt(), 1);
    }
}

// A company kept in one file: a ledger and a documents table with their indexes (one a search index),
// and a table of the layer's own beside them.
class CopyCompany : public testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        if (TestServer::Active())
            GTEST_SKIP() << "a company on a server is copied table by table";
        // Comes before the folders are opened, so that both put their tables into the company
        // file. That is what lets write fill the two tables through one connection.
        TDatabase::CreateCompanyFile(source());
        TDatabase ledger(folder(source(), "LDATA/S"));
        ledger.ExecSQL(QStringLiteral("CREATE TABLE LFIRMAUC (Id INTEGER, NazevUctu TEXT COLLATE CS, BaUcet TEXT)"));
        ledger.ExecSQL(QStringLiteral("CREATE UNIQUE INDEX LFIRMAUC_UCET ON LFIRMAUC (BaUcet)"));
        ledger.ExecSQL(QStringLiteral("CREATE INDEX \"search$LFIRMAUC$NazevUctu\" ON LFIRMAUC (NazevUctu COLLATE CS_CI)"));
        ledger.ExecSQL(QStringLiteral("CREATE TABLE tovrel_work (X TEXT)"));
        // Missing from the list in tables(), so the copy has to leave it out.
        ledger.ExecSQL(QStringLiteral("CREATE TABLE GMIMO (X TEXT)"));
        ledger.ExecSQL(QStringLiteral("INSERT INTO tovrel_work VALUES ('stav zdroje')"));
        TDatabase documents(folder(source(), "CDATA/S"));
        documents.ExecSQL(QStringLiteral("CREATE TABLE CBANKA (Id INTEGER, DoklRada TEXT, Text TEXT)"));
        documents.ExecSQL(QStringLiteral("CREATE INDEX CBANKA_ID ON CBANKA (Id)"));
        documents.StartTransaction();
        // 2000 rows with 200 characters of text each make the file span many pages, so the copy is
        // more than a single small read.
        for (int i = 1; i <= 2000; ++i)
            write(documents, i);
        documents.Commit();
    }
    // One save of the other station: a row in each folder, in one commit.
    static void write(TDatabase &db, int id)
    {
        db.ExecSQL(QStringLiteral("INSERT INTO CBANKA VALUES (?, 'B', ?)"), {id, QString(200, QLatin1Char('x'))});
        db.ExecSQL(QStringLiteral("INSERT INTO LFIRMAUC VALUES (?, ?, ?)"),
                   {id, QStringLiteral("Účet %1").arg(id), QStringLiteral("%1/0800").arg(id)});
    }
    // The tables the new company takes: tovrel_work named too, which is never taken.
    static QStringList tables()
    {
        // The lower-case lfirmauc also checks that case does not matter.
        return {QStringLiteral("lfirmauc"), QStringLiteral("CBANKA"), QStringLiteral("tovrel_work")};
    }
    QString source() const { return dir.filePath(QStringLiteral("Firma")); }
    QString target() const { return dir.filePath(QStringLiteral("Kopie")); }
    static QString folder(const QString &company, const char *sub) { return QDir(company).filePath(QLatin1String(sub)); }
    static QString companyFile(const QString &company) { return QDir(company).filePath(TDatabase::CompanyFileName()); }
    // Every entry of the file's schema but those of the tables left out, and every row, as text.
    static QStringList content(const QString &company)
    {
        TDatabase db(folder(company, "LDATA/S"));
        QStringList lines;
        QStringList tables;
        {
            // Entries without SQL text are the indexes SQLite makes by itself, and they are
            // skipped. The inner ORDER BY fixes the order before the entries are joined, and
            // splitting at the line ends lets a failed comparison show which entry differs.
            const QVariant rows = db.SelectValue(QStringLiteral("SELECT group_concat(type || ' ' || name || ' ' || "
                                                                "tbl_name || ' ' || sql, char(10)) FROM (SELECT * FROM "
                                                                "sqlite_master WHERE sql IS NOT NULL AND tbl_name NOT LIKE 'tovrel%' AND tbl_name <> 'GMIMO' "
                                                                "ORDER BY name)"));
            lines << rows.toString().split(QLatin1Char('\n'));
        }
        // The rowid is part of each line, so a copy that numbered the rows anew would differ even
        // with the same values. The first letter of the table picks the text column: NazevUctu for
        // LFIRMAUC, Text for CBANKA.
        for (const char *table : {"LFIRMAUC", "CBANKA"})
            lines << db.SelectValue(QStringLiteral("SELECT group_concat(x, char(10)) FROM (SELECT quote(rowid) || '|' || "
                                                   "Id || '|' || quote(%1) AS x FROM %2 ORDER BY rowid)")
                                        .arg(QLatin1String(table[0] == 'L' ? "NazevUctu" : "Text"), QLatin1String(table)))
                         .toString();
        return lines;
    }

    QTemporaryDir dir;
};

TEST_F(CopyCompany, CopyHoldsTheTablesIndexesAndRowsButNotTheLayersOwn)
{
    QDir().mkpath(target());
    ASSERT_TRUE(CopyCompanyFile(source(), target(), tables()));
    EXPECT_EQ(content(target()), content(source()));
    // content() leaves these two out on both sides, so their absence from the copy has to be
    // checked here.
    for (const char *left : {"TOVREL_WORK", "GMIMO"})
        EXPECT_FALSE(TDatabase(folder(target(), "LDATA/S")).TableExists(QStringLiteral("main"), QLatin1String(left)))
            << left;
    TDatabase copy(folder(target(), "CDATA/S"));
    EXPECT_EQ(TDatabase::DataFileOf(folder(target(), "CDATA/S")), companyFile(target()));
    // In WAL mode readers go on while another connection writes, and the copy has to have it like
    // a company file in use.
    EXPECT_EQ(copy.SelectValue(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(CheckDatabaseFile(companyFile(target())), QString());
    for (const char *left : {".new", ".new-wal", ".new-shm"})
        EXPECT_FALSE(QFile::exists(companyFile(target()) + QString::fromLatin1(left))) << left;
    // The unique index came along.
    EXPECT_THROW(copy.ExecSQL(QStringLiteral("INSERT INTO LFIRMAUC VALUES (0, 'Jiný', '1/0800')")), EDatabaseError);
}

TEST_F(CopyCompany, NothingWhereTheWholeFileCannotGo)
{
    // A target that has its company file already keeps it as it is.
    TDatabase::CreateCompanyFile(target());
    // The whole file is kept as bytes, since any write to it, even one that left the tables alike,
    // would count as a change.
    const QByteArray before = [&] {
        QFile f(companyFile(target()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_FALSE(CopyCompanyFile(source(), target(), tables()));
    QFile after(companyFile(target()));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    // A source that keeps its folders in files of their own has no company file to copy.
    const QString folders = dir.filePath(QStringLiteral("Slozky"));
    // Without a company file the folder gets a file of its own, so this source has nothing to copy
    // whole; the answer is false and not an exception.
    TDatabase(folder(folders, "LDATA/S")).ExecSQL(QStringLiteral("CREATE TABLE LFIRMAUC (X TEXT)"));
    EXPECT_FALSE(CopyCompanyFile(folders, dir.filePath(QStringLiteral("Jinam")), tables()));
    EXPECT_FALSE(QFile::exists(companyFile(dir.filePath(QStringLiteral("Jinam")))));
}

TEST_F(CopyCompany, AFailureOrACopyCutShortLeavesNoCompanyFile)
{
    QDir().mkpath(target());
    // What a copy killed half way left: the file being built and its log.
    for (const char *left : {".new", ".new-wal"}) {
        QFile f(companyFile(target()) + QString::fromLatin1(left));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    // The layer's own table damaged in the source: the copy fails after all its pages are written.
    const int root = TDatabase(folder(source(), "LDATA/S"))
                         .SelectValue(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'tovrel_work'"))
                         .toInt();
    {
        TDatabase db(folder(source(), "LDATA/S"));
        // Moves the pages still in the log into the main file and empties the log. Otherwise a
        // later reader could take the good page from the log and never see the damage. The block
        // ends the connection before the file is written directly.
        db.ExecSQL(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    QFile file(companyFile(source()));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const int pageSize = 4096;
    // SQLite numbers pages from 1, so page n starts at (n - 1) * 4096: page 5, for example, at
    // byte 16384. The size has to match the page size of the file.
    ASSERT_TRUE(file.seek(qint64(root - 1) * pageSize));
    file.write(QByteArray(pageSize, '\xff'));
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Read after the damage, so the comparison at the end shows that the failed copy wrote nothing
    // into its source.
    const QByteArray sourceBefore = file.readAll();
    file.close();

    EXPECT_THROW(CopyCompanyFile(source(), target(), tables()), EDatabaseError);
    EXPECT_FALSE(QFile::exists(companyFile(target())));
    // Covers the files laid there by hand as well as those this attempt made.
    for (const char *left : {".new", ".new-wal", ".new-shm"})
        EXPECT_FALSE(QFile::exists(companyFile(target()) + QString::fromLatin1(left))) << left;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), sourceBefore);
}

// The other station: writes saves into the company of TOVREL_COMPANY_WRITER_FOLDER from its "run" on, answering
// once the first is committed, until it is killed.
TEST(CompanyWriter, DISABLED_Serve)
{
    const QString company = qEnvironmentVariable("TOVREL_COMPANY_WRITER_FOLDER");
    if (company.isEmpty())
        GTEST_SKIP() << "runs only as the child of the copy test";
    // Reports that it is up and then waits, so the parent decides when the writing begins. If the
    // input ends or holds another word, the child leaves without writing.
    ChildProcess::reply("READY");
    std::string line;
    if (!std::getline(std::cin, line) || line != "run")
        return;
    TDatabase db(CopyCompany::folder(company, "CDATA/S"));
    // Ids start far above the 2000 of the fixture, so the unique index on the account never
    // refuses a row. The loop has no end of its own; the parent kills the process.
    for (int id = 1000000;; ++id) {
        db.StartTransaction();
        CopyCompany::write(db, id);
        db.Commit();
        // Sent after the first commit and only once, so that on OK the parent knows at least one
        // save is in the file.
        if (id == 1000000)
            ChildProcess::reply("OK");
    }
}

TEST_F(CopyCompany, CopyWhileAnotherStationWritesIsOneState)
{
    ChildProcess writer(QStringLiteral("CompanyWriter.DISABLED_Serve"),
                        {{QStringLiteral("TOVREL_COMPANY_WRITER_FOLDER"), source()}});
    ASSERT_TRUE(writer.ready());
    // Waiting for OK makes sure the copy finds at least one row of the other station.
    ASSERT_EQ(writer.send("run"), QByteArray("OK"));
    QDir().mkpath(target());
    ASSERT_TRUE(CopyCompanyFile(source(), target(), tables()));
    TDatabase copy(folder(target(), "LDATA/S"));
    const int documents = copy.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CBANKA")).toInt();
    const int accounts = copy.SelectValue(QStringLiteral("SELECT COUNT(*) FROM LFIRMAUC")).toInt();
    EXPECT_GT(documents, 2000); // the station's saves had begun
    // Each save adds one row to both tables, so a copy mixing pages from before and after a commit
    // could show differing counts.
    EXPECT_EQ(documents, accounts);
    EXPECT_EQ(copy.SelectValue(QStringLiteral("SELECT MAX(Id) FROM CBANKA")),
              copy.SelectValue(QStringLiteral("SELECT MAX(Id) FROM LFIRMAUC")));
    EXPECT_EQ(CheckDatabaseFile(companyFile(target())), QString());
    // and goes on after the copy: the copy held no lock that stopped it (a fast copy may end before the
    // station's next commit, so it is waited for)
    TDatabase original(folder(source(), "LDATA/S"));
    QDeadlineTimer deadline(60000);
    // Starts from the count in the copy, so the loop ends once the source holds more rows than
    // were copied, or after 60 seconds, when the last check fails.
    int after = documents;
    while (after <= documents && !deadline.hasExpired()) {
        QThread::msleep(5);
        after = original.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CBANKA")).toInt();
    }
    // Stops the writer before the final check, as it would otherwise write on without end.
    writer.kill();
    EXPECT_GT(after, documents);
}

TEST(FolderUsers, OnlyAnotherProgramCounts)
{
    QTemporaryDir dir;
    const QString sub = dir.filePath(QStringLiteral("LDATA/S"));
    QDir().mkpath(sub);
    // A lock manager in this same process must not count as another user, although it works in the
    // folder asked about.
    TLockManager own(sub, QStringLiteral("Petr"));
    EXPECT_FALSE(IsFolderUsedByOtherProgram(dir.path()));
    ChildProcess child(QStringLiteral("LockChild.DISABLED_Serve"),
                       {{QStringLiteral("TOVREL_LOCK_CHILD_FOLDER"), sub},
                        {QStringLiteral("TOVREL_LOCK_CHILD_USER"), QStringLiteral("Jana")}});
    ASSERT_TRUE(child.ready());
    // The question is put for the top folder while the child works in LDATA/S below it, so folders
    // further down have to be looked into.
    EXPECT_TRUE(IsFolderUsedByOtherProgram(dir.path()));
    child.kill();
    // The killed child had no chance to sign off, so what it left behind must not pass for a
    // running program.
    EXPECT_FALSE(IsFolderUsedByOtherProgram(dir.path()));
}

} // namespace
