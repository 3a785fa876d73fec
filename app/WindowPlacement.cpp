#include "app/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <climits>

QRect ClampPlacement(qint64 left, qint64 top, qint64 width, qint64 height, const QRect &area)
{
    const qint64 w = std::clamp<qint64>(width, 1, std::max(1, area.width()));
    const qint64 h = std::clamp<qint64>(height, 1, std::max(1, area.height()));
    const qint64 l = std::clamp<qint64>(left, area.left(), area.left() + std::max<qint64>(0, area.width() - w));
    const qint64 t = std::clamp<qint64>(top, area.top(), area.top() + std::max<qint64>(0, area.height() - h));
    return QRect(int(l), int(t), int(w), int(h));
}

int StoredExtent(qint64 stored, int defaultExtent)
{
    return stored > 0 ? int(std::min<qint64>(stored, INT_MAX)) : defaultExtent;
}

QRect ScreenRect()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

QRect AvailableScreenRect()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}
