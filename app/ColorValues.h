#pragma once

#include <QColor>

// Colours as the settings files store them: one integer, red in the lowest byte, then green and blue.
qint32 ColorToInt(const QColor &color);
QColor IntToColor(qint32 value);
