#pragma once

#include <QRect>

// The whole primary screen, against which the windows are placed.
QRect Screen();
