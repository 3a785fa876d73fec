#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Whole-file writes, sizes, dates and content comparison.

void SaveStrToFile(const QString &fileName, const QByteArray &bytes);
void AppendStrToFile(const QString &fileName, const QByteArray &bytes);
qint64 GetFileSizeByName(const QString &fileName); // -1 when there is no such file
bool GetFileSizeAndDate(const QString &fileName, qint64 &size, QDateTime &dateTime);
QDateTime GetFileDateTime(const QString &fileName);
QString GetFileVersionText(const QString &fileName);
bool SameFileContent(const QString &fileA, const QString &fileB);
bool CanWriteToDir(const QString &dir);

// The whole content of a file that may be at most maxSize bytes; a larger one is refused before it is
// read (also one that grew past the limit meanwhile), by an Exception naming the file, what it should
// be (kind, e.g. "soubor daňového formuláře") and the limit. A file that cannot be opened is refused too.
QByteArray ReadFileUpTo(const QString &fileName, qint64 maxSize, const QString &kind);
