/*
 * Text helpers without shared state: each takes its text by const reference and returns a new one,
 * so the caller's text stays as it was. Where Qt treats an empty, negative or null argument in a
 * way of its own, the routine checks for it first.
 */
#include "lib/util/StringRoutines.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

bool SameTextCI(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Qt finds an empty prefix in any text, so it is excluded here; EndsWithStr keeps Qt's answer and
// is true for an empty suffix.
bool StartsWithStr(const QString &s, const QString &prefix)
{
    return !prefix.isEmpty() && s.startsWith(prefix);
}

bool EndsWithStr(const QString &s, const QString &suffix)
{
    return s.endsWith(suffix);
}

// Only the ASCII digits count, unlike QChar::isDigit, which also takes the digits of other
// scripts.
bool IsDigitChar(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

bool IsDigitsOnly(const QString &s)
{
    return std::all_of(s.cbegin(), s.cend(), IsDigitChar);
}

bool IsIdentStartChar(QChar ch)
{
    return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || ch == u'_';
}

bool IsIdentChar(QChar ch)
{
    return IsIdentStartChar(ch) || IsDigitChar(ch);
}

QString PadSpaces(const QString &s)
{
    return QLatin1Char(' ') + s + QLatin1Char(' ');
}

QString ReplicateChar(QChar ch, int count)
{
    if (count <= 0 || ch.isNull())
        return QString();
    return QString(count, ch);
}

// A text of Len characters or more comes back whole, not cut: "7" padded with zeros to 3 gives
// "007", "1234" stays.
QString PadLeftChar(const QString &s, QChar ch, int len)
{
    return s.rightJustified(len, ch);
}

QString PadLeftZeros(const QString &s, int len)
{
    return PadLeftChar(s, u'0', len);
}

QString PadRightSpaces(const QString &s, int len)
{
    return s.leftJustified(len, u' ');
}

// Qt's left and right give the whole text for a negative count; here such a count gives an empty
// one.
QString LeftStr(const QString &s, int n)
{
    return n <= 0 ? QString() : s.left(n);
}

QString RightStr(const QString &s, int n)
{
    return n <= 0 ? QString() : s.right(n);
}

QChar FirstChar(const QString &s)
{
    return s.isEmpty() ? QChar() : s.front();
}

QChar LastChar(const QString &s)
{
    return s.isEmpty() ? QChar() : s.back();
}

// The case change follows the default QLocale, not fixed rules, and touches the first character
// alone.
QString UpperFirstChar(const QString &s)
{
    if (s.isEmpty())
        return s;
    return QLocale().toUpper(s.left(1)) + s.mid(1);
}

QString LowerFirstChar(const QString &s)
{
    if (s.isEmpty())
        return s;
    return QLocale().toLower(s.left(1)) + s.mid(1);
}

QString RemoveChar(const QString &s, QChar ch)
{
    return QString(s).remove(ch);
}

QString RemovePrefix(const QString &prefix, const QString &s)
{
    return s.startsWith(prefix) ? s.mid(prefix.size()) : s;
}

QString RemoveLastCharIf(const QString &s, QChar ch)
{
    return !s.isEmpty() && s.back() == ch ? s.chopped(1) : s;
}

// An empty text becomes Tail itself, so EnsureEndDot turns "" into ".".
QString EnsureEndsWith(const QString &s, const QString &tail)
{
    return s.isEmpty() || !s.endsWith(tail) ? s + tail : s;
}

QString EnsureEndDot(const QString &s)
{
    return EnsureEndsWith(s, QStringLiteral("."));
}

QString StripBoldTag(const QString &s)
{
    if (!s.startsWith(QLatin1String("<b>")))
        return s;
    // 7 is the length of both tags together: "<b>ab</b>" has 9 characters, so 2 are taken from
    // position 3. A shorter text would give a negative length, which mid reads as "up to the end".
    return s.size() < 7 ? QString() : s.mid(3, s.size() - 7);
}

QString ReplaceAllStr(const QString &oldText, const QString &s, const QString &newText)
{
    // QString::replace would insert the new text between all characters for an empty search text.
    if (oldText.isEmpty())
        return s;
    return QString(s).replace(oldText, newText);
}

namespace {

// ReplicateChar gives an empty text for the character 0, and that is how a run gets removed
// instead of replaced.
QString ReplaceRun(const QString &s, qsizetype from, qsizetype count, QChar newCh)
{
    return QString(s).replace(from, count, ReplicateChar(newCh, static_cast<int>(count)));
}

} // namespace

// Stops at the first other character: "0070" with "0" changed to a blank gives two blanks and
// "70".
QString ReplaceLeadingChars(QChar oldCh, const QString &s, QChar newCh)
{
    qsizetype run = 0;
    while (run < s.size() && s.at(run) == oldCh)
        ++run;
    return ReplaceRun(s, 0, run, newCh);
}

QString ReplaceTrailingChars(QChar oldCh, const QString &s, QChar newCh)
{
    qsizetype run = 0;
    while (run < s.size() && s.at(s.size() - 1 - run) == oldCh)
        ++run;
    return ReplaceRun(s, s.size() - run, run, newCh);
}

// Replaces the pair only; a CR or LF standing alone stays.
QString CrLfToSpace(const QString &s)
{
    return QString(s).replace(QLatin1String("\r\n"), QLatin1String(" "));
}

QString FlattenWhitespace(const QString &s)
{
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    QString text = s;
    // A CR LF pair gives two blanks here, which the pattern below then makes one.
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.replace(blanks, QStringLiteral(" "));
}

QString HtmlEscape(const QString &s)
{
    QString text = s;
    // The ampersand must go first, or the "&" of the entities added below would be escaped again
    // and "<" would end as "&amp;lt;".
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return text;
}
