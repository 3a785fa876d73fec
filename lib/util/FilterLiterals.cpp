#include "lib/util/FilterLiterals.h"

namespace {

QString quoted(const QString &s)
{
    QString inner = s;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

} // namespace

QString FormatFloatFilter(double x)
{
    return QString::number(x, 'g', 15);
}

QString StrToFilter(const QString &s)
{
    return quoted(s);
}

QString BoolToFilter(bool b)
{
    return b ? QStringLiteral("'TRUE'") : QStringLiteral("'FALSE'");
}

QString DateToFilter(const QDate &d)
{
    return quoted(d.toString(QStringLiteral("dd.MM.yyyy")));
}

QString DateTimeToFilter(const QDateTime &d)
{
    return quoted(d.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
}

QString TimeToFilter(const QTime &t)
{
    return quoted(t.toString(QStringLiteral("HH:mm:ss")));
}
