/*
 * Checks that users, their companies and their rights survive the way into the tables GUSR, GUSRFI
 * and GUSRRI and back, and that a save or delete touches no rows but its own. Store writes a small
 * user and Loaded reads one into a new object, so values are compared as the tables hold them,
 * while CountRows looks at the rows directly. Company 1 carries the common rights. The expected
 * ids start from 1, so each test relies on beginning with no users.
 */
#include "tests/support/UsersFixture.h"

#include "data/bo/TIdList.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/TBoUsers.h"
#include "data/users/TDbUser.h"
#include "data/users/TdbUsers.h"
#include "platform/db/TDatabase.h"

namespace {

class UserTable : public UsersFixture
{
protected:
    // Returns what Save returns, the id or -1. It grants no rights, so users made with it leave no
    // rows in GUSRRI.
    int Store(const QString &name, std::initializer_list<int> companies = {})
    {
        TBoUser user(&DbUser());
        user.SetUserName(name);
        for (const int firmaId : companies)
            user.SetFirmaAccess(firmaId, true, nullptr);
        return user.Save();
    }
    // A failed load is reported but does not stop the test, since a fatal assertion cannot be used
    // in a function that returns a value; the caller gets an object either way.
    std::unique_ptr<TBoUser> Loaded(int id)
    {
        auto user = std::make_unique<TBoUser>(&DbUser());
        user->SetId(id);
        EXPECT_TRUE(user->LoadUser());
        return user;
    }
};

TEST_F(UserTable, SaveAndLoadKeepNamesViewsCompaniesAndRightsPerCompany)
{
    TBoUser user(&DbUser());
    user.SetUserName(QStringLiteral("Novák"));
    user.SetDisplayName(QStringLiteral("Jan Novák"));
    user.SetView(QStringLiteral("fmPokladna"), QStringLiteral("Měsíční"));
    user.SetView(QStringLiteral("fmBanka"), QStringLiteral("Vše"));
    user.SetFirmaAccess(5, true, nullptr);
    user.SetFirmaAccess(7, true, nullptr);
    user.GrantRight(1, 7020, true, 102);
    user.GrantRight(5, 1010, true, 14);
    // A mixed state has to be kept as such and not rounded to granted or not granted.
    user.SetRightState(7, 1000, rsMixed, 260);
    const int id = user.Save();
    ASSERT_EQ(id, 1);
    // Two rows for companies 5 and 7; the rights in company 1 need no access row.
    EXPECT_EQ(CountRows(QStringLiteral("GUSRFI"), QStringLiteral("UserID=1")), 2);

    const auto loaded = Loaded(id);
    EXPECT_EQ(loaded->UserName(), QStringLiteral("Novák"));
    EXPECT_EQ(loaded->DisplayName(), QStringLiteral("Jan Novák"));
    EXPECT_EQ(loaded->GetView(QStringLiteral("fmPokladna")), QStringLiteral("Měsíční"));
    EXPECT_EQ(loaded->GetView(QStringLiteral("fmBanka")), QStringLiteral("Vše"));
    EXPECT_EQ(loaded->Companies().Ids(), (QList<int>{5, 7}));
    EXPECT_EQ(loaded->GetRightState(1, 7020, 102), rsGranted);
    EXPECT_EQ(loaded->GetRightState(5, 1010, 14), rsGranted);
    // Level 14 is stored as that one right and does not bring 15 with it.
    EXPECT_EQ(loaded->GetRightState(5, 1010, 15), rsNotGranted);
    EXPECT_EQ(loaded->GetRightState(7, 1000, 260), rsMixed);
    // Granted in company 5 only, so finding it here would mean that the companies' sets were mixed
    // up on loading.
    EXPECT_EQ(loaded->GetRightState(7, 1010, 14), rsNotGranted);
    // Filling a set from the table does not count as a change to it.
    EXPECT_FALSE(loaded->GetRights(5).Modified);
}

// The stored number is 130, that is 128 + 2. Its low seven bits leave 2, which must read as
// rsMixed.
TEST_F(UserTable, OnlyTheLowSevenBitsOfAStoredStateCount)
{
    const int id = Store(QStringLiteral("Novák"));
    // Written by SQL, past the user object, so that the higher bit really reaches the table.
    Shared().ExecSQL(
        QStringLiteral("INSERT INTO GUSRRI (UserID,FirmaID,EntitaID,RightID,RightState) VALUES (?,?,?,?,?)"),
        {id, 1, 1010, 101, 130});
    EXPECT_EQ(Loaded(id)->GetRightState(1, 1010, 101), rsMixed);
}

// User 1 starts with two rights in each of companies 5 and 7. In company 7 one is then taken away
// and one added, 2 - 1 + 1 = 2 rows, while company 5 keeps its two and user 2 his single one.
TEST_F(UserTable, SavingOneCompanysRightsLeavesOtherCompaniesAndUsersAlone)
{
    TBoUser first(&DbUser());
    first.SetUserName(QStringLiteral("První"));
    for (const int firmaId : {5, 7}) {
        first.SetFirmaAccess(firmaId, true, nullptr);
        first.GrantRight(firmaId, 1010, true, 15);
        first.GrantRight(firmaId, 1010, true, 101);
    }
    ASSERT_EQ(first.Save(), 1);
    TBoUser second(&DbUser());
    second.SetUserName(QStringLiteral("Druhý"));
    second.GrantRight(7, 1010, true, 15);
    ASSERT_EQ(second.Save(), 2);

    const auto reloaded = Loaded(1);
    // Taking a right away deletes its row instead of storing a refused state, as the count of 0
    // for RightID 15 shows below.
    reloaded->GrantRight(7, 1010, false, 15);
    reloaded->GrantRight(7, 1020, true, 12);
    ASSERT_EQ(reloaded->Save(), 1);

    EXPECT_EQ(CountRows(QStringLiteral("GUSRRI"), QStringLiteral("UserID=1 AND FirmaID=5")), 2);
    EXPECT_EQ(CountRows(QStringLiteral("GUSRRI"), QStringLiteral("UserID=1 AND FirmaID=7 AND RightID=15")), 0);
    EXPECT_EQ(CountRows(QStringLiteral("GUSRRI"), QStringLiteral("UserID=1 AND FirmaID=7")), 2);
    EXPECT_EQ(CountRows(QStringLiteral("GUSRRI"), QStringLiteral("UserID=2")), 1);
}

// Refusal is tried on a new user and on a rename. Both carry a new company as well, and the
// newcomer a right too, so anything written before the name was refused would be found in the
// counts at the end.
TEST_F(UserTable, ATakenNameIsRefusedAndTheStoredUserStaysAsItWas)
{
    ASSERT_EQ(Store(QStringLiteral("Novák"), {5}), 1);
    ASSERT_EQ(Store(QStringLiteral("Dvořák"), {5}), 2);

    TBoUser newcomer(&DbUser());
    newcomer.SetUserName(QStringLiteral("Novák"));
    newcomer.SetFirmaAccess(9, true, nullptr);
    newcomer.GrantRight(9, 1010, true, 15);
    EXPECT_EQ(newcomer.Save(), -1);
    // The id stays 0, so the refused object still counts as new.
    EXPECT_EQ(newcomer.Id(), 0);

    const auto renamed = Loaded(2);
    renamed->SetUserName(QStringLiteral("Novák"));
    renamed->SetFirmaAccess(9, true, nullptr);
    EXPECT_EQ(renamed->Save(), -1);

    const auto stored = Loaded(2);
    EXPECT_EQ(stored->UserName(), QStringLiteral("Dvořák"));
    EXPECT_EQ(stored->Companies().Ids(), (QList<int>{5}));
    EXPECT_EQ(CountRows(QStringLiteral("GUSR")), 2);
    EXPECT_EQ(CountRows(QStringLiteral("GUSRFI"), QStringLiteral("FirmaID=9")), 0);
    // None of the stored users was given a right, so a single row here could come only from the
    // refused newcomer.
    EXPECT_EQ(CountRows(QStringLiteral("GUSRRI")), 0);
}

TEST_F(UserTable, ANameIsFoundOnlyWithItsOwnCase)
{
    const int id = Store(QStringLiteral("Správce"), {3});
    TBoUsers users(&DbUsers(), &DbUser());
    // An unknown name still gives an object; IsStored tells whether a user was found.
    EXPECT_FALSE(users.CreateByName(QStringLiteral("správce"))->IsStored());
    const auto found = users.CreateByName(QStringLiteral("Správce"));
    EXPECT_EQ(found->Id(), id);
    // Finding by name loads the whole user with his companies, not just the id.
    EXPECT_EQ(found->Companies().Ids(), (QList<int>{3}));
}

// The next id follows the largest ever given, not the largest left. After 5 was set by hand comes
// 6; with 6 deleted comes 7, although 5 is the largest remaining; with 7 and 5 deleted too comes
// 8.
TEST_F(UserTable, NewIdsFollowTheLargestAndADeletedIdIsNeverGivenAgain)
{
    EXPECT_EQ(Store(QStringLiteral("A")), 1);
    EXPECT_EQ(Store(QStringLiteral("B")), 2);
    TBoUser given(&DbUser());
    // A new user may bring his own id; Save keeps it and counts on from there.
    given.SetId(5);
    given.SetUserName(QStringLiteral("E"));
    EXPECT_EQ(given.Save(), 5);
    EXPECT_EQ(Store(QStringLiteral("F")), 6);

    DbUser().Delete(6);
    EXPECT_EQ(Store(QStringLiteral("G")), 7);
    DbUser().Delete(7);
    DbUser().Delete(5);
    EXPECT_EQ(Store(QStringLiteral("H")), 8);

    TBoUsers users(&DbUsers(), &DbUser());
    // The users were stored through other objects, so the list is read from the database before
    // its names are compared.
    users.Reload();
    EXPECT_EQ(users.GetNames(), (QList<std::pair<QString, int>>{
                                    {QStringLiteral("A"), 1}, {QStringLiteral("B"), 2}, {QStringLiteral("H"), 8}}));
}

// Each of the three users has one company row and two rights rows, the right in company 1 among
// them. With one user gone, 2 and 4 rows must be left.
TEST_F(UserTable, DeletingAUserRemovesItsRowsInAllThreeTablesAndNothingElse)
{
    for (const char *name : {"A", "B", "C"}) {
        TBoUser user(&DbUser());
        user.SetUserName(QString::fromLatin1(name));
        user.SetFirmaAccess(5, true, nullptr);
        user.GrantRight(1, 7020, true, 100);
        user.GrantRight(5, 1010, true, 15);
        ASSERT_GT(user.Save(), 0);
    }
    DbUser().Delete(3);
    EXPECT_EQ(CountRows(QStringLiteral("GUSR")), 2);
    EXPECT_EQ(CountRows(QStringLiteral("GUSRFI"), QStringLiteral("UserID=3")), 0);
    EXPECT_EQ(CountRows(QStringLiteral("GUSRRI"), QStringLiteral("UserID=3")), 0);
    EXPECT_EQ(CountRows(QStringLiteral("GUSRFI")), 2);
    EXPECT_EQ(CountRows(QStringLiteral("GUSRRI")), 4);
}

// Nothing is granted on the copy itself, so its three rows, one each for companies 1, 5 and 7, can
// come only from the sets taken over by AssignUser.
TEST_F(UserTable, ACopiedUserWritesTheCommonSetAndEveryCompanySet)
{
    TBoUser source(&DbUser());
    source.SetUserName(QStringLiteral("Vzor"));
    source.SetFirmaAccess(5, true, nullptr);
    source.SetFirmaAccess(7, true, nullptr);
    source.GrantRight(1, 7020, true, 100);
    source.GrantRight(5, 1010, true, 15);
    source.GrantRight(7, 1010, true, 11);
    ASSERT_EQ(source.Save(), 1);

    const auto loaded = Loaded(1);
    TBoUser copy(&DbUser());
    copy.AssignUser(*loaded);
    // Without the reset the copy would keep id 1 and save over its source; the new name is needed
    // too, because a taken one is refused.
    copy.SetId(0);
    copy.SetUserName(QStringLiteral("Kopie"));
    ASSERT_EQ(copy.Save(), 2);
    EXPECT_EQ(CountRows(QStringLiteral("GUSRRI"), QStringLiteral("UserID=2")), 3);
    EXPECT_EQ(Loaded(2)->GetRightState(7, 1010, 11), rsGranted);
}

TEST(Opravneni, ModifiedIsRaisedOnlyByARealChange)
{
    TOpravneni rights;
    rights.SetState(1010, 15, rsGranted);
    EXPECT_TRUE(rights.Modified);
    // Cleared by hand, so the flag shows only what the next two calls do: setting a state that is
    // already there and removing a right that is not.
    rights.Modified = false;
    rights.SetState(1010, 15, rsGranted);
    rights.RemoveRight(1010, 14);
    EXPECT_FALSE(rights.Modified);
    int state = 0;
    // For a right missing from the set GetState returns false, and the state reads as not granted.
    EXPECT_FALSE(rights.GetState(1010, 14, state));
    EXPECT_EQ(state, rsNotGranted);
}

} // namespace
