/*
 * Runs the same checks of folder replacement and removal twice, once on local files and once on a
 * server. Each test builds small company folders in a temporary root, changes them through
 * TFolderReplacement or RemoveDataFolder, then compares tables, files and folder names with what
 * should remain. Row counts tell the data apart: old tables hold one row, staged ones two or
 * three. Opening a folder to list its tables can make it again, so checks that something is gone
 * from disk come before any such listing.
 */
#include "tests/support/TestServer.h"

#include "platform/db/DbErrors.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/FolderReplacement.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Engine
{
    // Becomes the last part of the test's name, as in RemovedFolderTakesItsTablesAlong/Server, so
    // it must be unique and hold only letters and digits.
    const char *name;
    bool server;
};

// Company-like folders under a root of their own, on local files or on the server, whichever the row
// names.
class FolderReplacement : public testing::TestWithParam<Engine>
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TDatabase::SetServer(dir.path(), GetParam().server ? TestServer::Shared() : QString());
    }
    // Runs before the member dir is destroyed, so the root's server setting is cleared while the
    // folder still exists.
    void TearDown() override { TDatabase::SetServer(dir.path(), QString()); }

    QString path(const QString &relative) const { return dir.filePath(relative); }

    // Rows are numbered from 0 to rows - 1. CREATE TABLE has no IF NOT EXISTS, so a table left
    // from an earlier round must be removed before the same folder is filled again.
    static void fill(const QString &folder, const QString &table, int rows)
    {
        TDatabase db(folder);
        db.ExecSQL(QStringLiteral("CREATE TABLE %1 (Cislo INTEGER, Text TEXT)").arg(QuoteIdentifier(table)));
        for (int i = 0; i < rows; ++i)
            db.ExecSQL(QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(QuoteIdentifier(table)),
                       {i, QStringLiteral("řádek %1").arg(i)});
    }
    static void writeText(const QString &file, const QByteArray &text)
    {
        // QFile creates the file but not its parent folders.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    // "TABLE:rows" of the tables a folder reaches, made again where it is missing.
    static QStringList tables(const QString &folder)
    {
        TDatabase db(folder);
        QStringList found;
        for (const QString &name : db.TableNames())
            found << QStringLiteral("%1:%2").arg(
                name.toUpper(),
                db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QuoteIdentifier(name))).toString());
        // Upper case and sorting make the result independent of how the engine spells and orders
        // its table names.
        found.sort();
        return found;
    }
    // A company whose shared folder keeps its tables in the company file, a local folder and a template.
    void makeOld(const QString &company)
    {
        // Must come before the LDATA/S tables are filled, so that they land in the company file; a
        // staged folder has none and keeps its tables without it.
        TDatabase::CreateCompanyFile(path(company));
        fill(path(company + QStringLiteral("/LDATA/S")), QStringLiteral("LFIRMAUC"), 1);
        fill(path(company + QStringLiteral("/LDATA/S")), QStringLiteral("NAVIC"), 1);
        fill(path(company + QStringLiteral("/QDATA/L")), QStringLiteral("QSTARA"), 1);
        writeText(path(company + QStringLiteral("/vzor.txt")), "starý");
    }
    QString makeStaged(const QString &company)
    {
        const QString staged = FreeNameBeside(path(company), QStringLiteral("obnova"));
        fill(QDir(staged).filePath(QStringLiteral("LDATA/S")), QStringLiteral("LFIRMAUC"), 2);
        writeText(QDir(staged).filePath(QStringLiteral("novy.txt")), "nový");
        return staged;
    }
    void expectOld(const QString &company)
    {
        SCOPED_TRACE(company.toStdString());
        EXPECT_EQ(tables(path(company + QStringLiteral("/LDATA/S"))),
                  (QStringList{QStringLiteral("LFIRMAUC:1"), QStringLiteral("NAVIC:1")}));
        EXPECT_EQ(tables(path(company + QStringLiteral("/QDATA/L"))), QStringList{QStringLiteral("QSTARA:1")});
        EXPECT_TRUE(QFileInfo::exists(path(company + QStringLiteral("/vzor.txt"))));
    }
    QStringList entries() const
    {
        // Hidden folders are listed too, so a working folder left behind under a hidden name would
        // also fail the comparison; plain files are not listed.
        return QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir dir;
};

// Alfa starts with LFIRMAUC:1 and NAVIC:1 and the staged folder has only LFIRMAUC:2. Finding
// LFIRMAUC:2 alone therefore proves both that the new table arrived and that NAVIC did not
// survive.
TEST_P(FolderReplacement, StagedFolderTakesThePlaceWithItsTablesOnly)
{
    makeOld(QStringLiteral("Alfa"));
    const QString staged = makeStaged(QStringLiteral("Alfa"));
    TFolderReplacement replacement;
    replacement.Replace(staged, path(QStringLiteral("Alfa")));
    replacement.Commit();

    EXPECT_EQ(tables(path(QStringLiteral("Alfa/LDATA/S"))), QStringList{QStringLiteral("LFIRMAUC:2")});
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Alfa/novy.txt"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Alfa/vzor.txt"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Alfa/QDATA"))));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Alfa")});
    // Made again, neither the old local folder nor the old company file finds an old table.
    EXPECT_EQ(tables(path(QStringLiteral("Alfa/QDATA/L"))), QStringList());
    // With a company file present, LDATA/S reads its tables from there, so the LFIRMAUC:2 seen
    // above no longer shows and an old table that outlived its file would.
    TDatabase::CreateCompanyFile(path(QStringLiteral("Alfa")));
    EXPECT_EQ(tables(path(QStringLiteral("Alfa/LDATA/S"))), QStringList());
}

// Covers both ways of removal: Alfa goes through Remove and Commit, Beta through RemoveDataFolder.
// Folders missing from disk do not prove that the tables are gone, so each place is made again and
// must come up empty.
TEST_P(FolderReplacement, RemovedFolderTakesItsTablesAlong)
{
    makeOld(QStringLiteral("Alfa"));
    makeOld(QStringLiteral("Beta"));
    TFolderReplacement removal;
    removal.Remove(path(QStringLiteral("Alfa")));
    removal.Commit();
    EXPECT_TRUE(RemoveDataFolder(path(QStringLiteral("Beta"))));
    EXPECT_TRUE(entries().isEmpty());
    for (const QString &company : {QStringLiteral("Alfa"), QStringLiteral("Beta")}) {
        SCOPED_TRACE(company.toStdString());
        EXPECT_EQ(tables(path(company + QStringLiteral("/QDATA/L"))), QStringList());
        TDatabase::CreateCompanyFile(path(company));
        EXPECT_EQ(tables(path(company + QStringLiteral("/LDATA/S"))), QStringList());
    }
}

TEST_P(FolderReplacement, AFailureHalfWayPutsEverythingBack)
{
    const struct
    {
        const char *name;
        bool serverOnly; // local files have no tables for another program to hold
        // Sets up the obstacle and returns what keeps it in force. The shared_ptr<void> still
        // destroys the real object behind it, and is empty when there is nothing to hold.
        std::function<std::shared_ptr<void>(FolderReplacement &)> hinder;
    } rows[] = {
        {"the second staged folder is missing", false,
         [](FolderReplacement &t) {
             RemoveDataFolder(t.path(QStringLiteral("Beta-novy")));
             return std::shared_ptr<void>();
         }},
        {"another program reads a table of the second folder", true,
         [](FolderReplacement &t) {
             // It holds the table until it ends its transaction, so the old tables cannot go.
             auto other = std::make_shared<ServerConnection>(TestServer::Shared());
             // Without an open transaction the SELECT would give up its hold on the table as soon
             // as it finished.
             other->exec(QStringLiteral("BEGIN"));
             other->exec(QStringLiteral("SELECT COUNT(*) FROM %1.%2")
                             .arg(QuoteIdentifier(ServerSchemaOfFile(
                                      t.path(QStringLiteral("Beta/") + TDatabase::CompanyFileName()))),
                                  QuoteIdentifier(QStringLiteral("NAVIC"))));
             return std::shared_ptr<void>(other);
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.serverOnly && !GetParam().server)
            continue;
        // Clears what the previous round left. Beta cannot be cleared at the end of that round,
        // because the holder may still be reading its table until the loop body is left.
        for (const QString &company : {QStringLiteral("Alfa"), QStringLiteral("Beta")})
            RemoveDataFolder(path(company));
        makeOld(QStringLiteral("Alfa"));
        makeOld(QStringLiteral("Beta"));
        const QString alfaStaged = makeStaged(QStringLiteral("Alfa"));
        // A fixed name instead of a free one, because the first row's hinder receives only the
        // fixture and must find this folder by name.
        const QString betaStaged = path(QStringLiteral("Beta-novy"));
        fill(QDir(betaStaged).filePath(QStringLiteral("LDATA/S")), QStringLiteral("LFIRMAUC"), 3);
        const std::shared_ptr<void> holder = row.hinder(*this);

        TFolderReplacement replacement;
        replacement.SetBusyLimit(200);
        // Nothing hinders Alfa, so finding it old afterwards shows that one failing folder undoes
        // the whole set. Both Replace calls stand outside EXPECT_THROW: the failure has to come
        // from Commit.
        replacement.Replace(alfaStaged, path(QStringLiteral("Alfa")));
        replacement.Replace(betaStaged, path(QStringLiteral("Beta")));
        EXPECT_THROW(replacement.Commit(), EDatabaseError);

        expectOld(QStringLiteral("Alfa"));
        expectOld(QStringLiteral("Beta"));
        // The staged folder is back where it was built, its tables with it.
        EXPECT_EQ(tables(QDir(alfaStaged).filePath(QStringLiteral("LDATA/S"))),
                  QStringList{QStringLiteral("LFIRMAUC:2")});
        RemoveDataFolder(alfaStaged);
        RemoveDataFolder(betaStaged);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, FolderReplacement,
                         testing::Values(Engine{"LocalFiles", false}, Engine{"Server", true}),
                         [](const testing::TestParamInfo<Engine> &info) { return std::string(info.param.name); });

} // namespace
