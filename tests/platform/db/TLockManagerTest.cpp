/*
 * Checks how TLockManager sessions that share a folder block one another, and how their locks
 * disappear when a session ends or its process dies. Rival sessions live either in this process or
 * in a child that is driven by text commands. The parent sends one command and reads its answer
 * before going on, which fixes the order of steps across the two processes. A refusal inside this
 * process is caught as an EDBEngineError, while one in the child comes back as a line of text,
 * compared by its beginning.
 */
#include "tests/support/ChildProcess.h"
#include "tests/support/TestServer.h"

#include "platform/db/DbErrors.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/LockKinds.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/ServerLocks.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TLockManager.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace {

// The parent passes the folder and the user name to the child through these environment variables;
// the folder variable also tells the child test that it was started on purpose.
const char *const lockFolderVariable = "TOVREL_LOCK_CHILD_FOLDER";
const char *const userVariable = "TOVREL_LOCK_CHILD_USER";

// The beginning of the child's answer to a refused command. The child adds a space and the message
// after the code, so callers compare with startsWith.
QByteArray refusedWith(int code)
{
    return QByteArray("REFUSED ") + QByteArray::number(code);
}

// The second process: this executable run with the child test selected. It holds one lock manager
// and answers each command line from its parent with "OK" or "REFUSED <code> <message>".
TEST(LockChild, DISABLED_Serve)
{
    // The DISABLED_ prefix keeps this out of an ordinary run; the check also covers a run that
    // includes disabled tests, where the loop would otherwise wait for input.
    if (qEnvironmentVariableIsEmpty(lockFolderVariable))
        GTEST_SKIP() << "runs only as the child of the lock tests";
    TLockManager locks(qEnvironmentVariable(lockFolderVariable), qEnvironmentVariable(userVariable));
    // Sent only after the lock manager is built, so once the parent has seen it the child's
    // session already exists.
    ChildProcess::reply("READY");
    std::string line;
    // The loop ends at "quit" or when the input closes; the lock manager is then destroyed in the
    // normal way.
    while (std::getline(std::cin, line)) {
        // Words are split at spaces, so table names and keys sent by the tests cannot contain one.
        // value() gives an empty string for a missing word, where an index would be out of range.
        const QStringList words = QString::fromStdString(line).split(u' ', Qt::SkipEmptyParts);
        if (words.value(0) == u"quit")
            break;
        // Caught for each command, so a refusal is reported and the child goes on serving with the
        // locks it already has.
        try {
            if (words.value(0) == u"open")
                locks.acquireTable(words.value(1), words.value(2) == u"exclusive");
            else if (words.value(0) == u"close")
                locks.releaseTable(words.value(1), words.value(2) == u"exclusive");
            else if (words.value(0) == u"lock")
                locks.lockRecord(words.value(1), words.value(2));
            ChildProcess::reply("OK");
        } catch (const EDBEngineError &e) {
            ChildProcess::reply("REFUSED " + std::to_string(e.Errors(0).ErrorCode) + ' ' + e.what());
        }
    }
}

// GoogleTest builds a new fixture for each test, so each gets its own empty folder and no lock
// carries over from one to the next.
class LockManager : public testing::Test
{
protected:
    QTemporaryDir dir;
    // The two names differ so that a message can be checked for naming the holder and not the one
    // who asked.
    const QString childUser = QStringLiteral("Jana Nováková");
    const QString parentUser = QStringLiteral("Petr Svoboda");

    QMap<QString, QString> childEnvironment() const
    {
        return {{QString::fromLatin1(lockFolderVariable), dir.path()}, {QString::fromLatin1(userVariable), childUser}};
    }

    // Runs an action that must be refused and returns a copy of the error for closer checks. If
    // nothing is thrown it records a failure and returns a blank error with code 0, so the
    // caller's checks can still run. FAIL() would not compile here, as it returns from the
    // function without a value.
    template <typename F>
    EDBEngineError refusal(F &&action)
    {
        try {
            action();
        } catch (const EDBEngineError &e) {
            return e;
        }
        ADD_FAILURE() << "the lock was granted";
        return EDBEngineError(0, QString());
    }
};

TEST_F(LockManager, TableOpensConflictBetweenProcesses)
{
    ChildProcess child(QStringLiteral("LockChild.DISABLED_Serve"), childEnvironment());
    ASSERT_TRUE(child.ready());
    TLockManager locks(dir.path(), parentUser);
    EXPECT_TRUE(locks.inUseByOthers());
    // The manager's own user comes first, although the child's session was registered earlier.
    EXPECT_EQ(locks.userNames(), (QStringList{parentUser, childUser}));

    // The other process has CDENIK open: an exclusive open is refused and names the holder.
    ASSERT_EQ(child.send("open CDENIK shared"), "OK");
    // The name is in lower case here and in capitals in the child's command: both must mean the
    // same table.
    EDBEngineError inUse = refusal([&] { locks.acquireTable(QStringLiteral("cdenik"), true); });
    EXPECT_TRUE(inUse.HasCode(DbErrorCode::TableInUse));
    EXPECT_TRUE(inUse.Message().contains(childUser)) << inUse.what();
    // Shared opens go together. There is no macro round this call: a refusal would throw and so
    // fail the test.
    locks.acquireTable(QStringLiteral("CDENIK"), false);

    // The other process holds FIRMY exclusively: even a shared open is refused.
    ASSERT_EQ(child.send("open FIRMY exclusive"), "OK");
    EDBEngineError exclusive = refusal([&] { locks.acquireTable(QStringLiteral("Firmy"), false); });
    // The code tells the two conflicts apart: TableInUse when shared opens stand in the way of an
    // exclusive one, FileLocked when the table is already held exclusively.
    EXPECT_TRUE(exclusive.HasCode(DbErrorCode::FileLocked));
    EXPECT_TRUE(exclusive.Message().contains(childUser)) << exclusive.what();

    // Our own exclusive open refuses the child, until we release it.
    locks.acquireTable(QStringLiteral("LFIRMA"), true);
    EXPECT_TRUE(child.send("open lfirma shared").startsWith(refusedWith(DbErrorCode::FileLocked)));
    locks.releaseTable(QStringLiteral("lfirma"), true);
    EXPECT_EQ(child.send("open LFIRMA shared"), "OK");
}

// Opens of a table are counted within one manager: two acquires and one release leave one open,
// which still blocks the child, and only the second release lets it in.
TEST_F(LockManager, TableStaysOpenUntilEveryOpenIsReleased)
{
    ChildProcess child(QStringLiteral("LockChild.DISABLED_Serve"), childEnvironment());
    ASSERT_TRUE(child.ready());
    TLockManager locks(dir.path(), parentUser);
    locks.acquireTable(QStringLiteral("CDENIK"), false);
    locks.acquireTable(QStringLiteral("CDENIK"), false);
    locks.releaseTable(QStringLiteral("CDENIK"), false);
    EXPECT_TRUE(child.send("open CDENIK exclusive").startsWith("REFUSED"));
    locks.releaseTable(QStringLiteral("CDENIK"), false);
    EXPECT_EQ(child.send("open CDENIK exclusive"), "OK");
}

TEST_F(LockManager, RecordLockOfAnotherProcessIsRefusedNamingItsUser)
{
    ChildProcess child(QStringLiteral("LockChild.DISABLED_Serve"), childEnvironment());
    ASSERT_TRUE(child.ready());
    TLockManager locks(dir.path(), parentUser);

    ASSERT_EQ(child.send("lock CDENIK 5"), "OK");
    EDBEngineError e = refusal([&] { locks.lockRecord(QStringLiteral("cdenik"), QStringLiteral("5")); });
    EXPECT_TRUE(e.HasCode(DbErrorCode::RecordLocked));
    // Takes everything after the first colon of the message, which must be the user name alone.
    // Rewording the message with another colon would break this.
    EXPECT_EQ(e.Message().section(u':', 1).trimmed(), childUser);

    locks.lockRecord(QStringLiteral("CDENIK"), QStringLiteral("6"));
    locks.lockRecord(QStringLiteral("CDENIK"), QStringLiteral("6")); // our own again: fine
    EXPECT_TRUE(child.send("lock CDENIK 6").startsWith(refusedWith(DbErrorCode::RecordLocked)));
    EXPECT_EQ(child.send("lock LFIRMA 6"), "OK"); // the same key in another table
    // One unlock is enough although the record was locked twice above: record locks are not
    // counted, unlike table opens.
    locks.unlockRecord(QStringLiteral("Cdenik"), QStringLiteral("6"));
    EXPECT_EQ(child.send("lock CDENIK 6"), "OK");
}

// The manager exists before the child starts and outlives it, so a session already running must
// notice the death by itself, without being created anew.
TEST_F(LockManager, LocksOfADeadProcessAreReleased)
{
    TLockManager locks(dir.path(), parentUser);
    {
        ChildProcess child(QStringLiteral("LockChild.DISABLED_Serve"), childEnvironment());
        ASSERT_TRUE(child.ready());
        ASSERT_EQ(child.send("open CDENIK exclusive"), "OK");
        ASSERT_EQ(child.send("lock CDENIK 5"), "OK");
        EXPECT_TRUE(locks.inUseByOthers());
        // The child gets no "quit", so it does not reach the normal end of its loop, where its
        // lock manager would be destroyed.
        child.kill();
    }
    EXPECT_FALSE(locks.inUseByOthers());
    EXPECT_EQ(locks.userNames(), QStringList{parentUser});
    locks.acquireTable(QStringLiteral("CDENIK"), true);
    locks.lockRecord(QStringLiteral("CDENIK"), QStringLiteral("5"));
}

// Clearing away a dead process's locks, met in the way of a new one, leaves those of a live one standing.
TEST_F(LockManager, ClearingADeadProcessKeepsTheLocksOfALiveOne)
{
    const QString liveUser = QStringLiteral("Karel Dvořák");
    QMap<QString, QString> liveEnvironment = childEnvironment();
    // Replaces the user already in the map, so the two children differ in name and the checks
    // below can tell whose lock is left.
    liveEnvironment.insert(QString::fromLatin1(userVariable), liveUser);
    ChildProcess live(QStringLiteral("LockChild.DISABLED_Serve"), liveEnvironment);
    ASSERT_TRUE(live.ready());
    ASSERT_EQ(live.send("open SCENIK shared"), "OK");
    ASSERT_EQ(live.send("lock SCENIK K2"), "OK");
    // Built before the second child starts, so that child's locks cannot be cleared while this
    // session is being created, only later when they stand in the way.
    TLockManager locks(dir.path(), parentUser);
    {
        ChildProcess dead(QStringLiteral("LockChild.DISABLED_Serve"), childEnvironment());
        ASSERT_TRUE(dead.ready());
        ASSERT_EQ(dead.send("open SPOHYBY shared"), "OK");
        // Both children lock records of SCENIK, K1 and K2, so clearing by table instead of by
        // session would wrongly free K2 as well.
        ASSERT_EQ(dead.send("lock SCENIK K1"), "OK");
        dead.kill();
    }

    locks.lockRecord(QStringLiteral("SCENIK"), QStringLiteral("K1"));
    EDBEngineError record = refusal([&] { locks.lockRecord(QStringLiteral("SCENIK"), QStringLiteral("K2")); });
    EXPECT_TRUE(record.HasCode(DbErrorCode::RecordLocked));
    EXPECT_EQ(record.Message().section(u':', 1).trimmed(), liveUser);

    // An exclusive open succeeds only if the dead child's shared open of SPOHYBY has gone too.
    locks.acquireTable(QStringLiteral("SPOHYBY"), true);
    EDBEngineError table = refusal([&] { locks.acquireTable(QStringLiteral("SCENIK"), true); });
    EXPECT_TRUE(table.HasCode(DbErrorCode::TableInUse));
    EXPECT_TRUE(table.Message().contains(liveUser)) << table.what();

    // K1 now belongs to this process, so the live child must be refused it: the dead lock was
    // replaced, not merely ignored.
    EXPECT_TRUE(live.send("lock SCENIK K1").startsWith(refusedWith(DbErrorCode::RecordLocked)));
    EXPECT_EQ(locks.userNames(), (QStringList{parentUser, liveUser}));
}

// A process of this station that died while the server still keeps its connection (its session's advisory
// lock held): only the station can tell, so the next session registered there removes it and its locks.
TEST_F(LockManager, ANewSessionRemovesTheSessionOfAProcessOfThisStationThatDied)
{
    if (!TestServer::Active())
        GTEST_SKIP() << "the sessions of local files are kept in a file of the folder";
    const TLockManager first(dir.path(), parentUser); // the lock tables made
    // A connection of its own plays the part of the one the server still keeps for the dead
    // process.
    ServerConnection other(TDatabase::ServerOf(dir.path()));
    // The process id of this program, with a start time that is not its own: an id reused since.
    const qint64 dead = other
                            .query(QStringLiteral("INSERT INTO public.tovrel_sessions (folder, station, user_name, "
                                                  "pid, started) VALUES ($1, $2, $3, $4, '0') RETURNING id"),
                                   {ServerPlaceOf(dir.path()), QSysInfo::machineHostName(), childUser,
                                    QCoreApplication::applicationPid()})
                            .front()
                            .value(0)
                            .toLongLong();
    // An advisory lock taken this way belongs to the connection and stays until it closes, so it
    // is still held when the second manager registers. The casts choose the form with two int
    // keys.
    other.exec(QStringLiteral("SELECT pg_advisory_lock($1::int, $2::int)"), {ServerLocks::SessionLockClass, dead});
    other.exec(QStringLiteral("INSERT INTO public.tovrel_locks (session, folder, table_name, kind) "
                              "VALUES ($1, $2, 'CDENIK', $3)"),
               {dead, ServerPlaceOf(dir.path()), int(LockKind::ExclusiveTable)});

    // Creating the manager is the step under test: no lock is requested, so the clearing must
    // happen during registration.
    const TLockManager second(dir.path(), parentUser);
    const auto left = other.query(QStringLiteral("SELECT (SELECT count(*) FROM public.tovrel_sessions WHERE id = $1), "
                                                 "(SELECT count(*) FROM public.tovrel_locks WHERE session = $1)"),
                                  {dead});
    EXPECT_EQ(left.front().value(0).toLongLong(), 0);
    EXPECT_EQ(left.front().value(1).toLongLong(), 0);
}

TEST_F(LockManager, DestroyingTheManagerReleasesItsLocks)
{
    {
        // Two managers in the same process count as separate sessions, so the second is refused
        // just as another process would be.
        TLockManager first(dir.path(), childUser);
        first.acquireTable(QStringLiteral("CDENIK"), true);
        first.lockRecord(QStringLiteral("CDENIK"), QStringLiteral("5"));
        TLockManager second(dir.path(), parentUser);
        EXPECT_THROW(second.acquireTable(QStringLiteral("CDENIK"), false), EDBEngineError);
    }
    TLockManager locks(dir.path(), parentUser);
    EXPECT_FALSE(locks.inUseByOthers());
    locks.acquireTable(QStringLiteral("CDENIK"), true);
    locks.lockRecord(QStringLiteral("CDENIK"), QStringLiteral("5"));
}

// A session ended while the program works on (on the server its connection serves the program's other
// sessions, so only the session's own ending lets its locks go): another station gets what it held.
TEST_F(LockManager, ASessionEndedWhileTheProgramWorksOnLeavesNothingHeld)
{
    // Stays alive throughout, so the program still has a session on this folder when the other one
    // ends.
    const TLockManager staying(dir.path(), parentUser);
    ChildProcess child(QStringLiteral("LockChild.DISABLED_Serve"), childEnvironment());
    ASSERT_TRUE(child.ready());
    {
        TLockManager ending(dir.path(), parentUser);
        ending.acquireTable(QStringLiteral("CDENIK"), true);
        ending.lockRecord(QStringLiteral("CDENIK"), QStringLiteral("5"));
        EXPECT_TRUE(child.send("open CDENIK shared").startsWith(refusedWith(DbErrorCode::FileLocked)));
    }
    // Granted only because the inner block has destroyed its manager; the same table was refused
    // to the child just before.
    EXPECT_EQ(child.send("open CDENIK exclusive"), "OK");
    EXPECT_EQ(child.send("lock CDENIK 5"), "OK");
    EXPECT_EQ(staying.userNames(), (QStringList{parentUser, childUser}));
}

} // namespace
