#pragma once

#include <QString>

// Whether the folder lies inside the parent folder (below it, not the parent itself).
bool IsSubFolderOf(const QString &folder, const QString &parent);
