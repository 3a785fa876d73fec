#pragma once

#include "platform/ui/ServiceSlot.h"

#include <QString>

// Button sets, icons and default buttons of a message box, and the ids of the pressed buttons, with the
// values the program's callers pass and compare.
constexpr int MB_OK = 0x0;
constexpr int MB_OKCANCEL = 0x1;
constexpr int MB_ABORTRETRYIGNORE = 0x2;
constexpr int MB_YESNOCANCEL = 0x3;
constexpr int MB_YESNO = 0x4;
constexpr int MB_RETRYCANCEL = 0x5;
constexpr int MB_TYPEMASK = 0xF;

constexpr int MB_ICONHAND = 0x10;
constexpr int MB_ICONERROR = MB_ICONHAND;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONEXCLAMATION = 0x30;
constexpr int MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr int MB_ICONASTERISK = 0x40;
constexpr int MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr int MB_ICONMASK = 0xF0;

constexpr int MB_DEFBUTTON1 = 0x000;
constexpr int MB_DEFBUTTON2 = 0x100;
constexpr int MB_DEFBUTTON3 = 0x200;
constexpr int MB_DEFMASK = 0xF00;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

enum class MessageKind
{
    Error,
    Warning,
    Info,
    Question
};

struct MessageRequest
{
    MessageKind Kind;
    QString Caption;
    QString Text;
    int Flags; // buttons, icon and default button together
};

// Every question and notice to the user goes through this one service.
class MessageService
{
public:
    static constexpr const char *SlotName = "MessageService";
    virtual ~MessageService() = default;
    // Shows the box modal to the application; returns the id of the pressed button.
    virtual int Show(const MessageRequest &request) = 0;
};

inline MessageService &Messages()
{
    return ServiceSlot<MessageService>::Get();
}
