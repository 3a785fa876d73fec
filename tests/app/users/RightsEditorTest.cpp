/*
 * Checks the user editor TfmUzivVlast: the tree of access rights, the controls of the selected
 * node, and the conditions for OK and for closing. SetUp stores the administrator as user 1 and a
 * clerk as user 2, who has full rights in one company. A test logs a user on before it opens the
 * form, because that user's rights help decide which controls are enabled. The form edits its own
 * WorkUser, so the tests compare that copy with the object passed in or with a user loaded afresh.
 */
#include "UsersFormsFixture.h"

#include "app/users/TTreeNodeInfo.h"
#include "app/users/TfmHesloZmena.h"
#include "app/users/TfmUzivVlast.h"
#include "data/rights/AccessControl.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

class RightsEditorTest : public UsersFormsFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, since it creates the parameters and tables that the
        // Store helpers write to.
        UsersFormsFixture::SetUp();
        ASSERT_EQ(StoreAdmin(QString()), 1);
        firmaId = StoreCompany(QStringLiteral("Alfa"));
        ASSERT_GT(firmaId, 0);
        TBoUser clerk(&DbUser());
        clerk.SetUserName(QStringLiteral("Účetní"));
        clerk.SetDisplayName(QStringLiteral("Jana Nová"));
        // Number 1 addresses the common rights, shown as the first branch of the tree. The rights
        // in Alfa are kept under firmaId and make the second branch.
        clerk.AddFirmaWithUserDefaults(1);
        clerk.AddFirmaWithAdminDefaults(firmaId); // level 15 and every function in the company
        ASSERT_EQ(clerk.Save(), 2);
    }

    FormPtr<TfmUzivVlast> OpenFor(TBoUser &user)
    {
        FormPtr<TfmUzivVlast> form = TForm::Create<TfmUzivVlast>();
        form->Setup(user, nullptr);
        return form;
    }
    // Translates the image index stored in the node into the image's name, so that the tests don't
    // depend on the order of the images. The node must not be null.
    static QString Picture(QTreeWidgetItem *node)
    {
        return AccessRightImages().Names().value(node->data(0, TTreeNodeInfo::ImageRole).toInt());
    }
    // Finds a control by type and object name, or gives null. The name carries the node and the
    // right: ckE1010Ar251 is the check box for right 251 on node 1010. The tests select the node
    // before they ask for its controls.
    template <class C>
    static C *Control(TfmUzivVlast &form, const QString &name)
    {
        return form.findChild<C *>(name);
    }

    // Number of the company Alfa, set by SetUp; the tests pass it to FindNode and GetRightState to
    // reach the company's branch instead of the common one.
    int firmaId = 0;
};

TEST_F(RightsEditorTest, UncheckingAFunctionMixesTheNodesAbove)
{
    LogOn(1);
    TBoUser clerk(&DbUser());
    clerk.SetId(2);
    ASSERT_TRUE(clerk.LoadUser());
    FormPtr<TfmUzivVlast> form = OpenFor(clerk);
    QTreeWidgetItem *top = form->twPrava->topLevelItem(1);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->text(0), QStringLiteral("Práva pro Alfa"));
    EXPECT_EQ(Picture(top), QStringLiteral("FULL"));

    form->SelectNode(form->FindNode(firmaId, 1010));
    QCheckBox *export1010 = Control<QCheckBox>(*form, QStringLiteral("ckE1010Ar251"));
    ASSERT_NE(export1010, nullptr);
    // A click toggles the box, so it takes the right away only if the box was checked before.
    ASSERT_TRUE(export1010->isChecked());
    export1010->click();

    // Node 1010 has lost one function and keeps others, so it turns from FULL to SOME. Node 1000
    // and the company's top node lie above it and have to follow.
    EXPECT_EQ(Picture(form->FindNode(firmaId, 1010)), QStringLiteral("SOME"));
    EXPECT_EQ(Picture(form->FindNode(firmaId, 1000)), QStringLiteral("SOME"));
    EXPECT_EQ(Picture(top), QStringLiteral("SOME"));
    form->SelectNode(form->FindNode(firmaId, 1000));
    QCheckBox *export1000 = Control<QCheckBox>(*form, QStringLiteral("ckE1000Ar251"));
    ASSERT_NE(export1000, nullptr);
    // Right 251 is now missing on 1010 but still granted elsewhere under 1000, which the box shows
    // as partially checked and WorkUser reports as rsMixed.
    EXPECT_EQ(export1000->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(form->WorkUser->GetRightState(firmaId, 1000, 251), rsMixed);
    EXPECT_EQ(clerk.GetRightState(firmaId, 1010, 251), rsGranted); // only OK stores the change
}

TEST_F(RightsEditorTest, NoAccessClearsAndDisablesTheFunctions)
{
    LogOn(1);
    TBoUser clerk(&DbUser());
    clerk.SetId(2);
    ASSERT_TRUE(clerk.LoadUser());
    FormPtr<TfmUzivVlast> form = OpenFor(clerk);
    form->SelectNode(form->FindNode(firmaId, 1010));
    // Level 10 replaces level 15, which the clerk had from the administrator's defaults; the last
    // check of the test confirms that 15 is gone.
    Control<QRadioButton>(*form, QStringLiteral("rbE1010Ar10"))->click();
    for (const int function : {251, 250, 260}) {
        QCheckBox *check = Control<QCheckBox>(*form, QStringLiteral("ckE1010Ar%1").arg(function));
        ASSERT_NE(check, nullptr);
        // Three things are checked apart: a disabled box could still show a tick, and a cleared
        // box would not prove that WorkUser has dropped the right.
        EXPECT_FALSE(check->isEnabled());
        EXPECT_FALSE(check->isChecked());
        EXPECT_EQ(form->WorkUser->GetRightState(firmaId, 1010, function), rsNotGranted);
    }
    EXPECT_EQ(form->WorkUser->GetRightState(firmaId, 1010, 15), rsNotGranted);
}

TEST_F(RightsEditorTest, AllRightsOnTheCommonBranchGrantEverythingBelow)
{
    LogOn(1);
    TBoUser clerk(&DbUser());
    clerk.SetId(2);
    ASSERT_TRUE(clerk.LoadUser());
    FormPtr<TfmUzivVlast> form = OpenFor(clerk);
    form->SelectNode(form->twPrava->topLevelItem(0));
    // The button belongs to the top node of the common branch, where the clerk had just a new
    // user's defaults. The checks below sample several nodes, and on node 1010 both the level 15
    // and the function 251.
    Control<QRadioButton>(*form, QStringLiteral("rbE1Ar1"))->click();
    TBoUser &work = *form->WorkUser;
    EXPECT_EQ(work.GetRightState(1, 100, 1), rsGranted);
    EXPECT_EQ(work.GetRightState(1, 7020, 103), rsGranted);
    EXPECT_EQ(work.GetRightState(1, 1010, 15), rsGranted);
    EXPECT_EQ(work.GetRightState(1, 1010, 251), rsGranted);
    EXPECT_EQ(Picture(form->twPrava->topLevelItem(0)), QStringLiteral("FULL"));
}

TEST_F(RightsEditorTest, WithoutTheChangeRightNothingCanBeChangedOrRenamed)
{
    LogOn(2); // no rights on the users manager
    ScriptedMessages messages;
    TBoUser clerk(&DbUser());
    clerk.SetId(2);
    ASSERT_TRUE(clerk.LoadUser());
    // The edited object is separate from CurrentUser(), so it has to be marked as logged on by
    // itself.
    clerk.SetLoggedOn(true);
    FormPtr<TfmUzivVlast> form = OpenFor(clerk);
    form->SelectNode(form->FindNode(firmaId, 1010));
    EXPECT_FALSE(Control<QCheckBox>(*form, QStringLiteral("ckE1010Ar251"))->isEnabled());
    EXPECT_FALSE(form->btPridat->isEnabled());
    EXPECT_FALSE(form->btSmazat->isEnabled());
    EXPECT_FALSE(form->fedUzivatel->isEnabled());
    EXPECT_TRUE(form->btHeslo->isEnabled()); // his own password stays his to change

    // The name box is disabled, so the test renames WorkUser directly. Closing with OK must still
    // not store the new name.
    form->WorkUser->SetUserName(QStringLiteral("Šéf"));
    bool canClose = false;
    form->SetModalResult(mrOk);
    canClose = form->CloseQuery();
    EXPECT_TRUE(canClose);
    // A fresh load shows what the database holds, which neither clerk nor WorkUser would prove.
    TBoUser stored(&DbUser());
    stored.SetId(2);
    ASSERT_TRUE(stored.LoadUser());
    EXPECT_EQ(stored.UserName(), QStringLiteral("Účetní"));
}

TEST_F(RightsEditorTest, TheAdministratorsCommonBranchIsReadOnly)
{
    LogOn(1);
    TBoUser admin(&DbUser());
    admin.SetId(1);
    ASSERT_TRUE(admin.LoadUser());
    FormPtr<TfmUzivVlast> form = OpenFor(admin);
    // User 1 may edit the clerk in the other tests, so here the controls are disabled because of
    // who is edited, not because a right is missing.
    form->SelectNode(form->FindNode(1, 7020));
    EXPECT_FALSE(Control<QCheckBox>(*form, QStringLiteral("ckE7020Ar100"))->isEnabled());
    EXPECT_FALSE(form->fedUzivatel->isEnabled());
}

TEST_F(RightsEditorTest, ARenameToATakenNameKeepsTheFormOpen)
{
    LogOn(1);
    ScriptedMessages messages;
    TBoUser clerk(&DbUser());
    clerk.SetId(2);
    ASSERT_TRUE(clerk.LoadUser());
    FormPtr<TfmUzivVlast> form = OpenFor(clerk);
    form->fedUzivatel->setText(QStringLiteral("Správce"));
    form->SetModalResult(mrOk);
    // With mrOk, CloseQuery tries to store the user; when that fails it shows the error and
    // returns false, so the user can enter another name.
    EXPECT_FALSE(form->CloseQuery());
    EXPECT_EQ(messages.Last().Text,
              QStringLiteral("Chyba při ukládání uživatele.\nJméno uživatele je již použito, zadejte jiné."));
    // One empty name is enough to turn OK off, even though the user name is still filled in.
    form->fedPlneJmeno->clear();
    EXPECT_FALSE(form->btOK->isEnabled());
}

// Both names of a stored user are shown as stored, and OK is free.
TEST_F(RightsEditorTest, TheDialogShowsBothStoredNames)
{
    LogOn(1);
    TBoUser clerk(&DbUser());
    clerk.SetId(2);
    ASSERT_TRUE(clerk.LoadUser());
    FormPtr<TfmUzivVlast> form = OpenFor(clerk);
    EXPECT_EQ(form->fedUzivatel->text(), QStringLiteral("Účetní"));
    EXPECT_EQ(form->fedPlneJmeno->text(), QStringLiteral("Jana Nová"));
    EXPECT_TRUE(form->btOK->isEnabled());
    EXPECT_TRUE(form->laChybiJmeno->text().isEmpty());
}

// A new user's offered name is selected, so that the first key typed replaces it.
TEST_F(RightsEditorTest, ANewUsersOfferedNameIsSelectedForTyping)
{
    LogOn(1);
    // Unlike the clerk, this user is not saved before the form opens; the two names are merely
    // offered.
    TBoUser user(&DbUser());
    user.SetUserName(QStringLiteral("Nový uživatel"));
    user.SetDisplayName(QStringLiteral("Jméno Příjmení"));
    user.AddFirmaWithUserDefaults(1);
    FormPtr<TfmUzivVlast> form = OpenFor(user);
    EXPECT_EQ(form->fedUzivatel->selectedText(), QStringLiteral("Nový uživatel"));
}

// OK waits for both names and says which one; a password set in the dialog is not lost unasked.
TEST_F(RightsEditorTest, TheDialogNamesTheEmptyFieldAndAsksBeforeDroppingANewPassword)
{
    LogOn(1);
    // Without a new password, cancelling closes with no question. With one, the form asks first:
    // IDNO keeps it open and IDYES lets it close and drops the password.
    const struct
    {
        const char *name;
        bool changePassword;
        int answer; // to the question before the new password is dropped; 0 when none is expected
        bool closes;
    } cases[] = {
        {"NothingChanged", false, 0, true},
        {"NewPasswordKept", true, IDNO, false},
        {"NewPasswordDropped", true, IDYES, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages messages;
        TBoUser admin(&DbUser());
        admin.SetId(1);
        ASSERT_TRUE(admin.LoadUser());
        // The full name is blanked before the form opens, so that OK starts disabled and the label
        // names just that field.
        admin.SetDisplayName(QString());
        FormPtr<TfmUzivVlast> form = OpenFor(admin);
        EXPECT_FALSE(form->btOK->isEnabled());
        EXPECT_EQ(form->laChybiJmeno->text(), QStringLiteral("Pro uložení vyplňte pole „Plné jméno“."));
        EXPECT_EQ(form->btOK->toolTip(), form->laChybiJmeno->text());
        if (c.changePassword) {
            // The step is queued before the click, because the click opens the password dialog and
            // returns only when that has closed.
            WhenModal([] {
                auto *dialog = qobject_cast<TfmHesloZmena *>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                dialog->edNove->setText(QStringLiteral("tajné"));
                dialog->edOvereni->setText(QStringLiteral("tajné"));
                dialog->btOK->click();
            });
            form->btHeslo->click();
        }
        if (c.answer)
            messages.Answer(c.answer);
        form->SetModalResult(mrCancel);
        EXPECT_EQ(form->CloseQuery(), c.closes);
        // The question must come exactly once when an answer was scripted, and not at all in the
        // case with answer 0.
        EXPECT_EQ(messages.Asked().size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_TRUE(messages.Last().Text.startsWith(QStringLiteral("Heslo uživatele Správce bylo změněno")));
        }

        // CloseQuery only tells whether the form may close, so the form is still there for these
        // checks even in the cases that return true.
        form->fedPlneJmeno->setText(QStringLiteral("Jan Správce"));
        EXPECT_TRUE(form->btOK->isEnabled());
        EXPECT_TRUE(form->laChybiJmeno->text().isEmpty());
        form->fedUzivatel->clear();
        form->fedPlneJmeno->clear();
        EXPECT_EQ(form->laChybiJmeno->text(), QStringLiteral("Pro uložení vyplňte pole „Uživatel“ a „Plné jméno“."));
    }
}

} // namespace
