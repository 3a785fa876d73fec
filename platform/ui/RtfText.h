#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Rich text in RTF, as the rich edits read and write it: the text with its paragraphs, line breaks and
// tabs, bold, italic, underline and struck-out letters, colours, sizes, fonts by name and paragraph
// alignment. Pictures, tables, headers and other parts are left out when reading.

// True when the bytes are an RTF document rather than plain text.
bool IsRtfText(const QByteArray &bytes);
// Replaces the document's content with the RTF's text and formats.
void ReadRtf(const QByteArray &rtf, QTextDocument &document);
// The document as a 7-bit RTF file.
QByteArray WriteRtf(const QTextDocument &document);
// Text for an RTF file: "\", "{" and "}" escaped, a tab as \tab, every character above 127 as \uN?
// (N a signed 16-bit code unit); other control characters are left out.
QString RtfEscape(const QString &text);
