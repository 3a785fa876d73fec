#pragma once

#include "platform/ui/TForm.h"

#include <QDate>
#include <QFlags>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class TFEdit;

// The buttons of the value dialogs.
enum TMsgDlgBtn
{
    mbYes = 0x1,
    mbNo = 0x2,
    mbOK = 0x4,
    mbCancel = 0x8,
    mbAbort = 0x10,
    mbRetry = 0x20,
    mbIgnore = 0x40,
    mbAll = 0x80,
    mbNoToAll = 0x100,
    mbYesToAll = 0x200,
    mbHelp = 0x400,
};
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

// A dialog built at run time, without controls of its own: Enter presses the default button and Esc the
// cancel button.
class TfmAbsDialog : public TForm
{
    Q_OBJECT
public:
    explicit TfmAbsDialog(QWidget *parent = nullptr);

    QPushButton *DefaultButton = nullptr;
    QPushButton *CancelButton = nullptr;

    // Places the dialog in the middle of the program's main window.
    void CenterOverMainForm();

protected:
    void OnKeyDown(int &key, Qt::KeyboardModifiers shift) override;
};

// The dialog that asks for one or two values: rows of a prompt and an edit, and a row of buttons under
// them, laid out as the rows and buttons require.
class TfmAskValue : public TfmAbsDialog
{
    Q_OBJECT
public:
    TfmAskValue(const QString &caption, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton, TMsgDlgBtn cancelButton);

    TFEdit *AddRow(const QString &prompt, bool dateEdit);
    // Places the rows and buttons and the window (-1 centres it over the main window); extraWidth widens
    // the edits.
    void Arrange(int left, int top, int extraWidth = 0);

    QList<TFEdit *> Edits;
    QList<QLabel *> Labels;
    QList<QPushButton *> Buttons; // left to right

private:
    QString NextName(const char *prefix);

    TMsgDlgButtons m_buttons;
    TMsgDlgBtn m_default;
    TMsgDlgBtn m_cancel;
    int m_counter = 0;
    int m_y = 15;
};

int AskValueInteger(const QString &caption, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton, TMsgDlgBtn cancelButton,
                    const QString &prompt, int &value, int left = -1, int top = -1);
int AskValueString(const QString &caption, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton, TMsgDlgBtn cancelButton,
                   const QString &prompt, QString &value, int left = -1, int top = -1, int extraWidth = 0);
// One date.
int AskValueFloat(const QString &caption, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton, TMsgDlgBtn cancelButton,
                  const QString &prompt, QDate &value, int left = -1, int top = -1);
// Two dates, the first one focused.
int AskValueTwoFloats(const QString &caption, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton, TMsgDlgBtn cancelButton,
                      const QString &prompt1, QDate &value1, const QString &prompt2, QDate &value2, int left = -1,
                      int top = -1);
