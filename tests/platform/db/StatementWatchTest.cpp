#include "DbTestSupport.h"

#include "platform/db/DbErrors.h"
#include "platform/db/StatementWatch.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"

#include <QElapsedTimer>

namespace {

using StatementWatch = DbFixture;

// A statement that would count for hours.
const char *const kEndless = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000000000) "
                             "SELECT COUNT(*) FROM c";

} // namespace

// A watch asked to stop interrupts a running statement, which fails; the database goes on serving.
TEST_F(StatementWatch, AStopInterruptsTheStatementOnEitherEngine)
{
    int ticks = 0;
    QElapsedTimer clock;
    clock.start();
    {
        TStatementWatch watch(*db, [&] { return ++ticks >= 3; }, 1024 * 1024);
        TQuery q(db.get());
        q.SetSQL(QLatin1String(kEndless));
        EXPECT_THROW(q.Open(), EDatabaseError);
        EXPECT_TRUE(watch.Interrupted());
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT 1 + 1")).toInt(), 2);
}

// A watch that never asks to stop leaves a statement its result.
TEST_F(StatementWatch, AStatementWithinTheBoundsEnds)
{
    TStatementWatch watch(*db, [] { return false; }, 1024 * 1024);
    EXPECT_EQ(db->SelectValue(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE "
                                             "x < 1000) SELECT COUNT(*) FROM c"))
                  .toInt(),
              1000);
    EXPECT_FALSE(watch.Interrupted());
}

// Locally a value beyond the bound fails its statement before it takes the memory; the bound ends with
// the watch.
TEST_F(StatementWatch, AValueBeyondTheBoundFailsLocally)
{
    if (db->OnServer())
        GTEST_SKIP() << "the bound of a value is the local engine's";
    {
        TStatementWatch watch(*db, [] { return false; }, 1024 * 1024);
        EXPECT_THROW(db->SelectValue(QStringLiteral("SELECT zeroblob(200000000)")), EDatabaseError);
    }
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT length(zeroblob(2000000))")).toInt(), 2000000);
}
