#pragma once

#include <Qt>

// The key with virtual-key code 220 (backslash on the keyboards the users have).
inline constexpr int BackslashKey = Qt::Key_Backslash;
