/*
 * Asks for a new password twice and lets the dialog close with OK once both entries match. The
 * caller runs Setup with the user's name, shows the dialog and, on mrOk, reads the password from
 * edNove; nothing is stored here. OnCreate builds the fields that Setup and OnShow touch, so it
 * has to run before them. The comparison sits in OnCloseQuery, so that OK and Enter share one
 * check.
 */
#include "app/users/TfmHesloZmena.h"

#include "app/users/PasswordLength.h"
#include "lib/util/FSysUtils.h"
#include "platform/ui/DialogButtons.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QLineEdit *PasswordEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(MaxPasswordLength);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}
} // namespace

TfmHesloZmena::TfmHesloZmena(QWidget *parent)
    : TForm(parent)
{}

void TfmHesloZmena::OnCreate()
{
    SetCaption(QStringLiteral("Změna hesla"));
    setWindowFlags(Qt::Dialog);
    auto *grid = new QGridLayout(ClientArea());
    grid->addWidget(new QLabel(QStringLiteral("Uživatel"), ClientArea()), 0, 0);
    laUserName = new QLabel(ClientArea());
    laUserName->setObjectName(QStringLiteral("laUserName"));
    grid->addWidget(laUserName, 0, 1);

    edNove = PasswordEdit(ClientArea(), QStringLiteral("edNove"));
    auto *label3 = new QLabel(QStringLiteral("&Nové heslo"), ClientArea());
    label3->setBuddy(edNove);
    grid->addWidget(label3, 1, 0);
    grid->addWidget(edNove, 1, 1);

    edOvereni = PasswordEdit(ClientArea(), QStringLiteral("edOvereni"));
    auto *label4 = new QLabel(QStringLiteral("O&věření hesla"), ClientArea());
    label4->setBuddy(edOvereni);
    grid->addWidget(label4, 2, 0);
    grid->addWidget(edOvereni, 2, 1);

    const TDialogButtons buttons = AddDialogButtons(*this);
    btOK = buttons.OK;
    btStorno = buttons.Storno;
    grid->addLayout(buttons.Row, 3, 0, 1, 2);

    // Enter in either field accepts the dialog as OK does, so a mismatch is caught in OnCloseQuery
    // and not here.
    for (QLineEdit *edit : {edNove, edOvereni})
        connect(edit, &QLineEdit::returnPressed, this, [this] { SetModalResult(mrOk); });
}

void TfmHesloZmena::OnShow()
{
    edNove->setFocus();
}

void TfmHesloZmena::Setup(const QString &userName)
{
    laUserName->setText(userName);
    edNove->clear();
    edOvereni->clear();
}

void TfmHesloZmena::OnCloseQuery(bool &canClose)
{
    // Cancelling skips the comparison. The match is exact, so „Abc“ against „abc“ is refused,
    // while two empty fields match and give an empty password.
    if (ModalResult() != mrOk || edNove->text() == edOvereni->text())
        return;
    ShowErrorMsg(QString(), QStringLiteral("Nové heslo neodpovídá ověření hesla.") + QStringLiteral("\n") +
                                QStringLiteral("V hesle musíte brát ohled na velká a malá písmena. Ujistěte se, "
                                               "že CapsLock není náhodou zapnutý."));
    canClose = false;
}
