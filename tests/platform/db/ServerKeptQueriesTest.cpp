// Statements of fixed texts a connection runs at every table's open and close are prepared once and kept:
// a later run plans nothing anew, and a run that failed keeps nothing the server does not hold, so the next
// run neither fails on a statement that was never prepared nor undoes less than the whole run.

#include "platform/db/DbErrors.h"
#include "platform/db/ServerConnection.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

namespace {

const QString countOf = QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE statement = $1");
const QString plus = QStringLiteral("SELECT $1::int + 1");

class ServerKeptQueries : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!TestServer::Active())
            GTEST_SKIP() << "statements are prepared on a server only";
        conn = std::make_unique<ServerConnection>(TestServer::Shared());
    }
    qint64 preparedAs(const QString &sql) { return conn->query(countOf, {sql}).front()[0].toLongLong(); }

    std::unique_ptr<ServerConnection> conn;
};

TEST_F(ServerKeptQueries, AStatementRunAgainIsNotPreparedAgain)
{
    for (int run = 1; run <= 3; ++run) {
        const auto rows = conn->queriesKept({{plus, {run}}, {plus, {run * 10}}});
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].front()[0].toInt(), run + 1);
        EXPECT_EQ(rows[1].front()[0].toInt(), run * 10 + 1);
        EXPECT_EQ(preparedAs(plus), 1) << "run " << run;
    }
}

struct FailureRow
{
    const char *name;
    const char *failing; // run before a statement new to the connection
    const char *reason;  // what the server's refusal says
    qint64 lockKey;      // a transaction of its own under this lock, or none
};

class ServerKeptQueryFailures : public ServerKeptQueries, public testing::WithParamInterface<FailureRow>
{};

TEST_P(ServerKeptQueryFailures, TheStatementAfterTheFailingOneRunsLater)
{
    const QString failing = QString::fromLatin1(GetParam().failing);
    try {
        conn->queriesKept({{failing, {}}, {plus, {1}}}, GetParam().lockKey);
        FAIL() << "the failing statement ran";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String(GetParam().reason))) << e.Message().toStdString();
    }
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(conn->queriesKept({{plus, {41}}}, GetParam().lockKey).front().front()[0].toInt(), 42);
    EXPECT_THROW(conn->queriesKept({{failing, {}}}, GetParam().lockKey), EDatabaseError);
    EXPECT_EQ(conn->queriesKept({{plus, {1}}}).front().front()[0].toInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ServerKeptQueryFailures,
    testing::Values(FailureRow{"notPrepared", "SELECT FROM nowhere_at_all", "nowhere_at_all", 0},
                    FailureRow{"failsWhenRun", "SELECT 1 / (count(*)::int - count(*)::int) FROM pg_class",
                               "division by zero", 0},
                    FailureRow{"notPreparedUnderLock", "SELECT FROM nowhere_at_all", "nowhere_at_all", 0x6b657074},
                    FailureRow{"failsWhenRunUnderLock", "SELECT 1 / (count(*)::int - count(*)::int) FROM pg_class",
                               "division by zero", 0x6b657074}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
