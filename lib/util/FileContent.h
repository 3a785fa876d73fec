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
