#pragma once

#include <QEvent>

class QWidget;

// What a data control tells its form after the user pressed Enter in it; the form may bring its record
// view forward. The sender expects no answer.
class TEnterMessage : public QEvent
{
public:
    static constexpr QEvent::Type Type = QEvent::Type(QEvent::User + 1);
    explicit TEnterMessage(QWidget *sender) : QEvent(Type), Sender(sender) {}
    QWidget *Sender;
};

// Sends the message to the control's form at once.
void SendEnterMessage(QWidget *control);
