#include "platform/ui/Hourglass.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
int g_depth = 0;
}

namespace Hourglass {

void Begin()
{
    if (g_depth == 0)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ++g_depth;
}

void End()
{
    if (g_depth < 1)
        return;
    if (--g_depth == 0)
        QGuiApplication::restoreOverrideCursor();
}

int Depth()
{
    return g_depth;
}

} // namespace Hourglass
