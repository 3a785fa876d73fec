#pragma once

#include <QString>
#include <QStringList>

// Recursive copy, delete and search of folders. The counting routines answer a count, or a negative
// value for failure; AddCounts keeps a failure negative once it has occurred.

int AddCounts(int a, int b);

bool DeleteDirTree(const QString &dir);
qint64 CopyDirTree(const QString &src, const QString &dst); // bytes copied, -1 when refused
int CopyFilesByMask(const QString &srcDir, const QString &dstDir, const QString &mask);
int DeleteFilesByMask(const QString &dir, const QString &mask);
void ListSubFolders(const QString &dir, QStringList &list, bool recursive);
int FindFilesToList(const QString &dir, const QString &mask, bool recursive, QStringList *list);
bool IsFolderEmpty(const QString &dir);

// Whether name matches a mask with "*" and "?", without regard to letter case; "*.*" matches every name.
bool MatchesMask(const QString &name, const QString &mask);
