/*
 * Converts elapsed times and date-times to fixed-layout text and reads the ISO form back. Writing
 * does no zone conversion and only appends the offset it is given, while reading uses the offset
 * to convert to local time. Both directions rely on the same character positions.
 */
#include "lib/util/DateTexts.h"

#include "platform/sys/SysErrors.h"

#include <cstdlib>

namespace {

QString TwoDigits(qint64 n)
{
    // Two is the least width, not the greatest: 100 hours print as "100".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The number at the 1-based positions From ... From + Count - 1; 0 when it is not one.
int NumberAt(const QString &s, int from, int count)
{
    return s.mid(from - 1, count).toInt();
}

} // namespace

QString FormatElapsedMs(qint64 ms)
{
    // Fractions of a second are dropped: 90061999 ms is 90061 s, printed "25:01:01".
    const qint64 seconds = ms / 1000;
    return TwoDigits(seconds / 3600) + QLatin1Char(':') + TwoDigits(seconds / 60 % 60) + QLatin1Char(':') +
           TwoDigits(seconds % 60);
}

QString DateTimeToIsoText(const QDateTime &d, int offsetHours, int offsetMinutes)
{
    const QDate date = d.date();
    const QTime time = d.time();
    // One sign serves both parts, so hours 0 and minutes -30 give "-00:30".
    const QChar sign = offsetHours < 0 || offsetMinutes < 0 ? u'-' : u'+';
    return QStringLiteral("%1-%2-%3T%4:%5:%6%7%8:%9")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(TwoDigits(date.month()), TwoDigits(date.day()), TwoDigits(time.hour()), TwoDigits(time.minute()),
             TwoDigits(time.second()), sign, TwoDigits(std::abs(offsetHours)), TwoDigits(std::abs(offsetMinutes)));
}

QDateTime IsoTextToDateTime(const QString &s)
{
    // Unreadable parts become 0. In the date that is invalid and throws, but in the time it is
    // valid, so a text with only a date is read as midnight.
    const QDate date(NumberAt(s, 1, 4), NumberAt(s, 6, 2), NumberAt(s, 9, 2));
    const QTime time(NumberAt(s, 12, 2), NumberAt(s, 15, 2), NumberAt(s, 18, 2));
    if (!date.isValid() || !time.isValid())
        throw EConvertError(QStringLiteral("Chybné datum nebo čas: %1").arg(s));

    const QChar zone = s.size() >= 20 ? s.at(19) : QChar();
    if (zone == u'+' || zone == u'-') {
        const int sign = zone == u'+' ? 1 : -1;
        const int offset = sign * (NumberAt(s, 21, 2) * 3600 + NumberAt(s, 24, 2) * 60);
        return QDateTime(date, time, Qt::OffsetFromUTC, offset).toLocalTime();
    }
    if (zone == u'Z')
        return QDateTime(date, time, Qt::UTC).toLocalTime();
    return QDateTime(date, time);
}
