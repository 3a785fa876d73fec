#include "lib/util/FSysUtils.h"

#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"

#include <QGuiApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QProcess>
#include <QScreen>
#include <QSysInfo>
#include <QTextCursor>
#include <QTextEdit>

#include <pwd.h>
#include <unistd.h>

namespace {

int ShowBox(MessageKind kind, int icon, const QString &caption, const QString &text, int flags)
{
    return Messages().Show({kind, CaptionOrAppTitle(caption), text, flags | icon});
}

// A list's text: every entry followed by a line break.
QString ListText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1Char('\n');
    return text;
}

bool SiblingHasName(const QObject *component, const QString &name)
{
    const QObject *parent = component->parent();
    if (!parent)
        return false;
    for (const QObject *sibling : parent->children())
        if (sibling != component && sibling->objectName() == name)
            return true;
    return false;
}

} // namespace

QString CaptionOrAppTitle(const QString &caption)
{
    return caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption;
}

int ShowErrorMsg(const QString &caption, const QString &text, int flags)
{
    return ShowBox(MessageKind::Error, MB_ICONHAND, caption, text, flags);
}

int ShowWarningMsg(const QString &caption, const QString &text, int flags)
{
    return ShowBox(MessageKind::Warning, MB_ICONEXCLAMATION, caption, text, flags);
}

int ShowInfoMsg(const QString &caption, const QString &text, int flags)
{
    return ShowBox(MessageKind::Info, MB_ICONASTERISK, caption, text, flags);
}

int ShowQuestionMsg(const QString &caption, const QString &text, int flags)
{
    return ShowBox(MessageKind::Question, MB_ICONQUESTION, caption, text, flags);
}

void ShowErrorListMsg(const QString &caption, const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    ShowBox(MessageKind::Error, MB_ICONERROR, caption, ListText(lines), MB_OK);
}

int AskSaveWithWarnings(const QString &caption, const QStringList &lines)
{
    if (lines.isEmpty())
        return IDYES;
    const QString text = ListText(lines) + QLatin1Char('\n') + QStringLiteral("Chcete záznam  přesto uložit?");
    return ShowBox(MessageKind::Warning, MB_ICONWARNING, caption, text, MB_YESNO);
}

void BeginWaitCursor()
{
    Hourglass::Begin();
}

void EndWaitCursor()
{
    Hourglass::End();
}

void SetUniqueComponentName(QObject *component, const QString &name)
{
    QString candidate = name;
    for (int n = 2; SiblingHasName(component, candidate); ++n)
        candidate = name + QString::number(n);
    component->setObjectName(candidate);
}

int AppendRichEditLine(QTextEdit *richEdit, const QString &text)
{
    const int before = richEdit->document()->blockCount();
    const QTextCharFormat format = richEdit->currentCharFormat();
    QTextCursor cursor(richEdit->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text, format);
    cursor.insertBlock();
    richEdit->setTextCursor(cursor);
    richEdit->setCurrentCharFormat(format);
    return before;
}

QString GetComputerNameStr()
{
    return QSysInfo::machineHostName();
}

QString GetWinUserName()
{
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString GetLocalIPAddress()
{
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress &address : info.addresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    return {};
}

QString GetWindowsVersionText()
{
    const QString text = QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::kernelType() + QLatin1Char(' ') +
                         QSysInfo::kernelVersion();
    return text.trimmed();
}

TaskbarArea TaskbarAreaOf(const QRect &taskbar)
{
    // Edges as the window system gives them: right and bottom lie just past the rectangle.
    const int left = taskbar.left();
    const int top = taskbar.top();
    const int right = taskbar.left() + taskbar.width();
    const int bottom = taskbar.top() + taskbar.height();
    TaskbarArea area;
    if (top <= 0 && left <= 0 && bottom < right) {
        area.Top = bottom;
        area.Height = taskbar.height();
    } else if (top <= 0 && left <= 0) {
        area.Left = right;
        area.Width = taskbar.width();
    } else if (top <= 0) {
        area.Width = taskbar.width();
    } else {
        area.Height = taskbar.height();
    }
    return area;
}

void GetTaskbarArea(int &left, int &top, int &width, int &height)
{
    left = top = width = height = 0;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The panel is the strip by which the available area falls short of the screen.
    const QRect all = screen->geometry();
    const QRect free = screen->availableGeometry();
    QRect strip;
    if (free.top() > all.top())
        strip = QRect(all.left(), all.top(), all.width(), free.top() - all.top());
    else if (free.left() > all.left())
        strip = QRect(all.left(), all.top(), free.left() - all.left(), all.height());
    else if (free.right() < all.right())
        strip = QRect(free.right() + 1, all.top(), all.right() - free.right(), all.height());
    else if (free.bottom() < all.bottom())
        strip = QRect(all.left(), free.bottom() + 1, all.width(), all.bottom() - free.bottom());
    if (strip.isEmpty())
        return;
    strip.translate(-all.topLeft());
    const TaskbarArea area = TaskbarAreaOf(strip);
    left = area.Left;
    top = area.Top;
    width = area.Width;
    height = area.Height;
}

void GetTaskBarOffset(int &left, int &top)
{
    int width = 0;
    int height = 0;
    GetTaskbarArea(left, top, width, height);
}

bool SendMapiMail(const QString &address, const QString &subject, const QString &body, const QStringList &attachments,
                  bool showDialog, QString &errorText)
{
    // The desktop's mail hand-off always shows the composed message: the user sends it from there.
    Q_UNUSED(showDialog);
    QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject, QStringLiteral("--body"), body};
    for (const QString &file : attachments)
        args << QStringLiteral("--attach") << file;
    args << address;
    // A station may hand its mail to another program taking xdg-email's arguments.
    QString program = qEnvironmentVariable("TOVREL_MAIL_PROGRAM");
    if (program.isEmpty())
        program = QStringLiteral("xdg-email");
    if (!QProcess::startDetached(program, args)) {
        errorText = QStringLiteral("Nelze spustit poštovního klienta (%1).").arg(program);
        return false;
    }
    return true;
}
