/*
 * Logs a user on, either through a dialog or, when no logon is required, as the default user.
 * LogonUser is the entry: it creates the form, runs Prepare and shows it, and OnCloseQuery then
 * does the work each time the dialog is about to close. TryLogon checks the typed name and
 * password and swaps the current user; RefuseAttempt counts the failures and decides whether the
 * dialog stays open. The outcome travels through the logged-on state of CurrentUser, not through
 * the modal result.
 */
#include "app/users/TfmLogon.h"

#include "app/users/PasswordLength.h"
#include "data/PrgParam.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/TBoUsers.h"
#include "data/users/TDbUser.h"
#include "lib/util/FSysUtils.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/TStatusBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {
const QString logonFailedText = QStringLiteral(
    "Program vás nemohl přihlásit.\n\nUjistěte se, že uživatelské jméno a heslo jsou správné.\n"
    "Musíte správně použít velká a malá písmena.\nUjistěte se, že nebyla náhodně stisknuta klávesa Caps Lock\n"
    "nebo nedošlo k záměně písmen Y a Z.");
} // namespace

TfmLogon::TfmLogon(QWidget *parent)
    : TForm(parent)
{}

void TfmLogon::OnCreate()
{
    SetCaption(QStringLiteral("Přihlášení uživatele"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto *grid = new QGridLayout(ClientArea());
    auto *image = new QLabel(ClientArea());
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(style()->standardIcon(QStyle::SP_DialogYesButton).pixmap(32, 32));
    grid->addWidget(image, 0, 0, 2, 1, Qt::AlignTop);

    cbUserName = new QComboBox(ClientArea());
    cbUserName->setObjectName(QStringLiteral("cbUserName"));
    cbUserName->setEditable(true);
    cbUserName->setInsertPolicy(QComboBox::NoInsert);
    cbUserName->lineEdit()->setMaxLength(TDbUser::UserNameLength());
    auto *label1 = new QLabel(QStringLiteral("&Uživatel"), ClientArea());
    label1->setBuddy(cbUserName);
    grid->addWidget(label1, 0, 1);
    grid->addWidget(cbUserName, 0, 2);

    edHeslo = new QLineEdit(ClientArea());
    edHeslo->setObjectName(QStringLiteral("edHeslo"));
    edHeslo->setMaxLength(MaxPasswordLength);
    edHeslo->setEchoMode(QLineEdit::Password);
    auto *label2 = new QLabel(QStringLiteral("&Heslo"), ClientArea());
    label2->setBuddy(edHeslo);
    grid->addWidget(label2, 1, 1);
    grid->addWidget(edHeslo, 1, 2);

    ckBezHesla = new QCheckBox(QStringLiteral("BezHesla"), ClientArea());
    ckBezHesla->setObjectName(QStringLiteral("ckBezHesla"));
    ckBezHesla->hide();

    const TDialogButtons buttons = AddDialogButtons(*this);
    btOK = buttons.OK;
    btStorno = buttons.Storno;
    grid->addLayout(buttons.Row, 2, 0, 1, 3);

    StatusBar1 = new TStatusBar(this);
    StatusBar1->AddPanel(0);
    setStatusBar(StatusBar1);

    // Enter in the name moves on to the password; Enter in the password accepts the dialog, which
    // leads to the check in OnCloseQuery.
    connect(cbUserName->lineEdit(), &QLineEdit::returnPressed, this, [this] { edHeslo->setFocus(); });
    connect(edHeslo, &QLineEdit::returnPressed, this, [this] { SetModalResult(mrOk); });
}

void TfmLogon::OnShow()
{
    edHeslo->setFocus();
}

void TfmLogon::Prepare(bool terminateOnFailure, const QString &userName)
{
    StatusBar1->SetPanelText(0, PrgParam().GetDataLocationText());
    m_userHistory.Load();
    TerminateOnFailure = terminateOnFailure;
    cbUserName->clear();
    cbUserName->addItems(m_userHistory.History());
    // The text is set after the items, because an editable combo box that was empty takes the
    // first added item as its text, which would replace the offered name.
    cbUserName->setEditText(userName.isEmpty() ? PrgParam().GetLastUser() : userName);
}

void TfmLogon::OnCloseQuery(bool &canClose)
{
    // The user who was current before this logon goes to the top of the history; at start-up nobody is.
    m_userHistory.SetValue(CurrentUser().UserName());
    m_userHistory.Save();

    // Cancelling also clears the logged-on state of whoever was current before, so LogonUser does
    // not report the earlier logon as a success.
    if (ModalResult() != mrOk) {
        CurrentUser().SetLoggedOn(false);
        return;
    }
    if (!TryLogon())
        RefuseAttempt(canClose);
}

bool TfmLogon::TryLogon()
{
    TBoUsers users(&DbUsers(), &DbUser());
    std::unique_ptr<TBoUser> user = users.CreateByName(cbUserName->currentText());
    // The change handler of the outgoing user is handed to the new one. This has to come before
    // ReplaceCurrentUser, after which CurrentUser is already the new user.
    user->SetOnChange(CurrentUser().OnChange());
    // A name that no user has is refused as a wrong password is, so that names cannot be probed.
    if (user->Id() == 0 || !user->CheckPassword(edHeslo->text()))
        return false;
    HourglassScope hourglass;
    // The first call marks the old user as logged off, the one after the replacement marks the new
    // user as logged on. A failed check returns before either of them.
    CurrentUser().SetLoggedOn(false);
    ReplaceCurrentUser(std::move(user));
    CurrentUser().SetLoggedOn(true);
    return true;
}

void TfmLogon::RefuseAttempt(bool &canClose)
{
    CurrentUser().SetLoggedOn(false);
    // AttemptsLeft starts at 3: the first two failures leave 2 and 1 and keep the dialog open, the
    // third leaves 0 and lets it close with nobody logged on. TerminateOnFailure just selects the
    // wording of that last message; ending the program is up to the caller of LogonUser.
    --AttemptsLeft;
    if (AttemptsLeft > 0) {
        ShowErrorMsg(QString(), logonFailedText);
        canClose = false;
        return;
    }
    ShowErrorMsg(QString(), TerminateOnFailure
                                ? QStringLiteral("Program vás opakovaně nemohl přihlásit a bude ukončen.")
                                : QStringLiteral("Program vás opakovaně nemohl přihlásit."));
}

bool LogonUser(bool terminateOnFailure, const QString &userName)
{
    if (CurrentUser().IsLogonRequired()) {
        FormPtr<TfmLogon> form = TForm::Create<TfmLogon>();
        form->Prepare(terminateOnFailure, userName);
        form->ShowModal();
    } else
        CurrentUser().LogOnDefault();
    return CurrentUser().LoggedOn();
}
