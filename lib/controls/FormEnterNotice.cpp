/*
 * Tells a control's form about Enter, through the event queue or at once; without a form nothing
 * is sent.
 */
#include "lib/controls/FormEnterNotice.h"

#include "lib/controls/FocusMovement.h"

#include <QCoreApplication>
#include <QWidget>

QEvent::Type TFormEnterEvent::EventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType(QEvent::User + 1));
    return type;
}

void PostFormEnterNotice(QWidget *control)
{
    if (QWidget *form = ParentForm(control))
        QCoreApplication::postEvent(form, new TFormEnterEvent(control));
}

void SendFormEnterNotice(QWidget *control)
{
    if (QWidget *form = ParentForm(control)) {
        // On the stack, since sendEvent does not take ownership; postEvent does, hence the new
        // there.
        TFormEnterEvent event(control);
        QCoreApplication::sendEvent(form, &event);
    }
}
