#include "lib/util/DateEntry.h"

#include "lib/util/DateRoutines.h"
#include "platform/sys/SysErrors.h"

#include <QLocale>

#include <array>

namespace {

using DateGroups = std::array<QString, 4>;

// Up to four groups of at most two digits: a third digit in a row starts the next group, a separator
// ends a group, anything else is skipped; a separator after the third group ends the reading.
DateGroups splitDateText(const QString &text)
{
    DateGroups groups;
    int g = 0;
    for (const QChar ch : text) {
        if (ch.isDigit()) {
            if (groups[g].size() == 2 && ++g == 4)
                break;
            groups[g] += ch;
            if (g == 3 && groups[g].size() == 2)
                break;
        } else if (IsDateSepChar(ch)) {
            if (g >= 2)
                break;
            ++g;
        }
    }
    return groups;
}

// The year text Y completed from the front by the base year text.
QString completeYear(const QString &baseYear, const QString &y)
{
    return baseYear.left(qMax(0, 4 - int(y.size()))) + y;
}

} // namespace

int ExpandYear(const QString &text, int currentYear)
{
    const int a = text.toInt();
    const int w = TwoDigitYearCenturyWindow;
    int year = a + 100 * ((currentYear - w) / 100);
    if (a < (currentYear - w) % 100)
        year += 100;
    return year;
}

QVariant DateTextToVariant(const QString &text, const QDate &baseDate)
{
    if (text.trimmed().isEmpty())
        return QVariant();
    const QDate date = ParseDateLenient(text, baseDate);
    return date.isValid() ? QVariant(date) : QVariant();
}

QDate ParseDateLenient(const QString &text, const QDate &baseDate)
{
    return ParseDateLenient(text, baseDate, GetDateOrder(QLocale().dateFormat(QLocale::ShortFormat)), GetCurrentYear());
}

QDate ParseDateLenient(const QString &text, const QDate &baseDate, TDateOrder order, int currentYear)
{
    QString year = QString::number(baseDate.year());
    QString month = QString::number(baseDate.month());
    QString day = QString::number(baseDate.day());
    const DateGroups p = splitDateText(text);
    const bool none = std::all_of(p.begin(), p.end(), [](const QString &g) { return g.isEmpty(); });
    if (none && (text.isEmpty() || !IsDateSepChar(text.at(0))))
        return QDate();

    auto take = [](QString &part, const QString &group) {
        if (!group.isEmpty())
            part = group;
    };
    if (order == doYMD) {
        if (!p[3].isEmpty()) {
            year = completeYear(year, p[0] + p[1]);
            month = p[2];
            day = p[3];
        } else if (!p[0].isEmpty()) {
            year = completeYear(QString::number(ExpandYear(p[0], currentYear)), p[0]);
            take(month, p[1]);
            take(day, p[2]);
        }
    } else {
        take(order == doMDY ? month : day, p[0]);
        take(order == doMDY ? day : month, p[1]);
        if (!p[2].isEmpty() && p[3].isEmpty())
            year = QString::number(ExpandYear(p[2], currentYear));
        year = completeYear(year, p[2] + p[3]);
    }
    const QDate date(year.toInt(), month.toInt(), day.toInt());
    if (!date.isValid())
        throw EConvertError(QStringLiteral("'%1' není platné datum").arg(text));
    return date;
}
