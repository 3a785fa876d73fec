/*
 * Checks the users manager TfmUzivatele: the order and selection of its list, its commands and
 * keys, and what it refuses to a user without rights. SetUp stores three users, and a test logs
 * one of them on before it creates the form, since the buttons depend on that user's rights.
 * Commands are called directly on the form, and ScriptedMessages supplies the answers and keeps
 * the texts shown.
 */
#include "UsersFormsFixture.h"

#include "app/users/TfmUzivatele.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "platform/sys/Exception.h"
#include "tests/support/ScriptedMessages.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

class UsersManagerTest : public UsersFormsFixture
{
protected:
    void SetUp() override
    {
        UsersFormsFixture::SetUp();
        ASSERT_EQ(StoreAdmin(QString()), 1);
        ASSERT_EQ(StoreUser(QStringLiteral("Účetní"), QString()), 2);
        // Adam is stored after Účetní but listed before him, so the ids 2 and 3 run against the
        // order of the rows: row 1 is user 3 and row 2 is user 2.
        ASSERT_EQ(StoreUser(QStringLiteral("Adam"), QString()), 3);
    }
};

TEST_F(UsersManagerTest, TheAdministratorLeadsTheListAndCannotBeDeleted)
{
    LogOn(1);
    FormPtr<TfmUzivatele> form = TForm::Create<TfmUzivatele>();
    EXPECT_EQ(TfmUzivatele::Instance(), form.get());
    ASSERT_EQ(form->lbSeznam->count(), 3);
    EXPECT_EQ(form->lbSeznam->item(0)->text(), QStringLiteral("Správce"));
    EXPECT_EQ(form->lbSeznam->item(1)->text(), QStringLiteral("Adam"));
    EXPECT_EQ(form->lbSeznam->item(2)->text(), QStringLiteral("Účetní"));
    EXPECT_EQ(form->GetSelectedText(), QStringLiteral("Správce")); // the current user's line
    EXPECT_FALSE(form->btSmazat->isEnabled());
    form->lbSeznam->setCurrentRow(1);
    EXPECT_TRUE(form->btSmazat->isEnabled());
    // Instance() points to the form only while it lives, so it has to be null again once the form
    // is destroyed.
    form.reset();
    EXPECT_EQ(TfmUzivatele::Instance(), nullptr);
}

TEST_F(UsersManagerTest, AUserWithoutTheRightsIsRefusedTheCommands)
{
    LogOn(2); // a new user's defaults hold nothing on the users manager
    ScriptedMessages messages;
    FormPtr<TfmUzivatele> form = TForm::Create<TfmUzivatele>();
    EXPECT_FALSE(form->btNovy->isEnabled());
    EXPECT_FALSE(form->btSmazat->isEnabled());
    // Adam is neither the administrator nor the logged-on user, so the refusals below can come
    // only from the missing rights.
    form->lbSeznam->setCurrentRow(1);

    struct Case
    {
        std::function<void()> command;
        QString text;
    } cases[] = {
        {[&] { form->NewItem(); }, QStringLiteral("Nemáte přístupové oprávnění\n'založit' pro Správce uživatelů.")},
        {[&] { form->CopyItem(); }, QStringLiteral("Nemáte přístupové oprávnění\n'založit' pro Správce uživatelů.")},
        {[&] { form->DeleteItem(); }, QStringLiteral("Nemáte přístupové oprávnění\n'smazat' pro Správce uživatelů.")},
    };
    for (const Case &c : cases) {
        // The buttons are off, so the commands are called directly. Each shows its refusal and
        // then throws EAbort, which ends the command before it changes anything.
        EXPECT_THROW(c.command(), EAbort);
        EXPECT_EQ(messages.Last().Text, c.text);
    }
    EXPECT_EQ(messages.Asked().size(), 3u);
    TBoUser adam(&DbUser());
    adam.SetId(3);
    EXPECT_TRUE(adam.LoadUser()); // nothing was deleted
}

TEST_F(UsersManagerTest, DeletingAUserAsksAndRemovesTheRow)
{
    LogOn(1);
    ScriptedMessages messages;
    FormPtr<TfmUzivatele> form = TForm::Create<TfmUzivatele>();
    form->lbSeznam->setCurrentRow(1);
    // The answer has to be set beforehand, because DeleteItem asks its question and acts on the
    // reply within the one call.
    messages.Answer(IDYES);
    form->DeleteItem();
    EXPECT_TRUE(messages.Last().Text.endsWith(QStringLiteral("Chcete smazat uživatele Adam?")));
    ASSERT_EQ(form->lbSeznam->count(), 2);
    // Účetní moves up from row 2 to row 1, the place of the deleted row, and becomes the selected
    // line.
    EXPECT_EQ(form->GetSelectedText(), QStringLiteral("Účetní"));
    TBoUser adam(&DbUser());
    adam.SetId(3);
    EXPECT_FALSE(adam.LoadUser());
}

TEST_F(UsersManagerTest, LogonOffRefusesTheReLogonWithAnInformation)
{
    LogOn(1);
    ScriptedMessages messages;
    FormPtr<TfmUzivatele> form = TForm::Create<TfmUzivatele>();
    form->lbSeznam->setCurrentRow(2);
    // User 1 was stored without a password, which means that logging on is turned off. Choosing
    // Účetní therefore gives just the message, and user 1 stays the current user.
    form->UseItem();
    EXPECT_EQ(messages.Last().Text, QStringLiteral("Přihlašování je vypnuto.\nPřihlašování zapnete nastavením "
                                                   "hesla systémovému uživateli Správce."));
    EXPECT_EQ(CurrentUser().Id(), 1);
}

} // namespace

namespace {

TEST_F(UsersManagerTest, TheManagerKeysRunOnlyWhileTheirButtonIsOn)
{
    LogOn(2); // no rights on the users manager: New and Delete are off
    ScriptedMessages messages;
    FormPtr<TfmUzivatele> form = TForm::Create<TfmUzivatele>();
    EXPECT_EQ(form->GetDefaultLeft(), 21);
    EXPECT_EQ(form->GetDefaultTop(), 21);
    form->show();
    // Adam's row could be deleted by a user with the right, so the disabled button is what holds
    // the Delete key back.
    form->lbSeznam->setCurrentRow(1);
    for (int key : {Qt::Key_Insert, Qt::Key_Delete})
        QTest::keyClick(form->lbSeznam, Qt::Key(key));
    EXPECT_TRUE(messages.Asked().empty()); // no refusal: the commands never ran
    EXPECT_EQ(form->lbSeznam->count(), 3);
    EXPECT_EQ(form->GetSelectedText(), QStringLiteral("Adam"));
}

TEST_F(UsersManagerTest, TheSelectedLineIsKeptForTheNextOpening)
{
    LogOn(1);
    {
        // The inner block destroys the first form before the second is created.
        FormPtr<TfmUzivatele> form = TForm::Create<TfmUzivatele>();
        form->lbSeznam->setCurrentRow(2);
    }
    FormPtr<TfmUzivatele> again = TForm::Create<TfmUzivatele>();
    // Without a kept selection the form would open on the current user's line, Správce, as in the
    // first test of this class.
    EXPECT_EQ(again->GetSelectedText(), QStringLiteral("Účetní"));
}

} // namespace
