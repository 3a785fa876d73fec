/*
 * Checks the list of saved views of one form and the name of the current view kept in the user's
 * record. TPohledList reads and writes views through a TPohledStore and asks newView for the
 * form's empty layout. A second list built on the same store plays the next opening of the form:
 * Load fetches the recorded name, and the view itself is read when its name is asked for.
 */
#include "DmgFixture.h"

#include "data/PohledList.h"
#include "data/PrgParam.h"
#include "data/rights/AccessControl.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"

#include <QDir>

namespace {

// The views of one form for a user whose record keeps the current view's name.
class PohledListTest : public DmgFixture
{
protected:
    // The administrator is saved first because that record must receive AdminUid; the second user
    // then gets a different id, and the store is opened for that one. The current user has to
    // exist before DbUser is used.
    void SetUp() override
    {
        DmgFixture::SetUp();
        param->SetNetFileDir(dir.path());
        CreateAccessControl(SubjectKind::Firm);
        CreateCurrentUser();
        DbUser().CreateTables();
        filters = dir.filePath(QStringLiteral("FILTRY"));
        ASSERT_TRUE(QDir().mkpath(filters));
        TBoUser admin(&DbUser());
        admin.SetUserName(QStringLiteral("admin"));
        ASSERT_EQ(admin.Save(), TPohledStore::AdminUid);
        user = std::make_unique<TBoUser>(&DbUser());
        user->SetUserName(QStringLiteral("eva"));
        ASSERT_GT(user->Save(), 0);
        store = std::make_unique<TPohledStore>(*dm, user->Id(), filters);
    }
    // Store and user are released before the current user and access control, in the reverse of
    // the order in SetUp.
    void TearDown() override
    {
        store.reset();
        user.reset();
        FreeCurrentUser();
        FreeAccessControl();
        DmgFixture::TearDown();
    }

    static TFormPohled newView()
    {
        TDataPohled part;
        part.DataName = QStringLiteral("dsA");
        return TFormPohled{QStringLiteral("fmA"), QStringLiteral("Agenda"), {}, 0, 0, {part}};
    }

    // Carries the store's user id, which makes the view that user's own. The width tells one saved
    // view from another after loading.
    TFormPohled named(const QString &name, int width) const
    {
        TFormPohled v = newView();
        v.Name = name;
        v.UID = store->UserId();
        v.Parts[0].Sloupce = {TSloupec{QStringLiteral("Pole"), true, true, false, width, 0, false, false, 0, -1}};
        return v;
    }

    QString filters;
    std::unique_ptr<TBoUser> user;
    std::unique_ptr<TPohledStore> store;
};

TEST_F(PohledListTest, CurrentViewIsRecordedInTheUserAndLoadedWhenAskedFor)
{
    TPohledList list(*store, *user, newView);
    TFormPohled b = named(QStringLiteral("b"), 20), a = named(QStringLiteral("Á"), 10);
    list.AddPohled(b);
    list.AddPohled(a);
    ASSERT_EQ(list.Entries().size(), 2);
    EXPECT_EQ(list.Entries().at(0).Name, QStringLiteral("b")); // code page byte order: "b" before "Á"
    EXPECT_TRUE(list.IsOwnPohled(QStringLiteral("B")));
    EXPECT_FALSE(list.IsSharedPohled(QStringLiteral("b")));

    list.SetAktualniPohled(list.GetPohled(QStringLiteral("Á")));
    EXPECT_EQ(user->GetView(QStringLiteral("fmA")), QStringLiteral("Á"));

    // A new user object read from the tables shows that SetAktualniPohled stored the name and did
    // not just change the object in memory.
    TBoUser reloaded(&DbUser());
    reloaded.SetId(user->Id());
    ASSERT_TRUE(reloaded.LoadUser());
    TPohledList again(*store, reloaded, newView);
    again.Load();
    EXPECT_EQ(again.PendingName(), QStringLiteral("Á"));
    // The order of these checks matters: after Load the name is pending and the pointer null.
    // Asking for the current view's name loads the view, after which the pointer is set, the width
    // is 10 and nothing is pending.
    EXPECT_EQ(again.GetAktualniPohled(), nullptr);
    EXPECT_EQ(again.GetAktualniPohledName(), QStringLiteral("Á"));
    ASSERT_NE(again.GetAktualniPohled(), nullptr);
    EXPECT_EQ(again.GetAktualniPohled()->Parts.at(0).Sloupce.at(0).Width, 10);
    EXPECT_TRUE(again.PendingName().isEmpty());

    again.SetAktualniPohled(nullptr);
    EXPECT_TRUE(reloaded.GetView(QStringLiteral("fmA")).isEmpty());
}

// A name whose view is gone must not stay pending, or the list would try to load a view that no
// longer exists.
TEST_F(PohledListTest, ARecordedViewDeletedMeanwhileIsNotPending)
{
    TPohledList list(*store, *user, newView);
    TFormPohled a = named(QStringLiteral("a"), 10);
    list.AddPohled(a);
    list.SetAktualniPohled(list.GetPohled(QStringLiteral("a")));
    list.DeletePohled(a);
    EXPECT_TRUE(list.Entries().isEmpty());
    TPohledList again(*store, *user, newView);
    again.Load();
    EXPECT_TRUE(again.PendingName().isEmpty());
    EXPECT_TRUE(again.GetAktualniPohledName().isEmpty());
    EXPECT_EQ(again.GetPohled(QStringLiteral("a")), nullptr);
}

} // namespace
