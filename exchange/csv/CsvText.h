#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The delimited text files the CSV wizards write and read: one header line of captions, one line per
// record, Windows 1250, lines ended by CR LF.

enum class TCsvDelimitUse
{
    None,     // only where the value needs it
    TextOnly, // every value of a text field, the others where they need it
    All       // every value
};

struct TCsvFormat
{
    QChar Separator = u';';
    QChar Delimiter = u'"';
    TCsvDelimitUse Use = TCsvDelimitUse::None;
};

inline const QString CsvTabItem = QStringLiteral("<tabelátor>");

// The separator a box's text stands for: the tab item, one character as it is, anything else ";".
QChar CsvSeparatorFromText(const QString &text);

// One value as the file holds it. A value holding the separator, the delimiter or a line break, or one
// beginning with the delimiter, is always enclosed, its delimiters doubled, so that a reader splits the
// line where the writer joined it.
QString CsvValue(const QString &text, bool textField, const TCsvFormat &format);
QString CsvHeaderValue(const QString &caption, const TCsvFormat &format);

// The values of one line split by separator and delimiter: an enclosed value may hold the separator, a
// doubled delimiter (read as one) and line breaks. Splits a whole file into its records.
QList<QStringList> CsvRecords(const QString &text, QChar separator, QChar delimiter);

QByteArray CsvFileBytes(const QStringList &lines);
