/*
 * Keeps the items of a form body as sorted text lines, one item per line, and converts between
 * lines and items on demand. Writing goes through EncodeBodyLine into insertSorted; reading finds
 * the line by its id and runs DecodeBodyLine on it. SetItem and SetText both insert in the order
 * of lineBefore, which the binary search in insertSorted depends on.
 */
#include "office/tskp/TskpBody.h"

#include <algorithm>

namespace {

QString escapeBodyField(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(';'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// Cuts the escaped rest of a line into its fields; text after the last field end is no field.
QStringList bodyFields(const QString &rest)
{
    QStringList fields;
    QString current;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar c = rest.at(i);
        if (c == QLatin1Char('\\')) {
            // A backslash takes the next character with it: "\;" gives ";", while before some
            // other character both are dropped. At the very end it is dropped alone.
            if (i + 1 < rest.size()) {
                const QChar next = rest.at(i + 1);
                if (next == QLatin1Char('\\') || next == QLatin1Char(';'))
                    current += next;
                ++i;
            }
        } else if (c == QLatin1Char(';')) {
            fields << current;
            current.clear();
        } else {
            current += c;
        }
    }
    return fields;
}

QString lineId(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? line : line.left(eq);
}

// Case-insensitive first, so the order does not hang on the case; ties by case keep the order total.
bool lineBefore(const QString &a, const QString &b)
{
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

} // namespace

// Id "A", kind 1, flag set, value "x;y" and an empty display give "A=1;1;x\;y;;". The id is not
// escaped, so it must hold no "=", where the reader cuts.
QString EncodeBodyLine(const QString &id, quint8 kind, bool flag, const QString &value, const QString &display)
{
    return id + QLatin1Char('=') + QString::number(kind) + QLatin1Char(';') + QLatin1Char(flag ? '1' : '0') +
           QLatin1Char(';') + escapeBodyField(value) + QLatin1Char(';') + escapeBodyField(display) + QLatin1Char(';');
}

TTskpBodyItem DecodeBodyLine(const QString &line)
{
    TTskpBodyItem item;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    item.Id = eq < 0 ? line : line.left(eq);
    const QStringList fields = eq < 0 ? QStringList() : bodyFields(line.mid(eq + 1));
    // Fields are read by position and may be missing; a short line leaves the rest of the item at
    // its defaults.
    if (fields.size() > 0) {
        bool ok = false;
        const uint kind = fields.at(0).toUInt(&ok);
        // "300" parses as a number but counts as kValue, where a bare cast would wrap it to 44.
        item.Kind = ok && kind <= 255 ? quint8(kind) : TTskpBody::kValue;
    }
    if (fields.size() > 1)
        item.Flag = fields.at(1).startsWith(QLatin1Char('1'));
    if (fields.size() > 2)
        item.Value = fields.at(2);
    if (fields.size() > 3)
        item.Display = fields.at(3);
    return item;
}

int TTskpBody::indexOf(const QString &id) const
{
    for (int i = 0; i < lines.size(); ++i) {
        if (QString::compare(lineId(lines.at(i)), id, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TTskpBody::insertSorted(const QString &line)
{
    const auto at = std::lower_bound(lines.begin(), lines.end(), line, lineBefore);
    // An identical line is not stored twice. Two different lines of one id can still come in
    // through SetText; indexOf then finds the upper one.
    if (at != lines.end() && *at == line)
        return;
    lines.insert(at, line);
}

void TTskpBody::SetItem(const QString &id, quint8 kind, bool flag, const QString &value, const QString &display)
{
    // The old line is removed and not overwritten in place, because the new text may sort
    // elsewhere.
    const int existing = indexOf(id);
    if (existing >= 0)
        lines.removeAt(existing);
    insertSorted(EncodeBodyLine(id, kind, flag, value, display));
}

TTskpBodyItem TTskpBody::GetItem(int index) const
{
    return DecodeBodyLine(lines.at(index));
}

QString TTskpBody::GetDisplay(const QString &id) const
{
    const int index = indexOf(id);
    return index < 0 ? QString() : GetItem(index).Display;
}

quint8 TTskpBody::GetKind(const QString &id) const
{
    const int index = indexOf(id);
    return index < 0 ? kValue : GetItem(index).Kind;
}

QChar TTskpBody::DetectDecimalSeparator(const QStringList &ids) const
{
    // The first id whose display holds a separator decides. The point is looked for first, so
    // "1,234.5" gives a point.
    for (const QString &id : ids) {
        const QString display = GetDisplay(id);
        if (display.contains(QLatin1Char('.')))
            return QLatin1Char('.');
        if (display.contains(QLatin1Char(',')))
            return QLatin1Char(',');
    }
    return QLatin1Char(',');
}

QString TTskpBody::Text() const
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// Replaces the whole content and sorts it, so Text() may answer the lines in another order than
// they were set.
void TTskpBody::SetText(const QString &text)
{
    lines.clear();
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // An empty line holds no item; the memo ends with a line end, which leaves one behind.
    for (const QString &line : normal.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        insertSorted(line);
}
