/*
 * Tests table and record locks between two real processes, since locks held against another
 * station cannot be shown by one program alone. The parent starts this same executable as a child,
 * waits for its READY, and then sends one command at a time and reads one answer. Both work on the
 * same data folder through databases of their own, under different user names, so a refusal can be
 * checked for its code and for the name of the holder. The order of commands matters: the child
 * has one table, and a lock it still holds affects the steps that follow.
 */
#include "DbTestSupport.h"
#include "tests/support/ChildProcess.h"

#include "platform/db/TUnitOfWork.h"

#include <iostream>
#include <string>

namespace {

// These carry the data folder and the user name to the child. An empty folder variable makes the
// child test skip itself.
const char *const tableChildFolderVariable = "TOVREL_TABLE_CHILD_FOLDER";
const char *const tableChildUserVariable = "TOVREL_TABLE_CHILD_USER";

// The other station: this executable run with the child test selected. It works on the table OSOBY of
// the parent's data folder through its own database and answers each command with "OK" or
// "REFUSED <code> <message>": "open shared|exclusive", "edit <Kod>", "post", "cancel", "close".
TEST(TableChild, DISABLED_Serve)
{
    if (qEnvironmentVariableIsEmpty(tableChildFolderVariable))
        GTEST_SKIP() << "runs only as the child of the table lock tests";
    TDatabase db(qEnvironmentVariable(tableChildFolderVariable));
    db.SetUserName(qEnvironmentVariable(tableChildUserVariable));
    TTable table(&db);
    table.SetTableName(QStringLiteral("Osoby.DB"));
    // The parent waits for this word before its first command.
    ChildProcess::reply("READY");
    std::string line;
    // Ends at quit or when the input is closed, so the child does not wait on once the parent's
    // end of the pipe is gone. A command it does not know is answered with OK.
    while (std::getline(std::cin, line)) {
        const QStringList words = QString::fromStdString(line).split(u' ', Qt::SkipEmptyParts);
        const QString command = words.value(0);
        if (command == u"quit")
            break;
        try {
            if (command == u"open") {
                // Set at each open, because the table object is used again and would otherwise
                // keep the mode of the open before.
                table.SetExclusive(words.value(1) == u"exclusive");
                table.Open();
            } else if (command == u"edit") {
                if (!table.FindKey({words.value(1).toInt()}))
                    throw EDatabaseError(QStringLiteral("no such record"));
                table.Edit();
            } else if (command == u"post") {
                // The child writes a fixed town, which lets the parent see that a row was changed
                // by the other process.
                table.FieldByName(QStringLiteral("Mesto"))->SetAsString(QStringLiteral("Kolín"));
                table.Post();
            } else if (command == u"cancel") {
                table.Cancel();
            } else if (command == u"close") {
                table.Close();
            }
            ChildProcess::reply("OK");
        } catch (const EDBEngineError &e) {
            // Engine errors carry a code and are answered with REFUSED, which the parent compares.
            // Other database errors, such as a record not found, say ERROR and so cannot pass for
            // a refused lock.
            ChildProcess::reply("REFUSED " + std::to_string(e.Errors(0).ErrorCode) + ' ' + e.what());
        } catch (const EDatabaseError &e) {
            ChildProcess::reply(std::string("ERROR ") + e.what());
        }
    }
}

class TableLocks : public DbFixture
{
protected:
    // The user name is set before the first table is opened. The table used for writing ends with
    // this method, so it does not stand in the way of an exclusive open later.
    void SetUp() override
    {
        DbFixture::SetUp();
        db->SetUserName(parentUser);
        createPeople();
        auto t = makeTable();
        t->Open();
        for (int kod = 1; kod <= 3; ++kod)
            addPerson(*t, kod, QStringLiteral("Osoba %1").arg(kod));
    }

    ChildProcess child()
    {
        return ChildProcess(QStringLiteral("TableChild.DISABLED_Serve"),
                            {{QString::fromLatin1(tableChildFolderVariable), db->Folder()},
                             {QString::fromLatin1(tableChildUserVariable), childUser}});
    }

    // If the action succeeds, the failure is recorded and an error with code 0 is returned, so the
    // caller's checks go on and fail in the normal way.
    template <typename F>
    static EDBEngineError refusal(F &&action)
    {
        try {
            action();
        } catch (const EDBEngineError &e) {
            return e;
        }
        ADD_FAILURE() << "the lock was granted";
        return EDBEngineError(0, QString());
    }

    static QByteArray refusedWith(int code) { return QByteArray("REFUSED ") + QByteArray::number(code); }

    const QString childUser = QStringLiteral("Jana Nováková");
    const QString parentUser = QStringLiteral("Petr Svoboda");
};

TEST_F(TableLocks, ExclusiveOpenIsRefusedWhileAnotherProcessHasTheTableOpen)
{
    ChildProcess other = child();
    ASSERT_TRUE(other.ready());
    ASSERT_EQ(other.send("open shared"), "OK");

    // The child opened Osoby.DB and this is OSOBY: both names mean the same table, and the lock
    // must hold for either.
    auto t = makeTable("OSOBY");
    t->SetExclusive(true);
    EDBEngineError inUse = refusal([&] { t->Open(); });
    EXPECT_TRUE(inUse.HasCode(DbErrorCode::TableInUse)) << inUse.what();
    EXPECT_TRUE(inUse.Message().contains(childUser)) << inUse.what();
    EXPECT_FALSE(t->Active());

    ASSERT_EQ(other.send("close"), "OK");
    // The refused table still has its exclusive setting, so the same object can simply try again.
    t->Open();
    // Our exclusive open keeps the other process out, even from a shared open.
    EXPECT_TRUE(other.send("open shared").startsWith(refusedWith(DbErrorCode::FileLocked)));
    t->Close();
    EXPECT_EQ(other.send("open shared"), "OK");
}

TEST_F(TableLocks, EditOfARecordLockedElsewhereIsRefusedNamingTheUser)
{
    ChildProcess other = child();
    ASSERT_TRUE(other.ready());
    ASSERT_EQ(other.send("open shared"), "OK");
    ASSERT_EQ(other.send("edit 2"), "OK");

    auto t = makeTable();
    t->Open();
    ASSERT_TRUE(t->FindKey({2}));
    EDBEngineError locked = refusal([&] { t->Edit(); });
    EXPECT_TRUE(locked.HasCode(DbErrorCode::RecordLocked));
    // The holder's name follows the first colon of the message, so a change of that text must keep
    // the colon.
    EXPECT_EQ(locked.Message().section(u':', 1).trimmed(), childUser);
    EXPECT_EQ(t->State(), dsBrowse);

    // Our own lock is seen there too, and each ends with Post, Cancel or Close.
    ASSERT_TRUE(t->FindKey({3}));
    t->Edit();
    // The child gives up record 2 first, so that its next edit starts from browsing.
    EXPECT_TRUE(other.send("cancel").startsWith("OK"));
    EXPECT_TRUE(other.send("edit 3").startsWith(refusedWith(DbErrorCode::RecordLocked)));
    EXPECT_TRUE(other.send("edit 3").contains(parentUser.toUtf8()));
    t->Cancel();
    ASSERT_EQ(other.send("edit 3"), "OK");
    ASSERT_EQ(other.send("post"), "OK");
    t->Refresh();
    ASSERT_TRUE(t->FindKey({3}));
    EXPECT_EQ(t->FieldByName("Mesto")->AsString(), QStringLiteral("Kolín"));
    // Even a Post with nothing changed must free the record, as the child's edit shows.
    t->Edit();
    t->Post();
    ASSERT_EQ(other.send("edit 3"), "OK");
    // The child closes in the middle of an edit, and below the parent does the same; in both
    // directions the other side must get the record afterwards.
    ASSERT_EQ(other.send("close"), "OK");
    ASSERT_TRUE(t->FindKey({3}));
    t->Edit();
    t->Close();
    ASSERT_EQ(other.send("open shared"), "OK");
    EXPECT_EQ(other.send("edit 3"), "OK");
}

// A record written inside a unit of work stays locked after its post until this program locks another
// record or the unit ends, committed or undone: no record stays locked after the unit.
TEST_F(TableLocks, ARecordPostedInAUnitIsFreeAtTheNextLockOrTheUnitsEnd)
{
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "undone");
        ChildProcess other = child();
        ASSERT_TRUE(other.ready());
        ASSERT_EQ(other.send("open shared"), "OK");
        auto t = makeTable();
        t->Open();
        {
            // Leaving the block without Commit undoes the unit, so the second round tests the
            // release by the destructor.
            TUnitOfWork unit(*db);
            ASSERT_TRUE(t->FindKey({1}));
            t->Edit();
            t->Post();
            EXPECT_TRUE(other.send("edit 1").startsWith(refusedWith(DbErrorCode::RecordLocked)));
            ASSERT_TRUE(t->FindKey({2}));
            // Locking record 2 is what frees record 1, which was still held after its Post.
            t->Edit();
            t->Post();
            EXPECT_EQ(other.send("edit 1"), "OK");
            // The child must let go of record 1 before it tries record 2.
            ASSERT_EQ(other.send("cancel"), "OK");
            EXPECT_TRUE(other.send("edit 2").startsWith(refusedWith(DbErrorCode::RecordLocked)));
            if (commit)
                unit.Commit();
        }
        EXPECT_EQ(other.send("edit 2"), "OK");
        ASSERT_EQ(other.send("cancel"), "OK");
    }
}

TEST_F(TableLocks, LocksOfAProcessThatDiedAreReleased)
{
    {
        ChildProcess other = child();
        ASSERT_TRUE(other.ready());
        ASSERT_EQ(other.send("open shared"), "OK");
        ASSERT_EQ(other.send("edit 1"), "OK");
        // The child ends without cancel or close. A leftover of its open would refuse the
        // exclusive open below, and a leftover of its record lock would refuse the edit.
        other.kill();
    }
    auto t = makeTable();
    t->SetExclusive(true);
    t->Open();
    ASSERT_TRUE(t->FindKey({1}));
    t->Edit();
    t->FieldByName("Mesto")->SetAsString("Brno");
    t->Post();
}

TEST_F(TableLocks, LockTablesAreNoProgramTablesAndWaitForNoTransaction)
{
    auto t = makeTable();
    // Started before Open, so the locks of the open and of the edit are both taken while a
    // transaction is running.
    db->StartTransaction();
    t->Open();
    ASSERT_TRUE(t->FindKey({1}));
    t->Edit();
    t->Post();
    db->Commit();
    EXPECT_EQ(db->TableNames(), QStringList{"OSOBY"});
}

} // namespace
