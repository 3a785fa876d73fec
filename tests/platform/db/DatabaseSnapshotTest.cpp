#include "tests/support/ChildProcess.h"
#include "tests/support/TestServer.h"

#include "platform/db/DatabaseSnapshot.h"
#include "platform/db/DbErrors.h"
#include "platform/db/FolderUsers.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TLockManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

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
    QString file(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
};

TEST_F(DatabaseSnapshot, CopyHoldsTheTablesOfAWriterInWork)
{
    // An open unit of work elsewhere is not in the copy; what was committed is.
    TDatabase writer(folder());
    writer.StartTransaction();
    writer.ExecSQL(QStringLiteral("INSERT INTO GOBCE VALUES ('60200', 'Brno')"));
    WriteDatabaseSnapshot(folder(), file("kopie.sqlite"));
    writer.Rollback();
    EXPECT_EQ(CheckDatabaseFile(file("kopie.sqlite")), QString());
    EXPECT_EQ(DatabaseFileTables(file("kopie.sqlite")),
              (QStringList{QStringLiteral("GBANKY"), QStringLiteral("GOBCE")}));
    TDatabase copy(dir.filePath(QStringLiteral("jinde")));
    ReplaceTablesFrom(dir.filePath(QStringLiteral("jinde")), {file("kopie.sqlite")});
    EXPECT_EQ(copy.SelectValue(QStringLiteral("SELECT COUNT(*) FROM GOBCE")).toInt(), 1);
}

TEST_F(DatabaseSnapshot, NamedTablesOnly)
{
    EXPECT_EQ(WriteTablesSnapshot(folder(), {QStringLiteral("gbanky.db"), QStringLiteral("GCHYBI")}, file("banky.DB")),
              QStringList{QStringLiteral("GBANKY")});
    EXPECT_EQ(DatabaseFileTables(file("banky.DB")), QStringList{QStringLiteral("GBANKY")});
}

TEST_F(DatabaseSnapshot, ReplacedTablesKeepTheirIndexesAndOthersStay)
{
    WriteTablesSnapshot(folder(), {QStringLiteral("GBANKY")}, file("banky.DB"));
    db->ExecSQL(QStringLiteral("DELETE FROM GBANKY"));
    db->ExecSQL(QStringLiteral("INSERT INTO GOBCE VALUES ('60200', 'Brno')"));
    ReplaceTablesFrom(folder(), {file("banky.DB")});
    EXPECT_EQ(
        db->SelectValue(QStringLiteral("SELECT Nazev FROM GBANKY WHERE Kod = ?"), {QStringLiteral("0800")}).toString(),
        QStringLiteral("Česká spořitelna"));
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT COUNT(*) FROM GOBCE")).toInt(), 2);
    // The unique index came along: a second bank of the same name is refused.
    EXPECT_THROW(db->ExecSQL(QStringLiteral("INSERT INTO GBANKY VALUES ('0100', 'Česká spořitelna')")), EDatabaseError);
}

TEST_F(DatabaseSnapshot, ReplacingAllDropsTheTablesTheFilesLack)
{
    WriteTablesSnapshot(folder(), {QStringLiteral("GBANKY")}, file("banky.DB"));
    db->ExecSQL(QStringLiteral("DELETE FROM GBANKY"));
    ReplaceAllTablesFrom(folder(), {file("banky.DB")});
    EXPECT_EQ(db->TableNames(), QStringList{QStringLiteral("GBANKY")});
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT COUNT(*) FROM GBANKY")).toInt(), 1);
}

TEST_F(DatabaseSnapshot, ABrokenFileReplacesNothing)
{
    WriteTablesSnapshot(folder(), {QStringLiteral("GBANKY")}, file("banky.DB"));
    QFile broken(file("obce.DB"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    db->ExecSQL(QStringLiteral("DELETE FROM GBANKY"));
    EXPECT_FALSE(CheckDatabaseFile(file("obce.DB")).isEmpty());
    EXPECT_FALSE(CheckDatabaseFile(file("chybi.DB")).isEmpty());
    EXPECT_THROW(ReplaceTablesFrom(folder(), {file("banky.DB"), file("obce.DB")}), EDatabaseError);
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT COUNT(*) FROM GBANKY")).toInt(), 0);
}

TEST_F(DatabaseSnapshot, FolderWithoutTablesGivesNoCopy)
{
    EXPECT_FALSE(FolderHasDatabase(dir.filePath(QStringLiteral("prazdna"))));
    EXPECT_THROW(WriteDatabaseSnapshot(dir.filePath(QStringLiteral("prazdna")), file("nic.sqlite")), EDatabaseError);
    EXPECT_FALSE(QFile::exists(file("nic.sqlite")));
}

// A company whose shared folders each keep a file of their own, moved into the company file.
class GatherCompany : public testing::Test
{
public:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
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
    EXPECT_EQ(TDatabase::DataFileOf(ledgerFolder()), companyFile());
    EXPECT_FALSE(QFile::exists(folderFile(ledgerFolder())));
    EXPECT_FALSE(QFile::exists(folderFile(documentsFolder())));
    // Neither the file built aside nor what its check left beside it stays behind.
    for (const char *left : {".new", ".new-wal", ".new-shm"})
        EXPECT_FALSE(QFile::exists(companyFile() + QString::fromLatin1(left))) << left;
    TDatabase db(documentsFolder());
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
             TDatabase(t.documentsFolder()).ExecSQL(QStringLiteral("CREATE TABLE lfirmauc (X TEXT)"));
         }},
        {"a damaged folder file",
         [](const GatherCompany &t) {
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
        build(QString::fromUtf8(row.name));
        row.spoil(*this);
        EXPECT_THROW(GatherCompanyFile(company()), EDatabaseError);
        EXPECT_FALSE(QFile::exists(companyFile()));
        EXPECT_FALSE(QFile::exists(companyFile() + QStringLiteral(".new")));
        EXPECT_EQ(TDatabase::DataFileOf(ledgerFolder()), folderFile(ledgerFolder()));
        TDatabase ledger(ledgerFolder());
        EXPECT_EQ(ledger.SelectValue(QStringLiteral("SELECT COUNT(*) FROM LFIRMAUC")).toInt(), 1);
    }
}

TEST(FolderUsers, OnlyAnotherProgramCounts)
{
    QTemporaryDir dir;
    const QString sub = dir.filePath(QStringLiteral("LDATA/S"));
    QDir().mkpath(sub);
    TLockManager own(sub, QStringLiteral("Petr"));
    EXPECT_FALSE(IsFolderUsedByOtherProgram(dir.path()));
    ChildProcess child(QStringLiteral("LockChild.DISABLED_Serve"),
                       {{QStringLiteral("TOVREL_LOCK_CHILD_FOLDER"), sub},
                        {QStringLiteral("TOVREL_LOCK_CHILD_USER"), QStringLiteral("Jana")}});
    ASSERT_TRUE(child.ready());
    EXPECT_TRUE(IsFolderUsedByOtherProgram(dir.path()));
    child.kill();
    EXPECT_FALSE(IsFolderUsedByOtherProgram(dir.path()));
}

} // namespace
