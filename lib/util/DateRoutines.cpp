/*
 * Shifts and compares calendar dates, tests whether two dates span a month, quarter or year, cuts
 * one interval out of another and finds Easter. Shifts by months and years all go through the
 * QDate form of IncDateYMD; their date-time forms send the date part through it and put the result
 * back with WithDate. DaySerial lets the interval code treat blank dates as the number 0, and
 * FromDaySerial turns 0 back into a blank date. Functions that use the current date depend on the
 * system clock.
 */
#include "lib/util/DateRoutines.h"

#include "platform/sys/SysErrors.h"

#include <algorithm>

namespace {

const QString kDateRoutinesUnit = QStringLiteral("FSysUtils");

QDateTime WithDate(const QDateTime &d, const QDate &date)
{
    QDateTime result = d;
    result.setDate(date);
    return result;
}

} // namespace

qint64 DaySerial(const QDate &d)
{
    // 31 December 1899 is 1 and earlier dates than the epoch are negative. The epoch itself is 0
    // like the blank date, so FromDaySerial cannot give it back.
    static const qint64 epoch = QDate(1899, 12, 30).toJulianDay();
    return d.isValid() ? d.toJulianDay() - epoch : 0;
}

QDate FromDaySerial(qint64 serial)
{
    return serial == 0 ? QDate() : QDate(1899, 12, 30).addDays(serial);
}

int GetDayOf(const QDate &d)
{
    return d.day();
}
int GetMonthOf(const QDate &d)
{
    return d.month();
}
int GetYearOf(const QDate &d)
{
    return d.year();
}
int GetCurrentYear()
{
    return QDate::currentDate().year();
}
QDate GetCurrentYearStart()
{
    return QDate(GetCurrentYear(), 1, 1);
}
QDate GetCurrentYearEnd()
{
    return QDate(GetCurrentYear(), 12, 31);
}
QDate FirstDayOfMonth(const QDate &d)
{
    return QDate(d.year(), d.month(), 1);
}
QDate LastDayOfMonth(const QDate &d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}
int GetDaysInMonth(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}
int GetDaysInMonthOf(const QDate &d)
{
    return d.daysInMonth();
}
int GetQuarterOfDate(const QDate &d)
{
    // May: (5 - 1) / 3 = 1, plus 1 is quarter 2.
    return (d.month() - 1) / 3 + 1;
}

QDate AddDays(int days, const QDate &d)
{
    return d.addDays(days);
}
QDateTime AddDays(int days, const QDateTime &d)
{
    return WithDate(d, d.date().addDays(days));
}

QDate IncDateYMD(int days, int months, int years, const QDate &d)
{
    // Division and remainder both keep the sign of Months, so one correction by 12 is enough
    // below. From 31 January 2004, -14 months gives 2003 and month -1, which becomes November
    // 2002; the day is then cut to 30.
    int year = d.year() + years + months / 12;
    int month = d.month() + months % 12;
    if (month < 1) {
        month += 12;
        --year;
    } else if (month > 12) {
        month -= 12;
        ++year;
    }
    // Without the cut, 31 January plus one month would ask for 31 February, which is an invalid
    // date.
    const int day = std::min(d.day(), GetDaysInMonth(year, month));
    return QDate(year, month, day).addDays(days);
}

QDateTime IncDateYMD(int days, int months, int years, const QDateTime &d)
{
    return WithDate(d, IncDateYMD(days, months, years, d.date()));
}

QDate AddMonths(int months, const QDate &d)
{
    return IncDateYMD(0, months, 0, d);
}
QDateTime AddMonths(int months, const QDateTime &d)
{
    return IncDateYMD(0, months, 0, d);
}
QDate AddYears(int years, const QDate &d)
{
    return IncDateYMD(0, 0, years, d);
}
QDateTime AddYears(int years, const QDateTime &d)
{
    return IncDateYMD(0, 0, years, d);
}

void DateDiffYMD(int &days, int &months, int &years, const QDate &a, const QDate &b)
{
    const QDate &early = std::min(a, b);
    const QDate &late = std::max(a, b);
    years = late.year() - early.year();
    months = 0;
    days = 0;
    // From November 2003 to February 2004 the years drop from 1 to 0 and the months become 12 + 2
    // - 11 = 3.
    if (late.month() < early.month()) {
        months = 12;
        --years;
    }
    months += late.month() - early.month();
    if (late.day() < early.day()) {
        // Borrows a month with the length of the earlier date's month, which keeps the days from
        // going negative. 31 January to 1 March 2004: two months become one, and 31 + 1 - 31
        // leaves 1 day.
        days = early.daysInMonth();
        // No month to borrow, so a year is broken up: 20 May 2003 to 10 May 2004 is 0 years, 11
        // months and 21 days.
        if (months == 0) {
            --years;
            months = 11;
        } else {
            --months;
        }
    }
    days += late.day() - early.day();
}

double MonthsBetweenInQuarters(const QDate &a, const QDate &b)
{
    int days = 0;
    int months = 0;
    int years = 0;
    DateDiffYMD(days, months, years, a, b);
    // 21 or more remaining days count as a full month. 1 January to 15 February leaves 1 month and
    // 14 days, which gives 1.5.
    double quarters = 1.0;
    if (days <= 1)
        quarters = 0.0;
    else if (days <= 6)
        quarters = 0.25;
    else if (days <= 14)
        quarters = 0.5;
    else if (days <= 20)
        quarters = 0.75;
    return years * 12 + months + quarters;
}

// Quarter must be at least 1; for 0 the remainder is negative and the month comes out as -2.
QDate GetQuarterStart(int year, int quarter)
{
    return QDate(year + (quarter - 1) / 4, (quarter - 1) % 4 * 3 + 1, 1);
}

QDate GetQuarterEnd(int year, int quarter)
{
    // The day before the next quarter begins, which spares a table of month lengths; for quarter 4
    // that is the day before 1 January of the next year.
    return GetQuarterStart(year, quarter + 1).addDays(-1);
}

bool IsMonthPeriod(int month, const QDate &from, const QDate &to)
{
    if (!from.isValid() || month < 1 || month > 12)
        return false;
    const QDate first(from.year(), month, 1);
    return from == first && to == LastDayOfMonth(first);
}

bool IsQuarterPeriod(int quarter, const QDate &from, const QDate &to)
{
    if (!from.isValid() || quarter < 1)
        return false;
    // A quarter above 4 starts in a later year than From, so the result is false.
    return from == GetQuarterStart(from.year(), quarter) && to == GetQuarterEnd(from.year(), quarter);
}

bool IsAnyQuarterPeriod(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid())
        return false;
    for (int quarter = 1; quarter <= 4; ++quarter) {
        // The year 2000 is only a carrier for day and month; no quarter begins or ends in
        // February, so leap years make no difference.
        const QDate start = GetQuarterStart(2000, quarter);
        const QDate end = GetQuarterEnd(2000, quarter);
        if (from.day() == start.day() && from.month() == start.month() && to.day() == end.day() &&
            to.month() == end.month())
            return true;
    }
    return false;
}

bool IsYearPeriod(const QDate &from, const QDate &to)
{
    return from.isValid() && from == QDate(from.year(), 1, 1) && to == QDate(from.year(), 12, 31);
}

bool IsDateInInterval(const QDate &d, const QDate &from, const QDate &to)
{
    if (from.isNull() && to.isNull())
        return true;
    // A blank D counts as day 0: it passes a blank From but fails a From later than the epoch.
    return DaySerial(d) >= DaySerial(from) && (to.isNull() || d <= to);
}

bool IsDateBetween(const QDate &d, const QDate &from, const QDate &to)
{
    return from <= d && d <= to;
}

void ExcludeDTInterval(QDate &newFrom, QDate &newTo, const QDate &oldFrom, const QDate &oldTo, const QDate &exclFrom,
                       const QDate &exclTo)
{
    const qint64 oFrom = DaySerial(oldFrom);
    const qint64 oTo = DaySerial(oldTo);
    const qint64 eFrom = DaySerial(exclFrom);
    const qint64 eTo = DaySerial(exclTo);
    // A blank OldTo is day 0 and is let through here, whereas a blank ExclTo after a later
    // ExclFrom fails the next check.
    Assert(!(oFrom > oTo && oTo != 0), QStringLiteral("Neplatne hodnoty parametru AOldOdDo ExcludeDTInterval"),
           kDateRoutinesUnit);
    Assert(eFrom <= eTo, QStringLiteral("Neplatne hodnoty parametru ExcludeDTInterval"), kDateRoutinesUnit);

    // Old interval 1 to 31 January, excluded 10 to 15: before is 10 - 1 - 1 = 8, after is 31 - 16
    // = 15, so 16 to 31 January remains.
    const qint64 before = std::max<qint64>(0, eFrom - 1 - oFrom);
    const qint64 after = std::max<qint64>(0, oTo - (eTo + 1));
    // Presets the empty interval, today to yesterday. This happens before OldFrom and OldTo are
    // copied below, so the caller must not pass the same variables for the old and the new bounds.
    newFrom = QDate::currentDate();
    newTo = newFrom.addDays(-1);
    if (before > after) {
        if (before > 0) {
            newFrom = oldFrom;
            newTo = FromDaySerial(std::min(oTo, eFrom - 1));
        }
    } else if (after > 0) {
        newFrom = FromDaySerial(std::max(oFrom, eTo + 1));
        newTo = oldTo;
    }
}

QDate GetEasterMonday(int year)
{
    // For 2004, d = 15 and e = 5; their sum 20 is above 9, so Sunday is 11 April and the result 12
    // April.
    const int d = (19 * (year % 19) + 24) % 30;
    const int e = (2 * (year % 4) + 4 * (year % 7) + 6 * d + 5) % 7;
    QDate sunday = d + e <= 9 ? QDate(year, 3, 22 + d + e) : QDate(year, 4, d + e - 9);
    // The two exceptions of the rule move Sunday a week back: 1981 from 26 to 19 April, 1954 from
    // 25 to 18 April.
    if (sunday == QDate(year, 4, 26))
        sunday = QDate(year, 4, 19);
    else if (sunday == QDate(year, 4, 25) && d == 28 && e == 6 && year % 19 > 10)
        sunday = QDate(year, 4, 18);
    return sunday.addDays(1);
}
