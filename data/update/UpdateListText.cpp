/*
 * Converts list records to and from their quoted, comma-separated text. Writing turns each value
 * into text by its column's type, doubles the quotes and encodes the result; reading decodes, cuts
 * the text into lines, splits these into fields and converts each field by the column at the same
 * position. Both directions depend on the same column list, since the text carries no names or
 * types. TListTable adds the file access and keeps rows and columns together.
 */
#include "data/update/UpdateListText.h"

#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <QFile>
#include <QSaveFile>

#include <optional>

namespace {

const QString DateFormat = QStringLiteral("dd/MM/yyyy");

// The reader ends a record at CR, LF or a zero character even inside quotes, so these must not
// reach the file as they are. "%" is the escape sign and is doubled: "5%" followed by a line feed
// becomes "5%%%n", which Unescape turns back.
QString Escape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0:
            out += QStringLiteral("%0");
            break;
        case '\n':
            out += QStringLiteral("%n");
            break;
        case '\r':
            out += QStringLiteral("%c");
            break;
        case '%':
            out += QStringLiteral("%%");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A "%" before any other character is kept as written.
QString Unescape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A "%" at the very end has nothing to combine with and is kept.
        if (c != u'%' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar n = text.at(i + 1);
        if (n == u'0')
            out += QChar(0);
        else if (n == u'n')
            out += QChar(u'\n');
        else if (n == u'c')
            out += QChar(u'\r');
        else if (n == u'%')
            out += QChar(u'%');
        else {
            // Only the "%" is taken here; the character after it goes through the loop on its own.
            out += c;
            continue;
        }
        ++i;
    }
    return out;
}

QString ValueText(const QVariant &value, const ListColumn &column)
{
    switch (column.Type) {
    case ListColumnType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ListColumnType::Integer:
        return QString::number(value.toLongLong());
    case ListColumnType::Date: {
        const QDateTime dt = value.toDateTime();
        // Midnight counts as a date without a time, so a value set to exactly 00:00:00 is written
        // as the date alone.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(DateFormat);
        return dt.date().toString(DateFormat) + u' ' + dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    case ListColumnType::Text:
        // The cut comes before escaping, so Width counts the characters of the value and not those
        // in the file, and no escape pair is split. A width of 0 gives left(-1), the whole text.
        return Escape(value.toString().left(column.Width > 0 ? column.Width : -1));
    }
    return {};
}

QVariant ReadValue(const QString &text, const ListColumn &column)
{
    switch (column.Type) {
    case ListColumnType::Boolean:
        // The comparison is exact: "true" or "1" reads as false, not as null.
        return text == u"True";
    case ListColumnType::Integer: {
        bool ok = false;
        const qlonglong v = text.trimmed().toLongLong(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case ListColumnType::Date: {
        // The first ten characters are the date; a time written by ValueText is dropped, so
        // "05/03/2024 14:30:00" reads as 5 March 2024.
        const QDate d = QDate::fromString(text.left(10), DateFormat);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case ListColumnType::Text: {
        const QString s = Unescape(text);
        return column.Width > 0 ? s.left(column.Width) : s;
    }
    }
    return {};
}

// The fields of one line; an unquoted empty field is null (std::nullopt).
QList<std::optional<QString>> SplitFields(const QString &line)
{
    QList<std::optional<QString>> fields;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        // A quoted field is a value even when empty, and a doubled quote inside it stands for one.
        // The line "a""b",,"c", gives a"b, null and c; the last comma ends the third field and
        // starts no fourth.
        if (line.at(i) == u'"') {
            QString value;
            ++i;
            while (i < n) {
                if (line.at(i) == u'"') {
                    if (i + 1 < n && line.at(i + 1) == u'"') {
                        value += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += line.at(i++);
            }
            ++i; // the comma after the closing quote
            fields.append(value);
        } else {
            const qsizetype comma = line.indexOf(u',', i);
            const qsizetype end = comma < 0 ? n : comma;
            const QString value = line.mid(i, end - i);
            fields.append(value.isEmpty() ? std::nullopt : std::optional<QString>(value));
            i = end + 1;
        }
    }
    return fields;
}

} // namespace

QByteArray WriteListText(const QList<ListRow> &rows, const QList<ListColumn> &columns)
{
    QString text;
    for (const ListRow &row : rows) {
        for (qsizetype c = 0; c < columns.size(); ++c) {
            // A row shorter than the column list is padded with nulls, so each line has a comma
            // for every column.
            const QVariant value = c < row.size() ? row.at(c) : QVariant();
            if (!value.isNull()) {
                QString v = ValueText(value, columns.at(c));
                v.replace(u'"', QStringLiteral("\"\""));
                text += u'"' + v + u'"';
            }
            text += u',';
        }
        text += QStringLiteral("\r\n");
    }
    return ToCp1250(text);
}

QList<ListRow> ReadListText(const QByteArray &bytes, const QList<ListColumn> &columns)
{
    QList<ListRow> rows;
    const QString text = FromCp1250(bytes);
    qsizetype start = 0;
    // The loop runs one step past the text so that a last line without a line end is still read.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end) {
            const QChar c = text.at(i);
            if (c != u'\r' && c != u'\n' && c != QChar(0))
                continue;
        }
        const QString line = text.mid(start, i - start);
        start = i + 1;
        // CR LF produces an empty piece between its two characters, which is skipped here. A
        // record of nulls is not lost, because it still consists of commas.
        if (line.isEmpty())
            continue;
        const auto fields = SplitFields(line);
        ListRow row(columns.size());
        // Fields missing at the end of a line stay null and surplus ones are ignored.
        for (qsizetype c = 0; c < columns.size() && c < fields.size(); ++c)
            if (fields.at(c))
                row[c] = ReadValue(*fields.at(c), columns.at(c));
        rows.append(row);
    }
    return rows;
}

int TListTable::Find(int column, const QVariant &value) const
{
    // ReadValue stores integers as qlonglong, but QVariant compares numbers by value, so a plain
    // int can be searched for.
    for (qsizetype i = 0; i < Rows.size(); ++i)
        if (Rows.at(i).value(column) == value)
            return int(i);
    return -1;
}

QByteArray TListTable::ToText() const
{
    return WriteListText(Rows, m_columns);
}

void TListTable::FromText(const QByteArray &text)
{
    Rows = ReadListText(text, m_columns);
}

void TListTable::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Nelze otevřít soubor %1.\n%2").arg(fileName, file.errorString()));
    FromText(file.readAll());
}

void TListTable::SaveToFile(const QString &fileName) const
{
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed save
    // leaves the previous file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(ToText()) < 0 || !file.commit())
        throw Exception(QStringLiteral("Nelze zapsat soubor %1.\n%2").arg(fileName, file.errorString()));
}

int ListInt(const QVariant &value)
{
    return value.isNull() ? 0 : value.toInt();
}
bool ListBool(const QVariant &value)
{
    return !value.isNull() && value.toBool();
}
QString ListText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}
QDate ListDate(const QVariant &value)
{
    return value.isNull() ? QDate() : value.toDate();
}
