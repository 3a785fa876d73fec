#pragma once

#include <QRect>

// A window placement read from a settings file, brought inside the area the window may take: the size
// no larger than the area (and at least one pixel), the position such that the whole window lies in
// it. The values come as stored, so any integer is taken, however absurd.
QRect ClampPlacement(qint64 left, qint64 top, qint64 width, qint64 height, const QRect &area);

// A stored width or height that no window has (zero or less) gives way to the default one.
int StoredExtent(qint64 stored, int defaultExtent);

// The whole primary screen.
QRect ScreenRect();

// The part of the primary screen windows may take (without panels and task bars).
QRect AvailableScreenRect();
