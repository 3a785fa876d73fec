#pragma once

#include <QString>

// A path as messages show it to the user: with the system's separators.
QString ShownPath(const QString &path);
