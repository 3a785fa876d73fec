/*
 * Drives the logon dialog through LogonUser against users stored in a temporary data folder, then
 * checks the result, the current user and the messages shown. LogonUser returns only after its
 * dialog has closed, so a test queues its input with WhenModal before the call and reads the
 * outcome after it. The queued step finds the dialog as the active modal widget, fills in the name
 * and password and presses Enter. ScriptedMessages is created before the logon, so that its Asked
 * list holds the messages of that attempt.
 */
#include "UsersFormsFixture.h"

#include "app/users/THistUsers.h"
#include "app/users/TfmLogon.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const QString failedText = QStringLiteral(
    "Program vás nemohl přihlásit.\n\nUjistěte se, že uživatelské jméno a heslo jsou správné.\n"
    "Musíte správně použít velká a malá písmena.\nUjistěte se, že nebyla náhodně stisknuta klávesa Caps Lock\n"
    "nebo nedošlo k záměně písmen Y a Z.");

class LogonTest : public UsersFormsFixture
{
protected:
    // The cast gives null when no modal widget is open and also when the modal one is of another
    // class.
    static TfmLogon *OpenDialog() { return qobject_cast<TfmLogon *>(QApplication::activeModalWidget()); }
    // Types the name and password into the open dialog and presses Enter in the password box.
    static void Attempt(const QString &name, const QString &password)
    {
        TfmLogon *form = OpenDialog();
        // A failed ASSERT returns from this function only, and the calling step then runs on with
        // the failure recorded.
        ASSERT_NE(form, nullptr);
        form->cbUserName->setEditText(name);
        form->edHeslo->setText(password);
        QTest::keyClick(form->edHeslo, Qt::Key_Return);
    }
};

TEST_F(LogonTest, TheAdministratorWithoutPasswordIsLoggedOnWithoutAQuestion)
{
    ASSERT_EQ(StoreAdmin(QString()), 1);
    ScriptedMessages messages;
    // No WhenModal step is queued, because no dialog may open here; one that did would have nobody
    // to answer it.
    EXPECT_TRUE(LogonUser(true, QString()));
    EXPECT_EQ(CurrentUser().UserName(), QStringLiteral("Správce"));
    EXPECT_TRUE(CurrentUser().LoggedOn());
    EXPECT_TRUE(messages.Asked().empty());
}

TEST_F(LogonTest, TheRightNameAndPasswordLogTheUserOn)
{
    ASSERT_EQ(StoreAdmin(QStringLiteral("tajné")), 1);
    // Save returns the new id. Ids follow the order of storing, 1 and then 2, and the checks on
    // CurrentUser rely on that.
    ASSERT_EQ(StoreUser(QStringLiteral("Účetní"), QString()), 2);
    ScriptedMessages messages;
    // A user without a password passes with an empty password box, once user 1 has one.
    WhenModal([] {
        EXPECT_EQ(OpenDialog()->Caption(), QStringLiteral("Přihlášení uživatele"));
        Attempt(QStringLiteral("Účetní"), QString());
    });
    EXPECT_TRUE(LogonUser(true, QString()));
    EXPECT_EQ(CurrentUser().Id(), 2);
    EXPECT_TRUE(CurrentUser().LoggedOn());
    EXPECT_TRUE(messages.Asked().empty());
    EXPECT_EQ(PrgParam().GetLastUser(), QStringLiteral("Účetní"));

    // A re-logon as another user puts the first one at the top of the history.
    WhenModal([] {
        // The box starts with the name passed to LogonUser, not with the last user, who is Účetní
        // at this point.
        EXPECT_EQ(OpenDialog()->cbUserName->currentText(), QStringLiteral("Správce"));
        Attempt(QStringLiteral("Správce"), QStringLiteral("tajné"));
    });
    EXPECT_TRUE(LogonUser(false, QStringLiteral("Správce")));
    EXPECT_EQ(CurrentUser().Id(), 1);
    // A separate object loaded after the logon shows that the history was really stored. It holds
    // the user who was replaced, not the one now logged on.
    THistUsers history;
    history.Load();
    EXPECT_EQ(history.History(), QStringList{QStringLiteral("Účetní")});
}

// A name as long as the users manager allows logs on, typed or chosen from the list of recent users.
TEST_F(LogonTest, NameOfTheFullFieldLengthLogsOn)
{
    // The name has 24 characters. The assertion stops the test if the field length changes, as the
    // name would then no longer sit exactly at the limit.
    const QString longName = QStringLiteral("Účetní oddělení Brno 245");
    ASSERT_EQ(longName.size(), TDbUser::UserNameLength());
    ASSERT_EQ(StoreAdmin(QStringLiteral("tajné")), 1);
    ASSERT_EQ(StoreUser(longName, QStringLiteral("heslo")), 2);
    const struct
    {
        const char *name;
        bool fromList;
    } cases[] = {{"Typed", false}, {"ChosenFromTheList", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages messages;
        // The first pass leaves user 2 logged on, so the flag is cleared to make the second pass
        // prove its own logon.
        CurrentUser().SetLoggedOn(false);
        WhenModal([&] {
            TfmLogon *form = OpenDialog();
            ASSERT_NE(form, nullptr);
            // Both ways end in the same edit box. A maximum length below 24 would cut the name,
            // and the comparison of currentText shows that before Enter is pressed.
            if (c.fromList) {
                form->cbUserName->addItem(longName);
                form->cbUserName->setCurrentIndex(form->cbUserName->count() - 1);
            } else {
                form->cbUserName->setEditText(QString());
                form->cbUserName->lineEdit()->insert(longName); // as typing, within the box's limit
            }
            EXPECT_EQ(form->cbUserName->currentText(), longName);
            form->edHeslo->setText(QStringLiteral("heslo"));
            QTest::keyClick(form->edHeslo, Qt::Key_Return);
        });
        EXPECT_TRUE(LogonUser(false, QStringLiteral("Správce")));
        EXPECT_EQ(CurrentUser().Id(), 2);
        EXPECT_TRUE(messages.Asked().empty());
    }
}

TEST_F(LogonTest, RefusedAttemptsShowTheTextAndTheThirdEndsTheLogon)
{
    ASSERT_EQ(StoreAdmin(QStringLiteral("tajné")), 1);
    // The first argument of LogonUser selects the closing text: with true it adds that the program
    // will end. The result is false in both cases.
    struct Case
    {
        bool terminate;
        QString last;
    } cases[] = {{true, QStringLiteral("Program vás opakovaně nemohl přihlásit a bude ukončen.")},
                 {false, QStringLiteral("Program vás opakovaně nemohl přihlásit.")}};
    for (const Case &c : cases) {
        ScriptedMessages messages;
        // A wrong case, a wrong password and an unknown name are refused alike.
        WhenModal([] {
            Attempt(QStringLiteral("správce"), QStringLiteral("tajné"));
            // Further attempts are queued one from inside the other, so that each runs in a new
            // turn of the event loop of the dialog that is still open.
            QTimer::singleShot(0, [] {
                Attempt(QStringLiteral("Správce"), QStringLiteral("TAJNÉ"));
                QTimer::singleShot(0, [] { Attempt(QStringLiteral("Nikdo"), QString()); });
            });
        });
        EXPECT_FALSE(LogonUser(c.terminate, QString()));
        EXPECT_FALSE(CurrentUser().LoggedOn());
        // Three refusals give three messages, not four: the third attempt shows the closing text
        // in place of the usual one. The size is asserted because the lines below index the list.
        ASSERT_EQ(messages.Asked().size(), 3u);
        EXPECT_EQ(messages.Asked()[0].Text, failedText);
        EXPECT_EQ(messages.Asked()[0].Kind, MessageKind::Error);
        EXPECT_EQ(messages.Asked()[1].Text, failedText);
        EXPECT_EQ(messages.Asked()[2].Text, c.last);
    }
}

TEST_F(LogonTest, CancellingAReLogonLeavesNobodyLoggedOn)
{
    ASSERT_EQ(StoreAdmin(QStringLiteral("tajné")), 1);
    // Somebody has to be logged on first; otherwise the last check would hold even if cancelling
    // changed nothing.
    LogOn(1);
    ScriptedMessages messages;
    WhenModal([] { OpenDialog()->btStorno->click(); });
    EXPECT_FALSE(LogonUser(false, QStringLiteral("Správce")));
    EXPECT_FALSE(CurrentUser().LoggedOn());
}

} // namespace
