#include "tests/support/DbToolsFixture.h"

#include "lib/datasets/TableFiles.h"
#include "lib/util/DatabaseInUse.h"
#include "lib/util/DbConfig.h"
#include "platform/db/TLockManager.h"

#include <QDir>

TEST_F(DbToolsFixture, FolderInUseWhileAnotherSessionHoldsIt)
{
    const QString folder = dir.filePath(QStringLiteral("data"));
    EXPECT_FALSE(IsFolderLocked(dir.filePath(QStringLiteral("nothing"))));
    EXPECT_NO_THROW(CheckDatabaseNotInUse(folder));
    {
        TLockManager other(folder, QStringLiteral("Jana"));
        EXPECT_TRUE(IsFolderLocked(folder));
        EXPECT_TRUE(IsDatabaseInUse(dir.path()));
        try {
            CheckDatabaseNotInUse(folder);
            FAIL() << "no failure";
        } catch (const EDatabaseInUse &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Databáze %1 je právě používána").arg(folder));
        }
        TLockManager own(folder, QStringLiteral("Petr"));
        QStringList users;
        GetBdeUserNames(own, users);
        EXPECT_EQ(users, (QStringList{QStringLiteral("Petr"), QStringLiteral("Jana")}));
        EXPECT_EQ(GetBdeUserCount(own), 2);
    }
    EXPECT_NO_THROW(CheckDatabaseNotInUse(folder));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(TDatabase::fileName())));
}

// The sessions on a company kept in the company file are kept beside that file, for each of its folders.
TEST_F(DbToolsFixture, CompanyFileFolderInUseWhileAnotherSessionHoldsTheCompany)
{
    const QString company = dir.filePath(QStringLiteral("Firma"));
    const QString ledger = QDir(company).filePath(QStringLiteral("LDATA/S"));
    TDatabase::CreateCompanyFile(company);
    EXPECT_FALSE(IsFolderLocked(ledger));
    {
        TLockManager other(company, QStringLiteral("Jana"));
        EXPECT_TRUE(HasLockTable(ledger));
        EXPECT_TRUE(IsFolderLocked(ledger));
        EXPECT_TRUE(IsDatabaseInUse(company));
        EXPECT_THROW(CheckDatabaseNotInUse(ledger), EDatabaseInUse);
    }
    EXPECT_FALSE(IsFolderLocked(ledger));
}

TEST(DbErrorsTest, LockConflictsAndKeyViolations)
{
    QString user;
    EXPECT_TRUE(IsLockConflict(EDBEngineError::recordLocked(QStringLiteral("GFIRMY"), QStringLiteral(" Jana ")), user));
    EXPECT_EQ(user, QStringLiteral("Jana"));
    EXPECT_TRUE(IsLockConflict(EDBEngineError(DbErrorCode::TableInUse, QStringLiteral("Table in use: x")), user));
    EXPECT_EQ(user, QString());
    EXPECT_FALSE(IsLockConflict(EDBEngineError(DbErrorCode::KeyViolation, QStringLiteral("Key violation")), user));
    EXPECT_TRUE(IsKeyViolation(EDBEngineError(
        {{DbErrorCode::EngineFailure, QStringLiteral("a")}, {DbErrorCode::KeyViolation, QStringLiteral("b")}})));
    EXPECT_FALSE(IsKeyViolation(EDatabaseError(QStringLiteral("Key violation"))));
}

TEST(DbConfigTest, SharingSettingsAreSatisfied)
{
    EXPECT_TRUE(GetBdeLocalShare());
    EXPECT_GE(GetBdeSharedMemSize(), 4096);
    EXPECT_EQ(GetBdeTableLevel(), 7);
    EXPECT_NO_THROW(SetBdeLocalShare(true));
    const struct
    {
        const char *name;
        QString param;
        QString message;
    } refused[] = {
        {"no semicolon", QStringLiteral("LOCAL SHARE"),
         QStringLiteral("Chybný dotaz na nastavení databáze: cesta a položka se oddělují středníkem.")},
        {"unknown entry", QStringLiteral("\\SYSTEM\\INIT\\;NOTHING"),
         QStringLiteral("Položka \\SYSTEM\\INIT\\;NOTHING v nastavení databáze neexistuje.")},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        try {
            GetBdeConfigValue(c.param);
            ADD_FAILURE() << "no failure";
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST_F(DbToolsFixture, TablesAreCopiedRenamedAndDeletedInTheirDatabases)
{
    createDocuments();
    auto docs = table(QStringLiteral("Doklady"));
    docs->Open();
    addDocument(*docs, QStringLiteral("PF"), QStringLiteral("1"), QStringLiteral("Adam"));
    addDocument(*docs, QStringLiteral("PF"), QStringLiteral("2"), QStringLiteral("Bára"));
    docs->Close();
    db->AddAlias(QStringLiteral("TovrelWork"), dir.filePath(QStringLiteral("work")));

    CopyTable(*db, QString(), QStringLiteral("Doklady.DB"), QStringLiteral("TovrelWork"), QStringLiteral("Kopie"));
    EXPECT_THROW(
        CopyTable(*db, QString(), QStringLiteral("Doklady"), QStringLiteral("TovrelWork"), QStringLiteral("Kopie")),
        EDatabaseError);
    RenameTable(*db, QStringLiteral("TovrelWork"), QStringLiteral("Kopie"), QStringLiteral("Zaloha"));
    auto copy = table(QStringLiteral("Zaloha"));
    copy->SetDatabaseName(QStringLiteral("TovrelWork"));
    EXPECT_TRUE(CreateTableClone(*copy)->Exists());
    EXPECT_EQ(CreateTableClone(*copy)->DatabaseName(), QStringLiteral("TovrelWork"));
    copy->Open();
    EXPECT_EQ(copy->RecordCount(), 2);
    copy->UpdateIndexDefs();
    ASSERT_NE(copy->IndexDefs().Primary(), nullptr);
    EXPECT_EQ(copy->IndexDefs().Primary()->Fields, QStringLiteral("Rada;Cislo"));
    EXPECT_NE(copy->IndexDefs().Find(QStringLiteral("ixJmeno")), nullptr);
    copy->Close();

    EXPECT_TRUE(DeleteTable(*db, QStringLiteral("TovrelWork"), QStringLiteral("Zaloha")));
    EXPECT_FALSE(DeleteTable(*db, QStringLiteral("TovrelWork"), QStringLiteral("Kopie")));
    EXPECT_FALSE(copy->Exists());
}
