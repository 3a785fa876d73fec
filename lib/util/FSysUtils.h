#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class QObject;
class QTextEdit;

// Message boxes: the icon is added to Flags, so callers pass only the buttons and the default button.
// Each returns the id of the pressed button (IDOK, IDYES, …).
QString CaptionOrAppTitle(const QString &caption);
int ShowErrorMsg(const QString &caption, const QString &text, int flags = 0);
int ShowWarningMsg(const QString &caption, const QString &text, int flags = 0);
int ShowInfoMsg(const QString &caption, const QString &text, int flags = 0);
int ShowQuestionMsg(const QString &caption, const QString &text, int flags = 0);
void ShowErrorListMsg(const QString &caption, const QStringList &lines);
int AskSaveWithWarnings(const QString &caption, const QStringList &lines);

// The nestable hourglass.
void BeginWaitCursor();
void EndWaitCursor();

// Names the object Name, or Name2, Name3, … when a sibling already carries the name.
void SetUniqueComponentName(QObject *component, const QString &name);

// Appends Text and a line break at the very end, in the format set just before; returns the former line count.
int AppendRichEditLine(QTextEdit *richEdit, const QString &text);

// The developer commands of the report designer stay hidden in this build.
inline bool IsDevelopmentEnvironmentRunning()
{
    return false;
}

// System information; an empty text when the system does not tell.
QString GetComputerNameStr();
QString GetWinUserName();
QString GetLocalIPAddress();
QString GetWindowsVersionText();

// The strip of the screen that the desktop's panel takes, by the edge it is docked at.
struct TaskbarArea
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};
TaskbarArea TaskbarAreaOf(const QRect &taskbar);
void GetTaskbarArea(int &left, int &top, int &width, int &height);
void GetTaskBarOffset(int &left, int &top);

// Hands one message to the desktop's mail client (which shows it before sending): xdg-email, or the
// program the environment variable TOVREL_MAIL_PROGRAM names, started with the same arguments.
bool SendMapiMail(const QString &address, const QString &subject, const QString &body, const QStringList &attachments,
                  bool showDialog, QString &errorText);
