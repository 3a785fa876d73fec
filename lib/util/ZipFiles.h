#pragma once

#include <QString>
#include <QStringList>

// Writes a zip archive of the listed files (folders are not entered). With storePaths each file keeps
// its path relative to rootDir; a file outside rootDir, and a link leading out of it, are refused with
// a Czech errorText. The archive replaces an older one only once it is complete. packLevel is 0 (store)
// to 9.
bool ZipFiles(const QString &zipName, const QStringList &files, const QString &rootDir, QString &errorText,
              bool storePaths, int packLevel);
