#pragma once

#include <QString>

// Names that come from update lists and archives become local paths only through these checks, so
// that nothing an update brings can reach outside the update and installation folders.

// Letters, digits, "_", "-" and "." only, and no "..".
bool IsPlainUpdateName(const QString &name);
// A folder relative to the program folder: empty, or plain names joined by "\" or "/".
bool IsPlainRelativeFolder(const QString &folder);
// A path inside an archive: plain names joined by "/" (a final "/" marks a folder).
bool IsSafeArchivePath(const QString &path);
