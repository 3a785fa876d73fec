#pragma once

#include <QString>

// A folder as an absolute path without "." and ".." parts, the one form in which folders are compared.
QString CleanFolderPath(const QString &folder);
