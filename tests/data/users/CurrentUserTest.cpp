/*
 * Checks how a user stored in the database answers the program's questions about passwords, logon,
 * the settings file and rights. Most checks run on a user that has been saved and read back, so
 * they cover storage as well as the rules in memory. For the rights, LogOn puts such a reloaded
 * user in the place CurrentUser() answers from, and Open sets the company that counts as open.
 * Both are shared state that lasts until replaced, so the table-driven tests set them again for
 * each row, after emptying GUSR.
 */
#include "tests/support/UsersFixture.h"

#include "data/users/CurrentUser.h"
#include "data/users/OpenCompany.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"
#include "platform/sys/Exception.h"
#include "tests/support/ScriptedMessages.h"

#include <QDir>

namespace {

using enum TAccountingKind;

class CurrentUserTest : public UsersFixture
{
protected:
    // Stores the user and makes a freshly loaded copy of it the user of this run.
    void LogOn(TBoUser &user)
    {
        // Save returns the user's id, or -1 when the name is taken. A fatal assertion ends only
        // this helper, and the calling test runs on.
        ASSERT_GT(user.Save(), 0);
        // The new object gets nothing but the id, so a right that was set but not stored shows up
        // as missing in the checks that follow.
        auto current = std::make_unique<TBoUser>(&DbUser());
        current->SetId(user.Id());
        ASSERT_TRUE(current->LoadUser());
        ReplaceCurrentUser(std::move(current));
    }
    static void Open(std::optional<TRightsCompany> company)
    {
        // The lambda keeps its own copy of the company, because it is called after Open has
        // returned and its parameter is gone.
        SetOpenCompanySource([company] { return company; });
    }
};

TEST_F(CurrentUserTest, PasswordsAreKeptAsSaltedHashes)
{
    TBoUser user(&DbUser());
    user.SetUserName(QStringLiteral("Novák"));
    // A user whose password was never set accepts the empty one.
    EXPECT_TRUE(user.CheckPassword(QString()));
    user.SetPassword(QStringLiteral("Heslo1"));
    ASSERT_EQ(user.Save(), 1);

    TBoUser stored(&DbUser());
    stored.SetId(1);
    ASSERT_TRUE(stored.LoadUser());
    // The prefix is that of an encoded Argon2id hash; with the next check it shows that the
    // password itself is not in the stored text.
    EXPECT_TRUE(stored.PwdSign().startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(stored.PwdSign().contains(QStringLiteral("Heslo1")));
    EXPECT_TRUE(stored.CheckPassword(QStringLiteral("Heslo1")));
    // Differs from the password in the case of its first letter alone.
    EXPECT_FALSE(stored.CheckPassword(QStringLiteral("heslo1")));
    EXPECT_FALSE(stored.CheckPassword(QString()));

    TBoUser other(&DbUser());
    other.SetPassword(QStringLiteral("Heslo1"));
    EXPECT_NE(other.PwdSign(), stored.PwdSign()); // salted

    // An empty password removes the stored sign instead of hashing the empty text, which brings
    // back the state of a user who never had one.
    stored.SetPassword(QString());
    EXPECT_FALSE(stored.HasPassword());
    EXPECT_TRUE(stored.CheckPassword(QString()));
}

// The clerk never gets a password of his own. His answer changes between the two halves only
// because user 1 is saved with one, so it has to follow user 1 and not the object that is asked.
TEST_F(CurrentUserTest, LogonIsRequiredExactlyWhenUserOneHasAPassword)
{
    TBoUser admin(&DbUser());
    admin.MakeDefaultAdmin();
    ASSERT_EQ(admin.Save(), 1);
    EXPECT_TRUE(admin.IsDefaultAdmin());
    EXPECT_FALSE(admin.IsLogonRequired());
    // The arguments are company, entity and right; company 1 stands for the common rights, which
    // belong to no single company.
    EXPECT_EQ(admin.GetRightState(1, 7020, 100), rsGranted); // the administrator's defaults

    TBoUser clerk(&DbUser());
    clerk.SetUserName(QStringLiteral("Účetní"));
    ASSERT_EQ(clerk.Save(), 2);
    EXPECT_FALSE(clerk.IsLogonRequired());

    admin.SetPassword(QStringLiteral("tajné"));
    // Saving a stored user again keeps his id, so 1 comes back and not 3.
    ASSERT_EQ(admin.Save(), 1);
    EXPECT_TRUE(admin.IsLogonRequired());
    EXPECT_TRUE(clerk.IsLogonRequired());
}

// Before logon the plain name is used even though the user already has a name. After logon his
// name becomes part of it, and a slash in it must not turn into a folder.
TEST_F(CurrentUserTest, TheSettingsFileIsNamedAfterTheLoggedOnUser)
{
    TBoUser user(&DbUser());
    user.SetUserName(QStringLiteral("Nová/Stará"));
    EXPECT_EQ(user.GetIniFileName(), QDir(root.path()).filePath(QStringLiteral("Tovrel.ini")));
    user.SetLoggedOn(true);
    const QString name = user.GetIniFileName();
    EXPECT_TRUE(name.startsWith(QDir(root.path()).filePath(QStringLiteral("TovrelNová")))) << qPrintable(name);
    // Start and end are checked apart, which leaves open what takes the place of the slash.
    EXPECT_TRUE(name.endsWith(QStringLiteral("Stará.ini"))) << qPrintable(name);
    // Skips the folder and the separator after it, so only the file name itself is searched for a
    // slash.
    EXPECT_FALSE(name.mid(root.path().size() + 1).contains(QLatin1Char('/'))) << qPrintable(name);
}

// One user's stored rights and the answers of the user of this run.
struct RightsCase
{
    const char *what;
    std::vector<std::tuple<int, int, int>> grants; // company, entity, right
    // Companies the user may enter; an open company that is not listed here is a foreign one to
    // him.
    std::vector<int> companies;
    std::optional<TRightsCompany> open;
    int entity;
    int right;
    bool expected;
};

// The set that answers depends on the entity and on the open company: the common set for a common
// entity or with no company open, the company's own set when the user has access to it. In a
// foreign company the common set answers only if right 666 on entity 110 is held there.
TEST_F(CurrentUserTest, HasRightAnswersFromTheStoredRights)
{
    const TRightsCompany firma5{5, akDoubleEntry};
    // The two foreign rows differ in one grant. Both open company 5 without access and hold right
    // 15 on 1010 in company 1; with {1, 110, 666} added the answer is true, without it false.
    const RightsCase cases[] = {
        {"no company open: the common rights decide", {{1, 1010, 15}}, {}, std::nullopt, 1010, 15, true},
        {"own company: its stored set decides", {{5, 1010, 14}}, {5}, firma5, 1010, 14, true},
        {"own company: the common rights do not stand in", {{1, 1010, 15}}, {5}, firma5, 1010, 15, false},
        {"foreign company with 666: exactly the common rights",
         {{1, 110, 666}, {1, 1010, 15}},
         {},
         firma5,
         1010,
         15,
         true},
        {"foreign company without 666: nothing", {{1, 1010, 15}}, {}, firma5, 1010, 15, false},
        {"a common entity answers from the common rights", {{1, 7020, 102}}, {5}, firma5, 7020, 102, true},
        {"a company's set does not grant a common entity", {{5, 7020, 102}}, {5}, firma5, 7020, 102, false},
        {"an entity outside the tree", {{1, 999999, 15}}, {}, std::nullopt, 999999, 15, false},
        {"a mixed state grants nothing", {{5, 1000, -260}}, {5}, firma5, 1000, 260, false},
    };
    for (const RightsCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Each row stores the same name again, and Save refuses a name that is still taken.
        DbUser().Database().ExecSQL(QStringLiteral("DELETE FROM GUSR"));
        TBoUser user(&DbUser());
        user.SetUserName(QStringLiteral("Novák"));
        for (const int firmaId : c.companies)
            user.SetFirmaAccess(firmaId, true, nullptr);
        // A negative right in the table means the mixed state: {5, 1000, -260} stores rsMixed for
        // right 260 in company 5, which HasRight must not take for a grant.
        for (const auto &[firma, entity, right] : c.grants)
            user.SetRightState(firma, entity, right < 0 ? rsMixed : rsGranted, std::abs(right));
        LogOn(user);
        Open(c.open);
        EXPECT_EQ(CurrentUser().HasRight(c.entity, c.right), c.expected);
    }
}

// The action tried and, for the edits, whose record it meets.
enum class Op
{
    Append,
    EditOwn,
    EditOthers,
    EditWithoutUid,
    Full
};

// One level of the cash desk rights against one action. The levels build on each other: 11 reads,
// 12 also adds, 13 also changes own records, 14 changes everybody's and 15 is unrestricted.
struct RequireCase
{
    const char *what;
    int level; // the one level granted on the cash desk in the common rights
    Op op;
    const char *refusedRight; // nullptr: passes
};

// A refusal has two parts: one error message naming the lowest level that would have been enough,
// and EAbort to leave the action. With level 12, changing an own record names right 13; with level
// 13, changing another user's record names right 14.
TEST_F(CurrentUserTest, RequireRefusesWithTheRightsNameAndAbortsSilently)
{
    const QString folder = root.filePath(QStringLiteral("DOKLADY"));
    TDatabase docs(folder);
    TTable table(&docs);
    table.SetTableName(QStringLiteral("POKLADNA"));
    table.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    table.FieldDefs().Add(QStringLiteral("UID"), ftInteger);
    table.CreateTable();
    // Without a UID column there is no creator to compare with, and RequireEdit is expected to let
    // even level 11 pass.
    TTable plain(&docs);
    plain.SetTableName(QStringLiteral("BEZUID"));
    plain.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    plain.CreateTable();
    plain.Open();

    const RequireCase cases[] = {
        {"read only may not add", 11, Op::Append, "zápis nových"},
        {"read and add may add", 12, Op::Append, nullptr},
        {"full may add", 15, Op::Append, nullptr},
        {"edit own: own record", 13, Op::EditOwn, nullptr},
        {"edit own: another user's record names right 14", 13, Op::EditOthers, "zápis a změna všech"},
        {"read and add: own record names right 13", 12, Op::EditOwn, "zápis a změna vlastních"},
        {"edit all: another user's record", 14, Op::EditOthers, nullptr},
        {"no creator kept: passes", 11, Op::EditWithoutUid, nullptr},
        {"edit all is not full", 14, Op::Full, "bez omezení"},
        {"full", 15, Op::Full, nullptr},
    };
    for (const RequireCase &c : cases) {
        SCOPED_TRACE(c.what);
        DbUser().Database().ExecSQL(QStringLiteral("DELETE FROM GUSR"));
        TBoUser user(&DbUser());
        user.SetUserName(QStringLiteral("Novák"));
        user.GrantRight(1, 1010, true, c.level);
        LogOn(user);
        Open(std::nullopt);
        // Read after LogOn, since each row stores a new user.
        const int me = CurrentUser().Id();

        // The record is replaced by SQL behind the table's back, so the table is closed first and
        // opened again to stand on the new one.
        table.Close();
        docs.ExecSQL(QStringLiteral("DELETE FROM POKLADNA"));
        // Any id but the user's own makes the record someone else's; with me = 3 the creator is 4,
        // and no such user has to exist.
        docs.ExecSQL(QStringLiteral("INSERT INTO POKLADNA (Id, UID) VALUES (1, ?)"),
                     {c.op == Op::EditOthers ? me + 1 : me});
        table.Open();

        // Created anew for each row, so the counts below cover this row's call alone.
        ScriptedMessages messages;
        const auto run = [&] {
            switch (c.op) {
            case Op::Append:
                CurrentUser().RequireAppend(1010);
                break;
            // Both cases make the same call; they differ in the UID written to the record above.
            case Op::EditOwn:
            case Op::EditOthers:
                CurrentUser().RequireEdit(1010, table);
                break;
            case Op::EditWithoutUid:
                CurrentUser().RequireEdit(1010, plain);
                break;
            case Op::Full:
                CurrentUser().RequireFull(1010);
                break;
            }
        };
        if (!c.refusedRight) {
            EXPECT_NO_THROW(run());
            EXPECT_TRUE(messages.Asked().empty());
            continue;
        }
        EXPECT_THROW(run(), EAbort);
        // Fatal, because the lines below read the last message and need one to be there.
        ASSERT_EQ(messages.Asked().size(), 1u);
        EXPECT_EQ(messages.Last().Kind, MessageKind::Error);
        EXPECT_EQ(
            messages.Last().Text,
            QStringLiteral("Nemáte přístupové oprávnění\n'%1' pro Pokladna.").arg(QString::fromUtf8(c.refusedRight)));
    }
}

// The owner must be the id the database gave to the user, so it is compared with CurrentUser() and
// not with a fixed number.
TEST_F(CurrentUserTest, TheRecordOwnerIsTheUserOfThisRun)
{
    TBoUser user(&DbUser());
    user.SetUserName(QStringLiteral("Novák"));
    // Id 0 marks a user not stored yet; Save then gives him the next free id.
    user.SetId(0);
    LogOn(user);
    TDatabase docs(root.filePath(QStringLiteral("DOKLADY")));
    TTable table(&docs);
    table.SetTableName(QStringLiteral("POKLADNA"));
    table.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    table.FieldDefs().Add(QStringLiteral("UID"), ftInteger);
    table.CreateTable();
    table.Open();
    // The owner is written into a record still being added, as when a new document is started.
    table.Append();
    CurrentUser().SetRecordOwner(table);
    EXPECT_EQ(table.FieldByName(QStringLiteral("UID"))->AsInteger(), CurrentUser().Id());
    // Drops the unfinished record, so nothing is written to the table.
    table.Cancel();
}

} // namespace
