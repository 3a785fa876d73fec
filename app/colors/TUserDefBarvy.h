#pragma once

#include <QColor>

// The colour dialog with the user's own custom colours, kept in the user's settings file (section
// "TUserDefBarvy"); the chosen colour, or the given one when the dialog is cancelled.
QColor PickColor(const QColor &color);
