#include "lib/util/WordRoutines.h"

#include "lib/util/NumberText.h"

#include <QObject>

namespace {

// The 0-based start of the N-th word, -1 when there is none.
qsizetype WordStart(int n, const QString &s, const QString &delims)
{
    if (n < 1)
        return -1;
    int count = 0;
    bool inWord = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const bool delim = delims.contains(s.at(i));
        if (!delim && !inWord && ++count == n)
            return i;
        inWord = !delim;
    }
    return -1;
}

QString ArgText(const QVariant &arg)
{
    if (arg.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
        const QObject *object = arg.value<QObject *>();
        return object ? QString::fromLatin1(object->metaObject()->className()) : QString();
    }
    switch (arg.typeId()) {
    case QMetaType::Bool:
        return arg.toBool() ? QStringLiteral("ano") : QStringLiteral("ne");
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(arg.toDouble());
    default:
        // Other pointers convert to no text.
        return arg.toString();
    }
}

} // namespace

int CountWords(const QString &s, const QString &delims)
{
    int count = 0;
    bool inWord = false;
    for (const QChar ch : s) {
        const bool delim = delims.contains(ch);
        if (!delim && !inWord)
            ++count;
        inWord = !delim;
    }
    return count;
}

int NthWordStart(int n, const QString &s, const QString &delims)
{
    return static_cast<int>(WordStart(n, s, delims) + 1);
}

QString NthWord(int n, const QString &s, const QString &delims)
{
    const qsizetype start = WordStart(n, s, delims);
    if (start < 0)
        return QString();
    qsizetype end = start;
    while (end < s.size() && !delims.contains(s.at(end)))
        ++end;
    return s.mid(start, end - start);
}

int CountOccurrences(const QString &sub, const QString &s)
{
    if (sub.isEmpty())
        return 0;
    int count = 0;
    for (qsizetype i = 0; i < s.size() - sub.size(); ++i) {
        if (QStringView(s).mid(i, sub.size()) == sub)
            ++count;
    }
    return count;
}

int PosNth(const QString &sub, const QString &s, int n)
{
    if (n < 1 || sub.isEmpty())
        return 0;
    qsizetype pos = -sub.size();
    for (int i = 0; i < n; ++i) {
        pos = s.indexOf(sub, pos + sub.size());
        if (pos < 0)
            return 0;
    }
    return static_cast<int>(pos + 1);
}

QString JoinWithSep(const QString &a, const QString &b, const QString &sep)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + sep + b;
}

QString &AppendWithSep(QString &a, const QString &sep, const QString &b)
{
    a = JoinWithSep(a, b, sep);
    return a;
}

QString JoinConstArgs(const QVariantList &args, const QString &sep)
{
    QString text;
    for (const QVariant &arg : args)
        AppendWithSep(text, sep, ArgText(arg));
    return text;
}

void SplitNameValue(const QString &s, QString &name, QString &value)
{
    const qsizetype eq = s.indexOf(QLatin1Char('='));
    if (eq < 0) {
        name.clear();
        value = s.trimmed();
        return;
    }
    name = s.left(eq).trimmed();
    value = s.mid(eq + 1).trimmed();
}

QString ValueOfNameValue(const QString &s)
{
    QString name;
    QString value;
    SplitNameValue(s, name, value);
    return value;
}
