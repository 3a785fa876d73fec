#include "platform/ui/QtMessageService.h"

#include "platform/ui/ActiveWindowGuard.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

struct ButtonDef
{
    int Id;
    const char *Text;
    QMessageBox::ButtonRole Role;
};

std::vector<ButtonDef> ButtonsOf(int flags)
{
    const ButtonDef ok{IDOK, "OK", QMessageBox::AcceptRole};
    const ButtonDef cancel{IDCANCEL, "Storno", QMessageBox::RejectRole};
    const ButtonDef yes{IDYES, "&Ano", QMessageBox::YesRole};
    const ButtonDef no{IDNO, "&Ne", QMessageBox::NoRole};
    const ButtonDef abort{IDABORT, "&Přerušit", QMessageBox::RejectRole};
    const ButtonDef retry{IDRETRY, "&Opakovat", QMessageBox::AcceptRole};
    const ButtonDef ignore{IDIGNORE, "&Ignorovat", QMessageBox::AcceptRole};
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {ok, cancel};
    case MB_ABORTRETRYIGNORE:
        return {abort, retry, ignore};
    case MB_YESNOCANCEL:
        return {yes, no, cancel};
    case MB_YESNO:
        return {yes, no};
    case MB_RETRYCANCEL:
        return {retry, cancel};
    default:
        return {ok};
    }
}

QMessageBox::Icon IconOf(int flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int QtMessageService::Show(const MessageRequest &request)
{
    const TActiveWindowGuard activeWindow;
    QWidget *parent = QApplication::activeWindow();
    QMessageBox box(IconOf(request.Flags), request.Caption, request.Text, QMessageBox::NoButton, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);

    const std::vector<ButtonDef> defs = ButtonsOf(request.Flags);
    std::vector<std::pair<QAbstractButton *, int>> buttons;
    for (const ButtonDef &def : defs)
        buttons.emplace_back(box.addButton(QString::fromUtf8(def.Text), def.Role), def.Id);

    const std::size_t defaultIndex = static_cast<std::size_t>((request.Flags & MB_DEFMASK) >> 8);
    if (defaultIndex < buttons.size())
        box.setDefaultButton(static_cast<QPushButton *>(buttons[defaultIndex].first));
    // Esc answers as the box's cancel button; a box without one (Yes/No) cannot be escaped, a single OK can.
    for (const auto &[button, id] : buttons)
        if (id == IDCANCEL || (buttons.size() == 1 && id == IDOK))
            box.setEscapeButton(button);

    box.exec();

    int result = buttons.front().second;
    for (const auto &[button, id] : buttons)
        if (box.clickedButton() == button)
            result = id;
    if (!box.clickedButton())
        for (const auto &[button, id] : buttons)
            if (id == IDCANCEL)
                result = id;

    return result;
}
