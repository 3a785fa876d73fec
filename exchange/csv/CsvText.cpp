/*
 * Turns values into delimited text and splits such text back into records. The two directions
 * mirror each other: a value that would mislead the split is enclosed with its delimiters doubled,
 * and CsvRecords undoes both in one pass. No state is kept between calls, so both directions must
 * be given the same separator and delimiter.
 */
#include "exchange/csv/CsvText.h"

#include "platform/sys/Cp1250Codec.h"

QChar CsvSeparatorFromText(const QString &text)
{
    if (text == CsvTabItem)
        return u'\t';
    return text.size() == 1 ? text.at(0) : QChar(u';');
}

namespace {

bool csvValueNeedsEnclosing(const QString &text, const TCsvFormat &format)
{
    // Either half of a line break counts, because the reader ends a record at a lone CR or LF too.
    return text.contains(format.Separator) || text.contains(format.Delimiter) || text.contains(u'\n') ||
           text.contains(u'\r');
}

QString csvEnclosed(const QString &text, QChar delimiter)
{
    QString doubled = text;
    // With the delimiter " the text say "hi" becomes "say ""hi""".
    doubled.replace(delimiter, QString(2, delimiter));
    return delimiter + doubled + delimiter;
}

} // namespace

QString CsvValue(const QString &text, bool textField, const TCsvFormat &format)
{
    // The setting can only add enclosing: even under None the value a;b is enclosed when the
    // separator is ";".
    const bool enclose = format.Use == TCsvDelimitUse::All || (format.Use == TCsvDelimitUse::TextOnly && textField) ||
                         csvValueNeedsEnclosing(text, format);
    return enclose ? csvEnclosed(text, format.Delimiter) : text;
}

QString CsvHeaderValue(const QString &caption, const TCsvFormat &format)
{
    return csvValueNeedsEnclosing(caption, format) ? csvEnclosed(caption, format.Delimiter) : caption;
}

// For example a;"b;""c" gives the two values a and b;"c.
QList<QStringList> CsvRecords(const QString &text, QChar separator, QChar delimiter)
{
    QList<QStringList> records;
    QStringList values;
    QString value;
    bool enclosed = false;   // inside a delimited value
    bool lineHasData = false; // anything read on the current record
    const qsizetype n = text.size();
    // The value in progress is always added, so an empty line yields a record with one empty
    // value.
    const auto endRecord = [&] {
        values << value;
        records << values;
        values.clear();
        value.clear();
        lineHasData = false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (enclosed) {
            if (c == delimiter) {
                if (i + 1 < n && text.at(i + 1) == delimiter) {
                    value += delimiter;
                    ++i;
                } else {
                    enclosed = false;
                }
            } else {
                value += c;
            }
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            // CR LF is taken as one break; otherwise the LF would end a further, empty record.
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            endRecord();
            continue;
        }
        lineHasData = true;
        if (c == separator) {
            values << value;
            value.clear();
        } else if (c == delimiter && value.isEmpty()) {
            // Only a delimiter at the start of a value opens enclosing; in 5" it is an ordinary
            // character.
            enclosed = true;
        } else {
            value += c;
        }
    }
    // The last line needs no line break; a file ending with one has no further, empty record.
    if (lineHasData || !values.isEmpty() || enclosed)
        endRecord();
    return records;
}

QByteArray CsvFileBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += ToCp1250(line) + "\r\n";
    return bytes;
}
