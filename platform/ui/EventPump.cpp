#include "platform/ui/EventPump.h"

#include <QCoreApplication>

void ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void ProcessNonInputMessages()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
