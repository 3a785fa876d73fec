#pragma once

#include <QString>

// Whether another program (another process, here or on another computer) keeps a live session on a
// data folder or any folder below it. This program's own sessions do not count: a backup or restore
// run of this program closes its own tables, but cannot ask another program to.
bool IsFolderUsedByOtherProgram(const QString &folder);
