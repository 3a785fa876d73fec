// A server connection a closed database leaves idle serves the next database: nothing of the first one's
// session may reach the second, and a connection the server dropped while it waited must not fail an open.

#include "platform/db/DbErrors.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/TDatabase.h"
#include "tests/support/TestServer.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class ServerConnectionPool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!TestServer::Active())
            GTEST_SKIP() << "connections are kept for a server only";
        ASSERT_TRUE(dir.isValid());
    }
    QString folder(const QString &name) const { return dir.filePath(name); }
    static qint64 backendOf(const TDatabase &db)
    {
        return TDatabaseEngine::serverOf(db)->query(QStringLiteral("SELECT pg_backend_pid()")).front()[0].toLongLong();
    }

    QTemporaryDir dir;
};

TEST_F(ServerConnectionPool, AUnitLeftOpenByAClosedDatabaseIsUndoneBeforeTheNextOneStarts)
{
    {
        TDatabase db(folder(QStringLiteral("A")));
        db.ExecSQL(QStringLiteral("CREATE TABLE LIDE (Kod INTEGER)"));
        db.StartTransaction();
        db.ExecSQL(QStringLiteral("INSERT INTO LIDE (Kod) VALUES (1)"));
    }
    TDatabase other(folder(QStringLiteral("B")));
    EXPECT_FALSE(other.InTransaction());
    // Its table of the same name is its own folder's, not the one the connection's last database searched.
    other.ExecSQL(QStringLiteral("CREATE TABLE LIDE (Kod INTEGER)"));
    other.StartTransaction();
    other.ExecSQL(QStringLiteral("INSERT INTO LIDE (Kod) VALUES (2)"));
    other.Commit();
    TDatabase again(folder(QStringLiteral("A")), TDatabase::OpenMode::Existing);
    EXPECT_EQ(again.SelectValue(QStringLiteral("SELECT COUNT(*) FROM LIDE")).toInt(), 0);
}

TEST_F(ServerConnectionPool, AConnectionTheServerDroppedWhileItWaitedGivesWayToANewOne)
{
    qint64 dropped = 0;
    {
        TDatabase db(folder(QStringLiteral("A")));
        db.ExecSQL(QStringLiteral("CREATE TABLE LIDE (Kod INTEGER)"));
        dropped = backendOf(db);
    }
    ServerConnection admin(TestServer::Shared());
    admin.exec(QStringLiteral("SELECT pg_terminate_backend($1::int)"), {dropped});
    for (int i = 0; i < 100 && !admin.query(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid = $1::int"),
                                            {dropped})
                                    .empty();
         ++i)
        QThread::msleep(20);
    TDatabase db(folder(QStringLiteral("A")), TDatabase::OpenMode::Existing);
    EXPECT_NE(backendOf(db), dropped);
    EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM LIDE")).toInt(), 0);
}

} // namespace
