#include "lib/controls/EnterMessage.h"

#include "lib/controls/FocusMovement.h"

#include <QCoreApplication>
#include <QWidget>

void SendEnterMessage(QWidget *control)
{
    if (QWidget *form = control ? ParentForm(control) : nullptr) {
        TEnterMessage message(control);
        QCoreApplication::sendEvent(form, &message);
    }
}
