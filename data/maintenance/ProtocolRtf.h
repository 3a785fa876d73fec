#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A plain RTF document of text lines, one paragraph each. The file is 7-bit: "\", "{" and "}" are
// escaped and every other character above 127 is written as \uN? (N a signed 16-bit code unit).
QString RtfEscape(const QString &text);
QByteArray RtfDocument(const QStringList &lines);
