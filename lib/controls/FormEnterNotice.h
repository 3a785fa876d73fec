#pragma once

#include <QEvent>

class QWidget;

// The notice a data form gets after Enter in one of its field controls: the form framework decides
// whether it brings its record view forward. Nobody relies on an answer.
class TFormEnterEvent : public QEvent
{
public:
    explicit TFormEnterEvent(QWidget *control)
        : QEvent(EventType())
        , Control(control)
    {}
    static QEvent::Type EventType();

    QWidget *Control;
};

// To the control's parent form, queued or at once.
void PostFormEnterNotice(QWidget *control);
void SendFormEnterNotice(QWidget *control);
