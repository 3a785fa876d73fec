#pragma once

#include "app/users/THistUsers.h"
#include "platform/ui/TForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TStatusBar;

// The logon dialog: a user name and password checked against the user table; the user who passes
// becomes the user of this run.
class TfmLogon : public TForm
{
    Q_OBJECT
public:
    explicit TfmLogon(QWidget *parent = nullptr);

    void Prepare(bool terminateOnFailure, const QString &userName);

    bool TerminateOnFailure = false;
    int AttemptsLeft = 3;

    QComboBox *cbUserName = nullptr;
    QLineEdit *edHeslo = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btStorno = nullptr;
    QCheckBox *ckBezHesla = nullptr;
    TStatusBar *StatusBar1 = nullptr;

protected:
    void OnCreate() override;
    void OnShow() override;
    void OnCloseQuery(bool &canClose) override;

private:
    // Whether the typed name and password log a user on; the refusals are shown here.
    bool TryLogon();
    void RefuseAttempt(bool &canClose);

    THistUsers m_userHistory;
};

// Logs a user on: through the dialog when logon is required, else user 1 without a question. Answers
// whether somebody is logged on afterwards.
bool LogonUser(bool terminateOnFailure, const QString &userName);
