#pragma once

#include <QDate>
#include <QDateTime>

// Date arithmetic and period tests of bookkeeping: months, quarters, years, intervals and Easter.
// A null QDate is the blank date; where a bound of an interval may be blank, it is open.

// Days since 30 December 1899, the books' day number; the blank date is 0 (interval arithmetic treats a
// blank bound as 0, and a look-up of an empty date gives 0).
qint64 DaySerial(const QDate &d);
QDate FromDaySerial(qint64 serial);

int GetDayOf(const QDate &d);
int GetMonthOf(const QDate &d);
int GetYearOf(const QDate &d);
int GetCurrentYear();
QDate GetCurrentYearStart();
QDate GetCurrentYearEnd();
QDate FirstDayOfMonth(const QDate &d);
QDate LastDayOfMonth(const QDate &d);
int GetDaysInMonth(int year, int month);
int GetDaysInMonthOf(const QDate &d);
int GetQuarterOfDate(const QDate &d);

// Arithmetic keeps the time of a date-time.
QDate AddDays(int days, const QDate &d);
QDateTime AddDays(int days, const QDateTime &d);
// Years and months first, the day cut to the length of the target month, then the days.
QDate IncDateYMD(int days, int months, int years, const QDate &d);
QDateTime IncDateYMD(int days, int months, int years, const QDateTime &d);
QDate AddMonths(int months, const QDate &d);
QDateTime AddMonths(int months, const QDateTime &d);
QDate AddYears(int years, const QDate &d);
QDateTime AddYears(int years, const QDateTime &d);

// Whole years, months and days from the earlier to the later of A and B.
void DateDiffYMD(int &days, int &months, int &years, const QDate &a, const QDate &b);
// Months between A and B, the remaining days counted in quarters of a month.
double MonthsBetweenInQuarters(const QDate &a, const QDate &b);

// Quarter 5 is the first quarter of the next year.
QDate GetQuarterStart(int year, int quarter);
QDate GetQuarterEnd(int year, int quarter);
bool IsMonthPeriod(int month, const QDate &from, const QDate &to);
bool IsQuarterPeriod(int quarter, const QDate &from, const QDate &to);
// Day and month of From and To make one of the four quarters; years are not compared.
bool IsAnyQuarterPeriod(const QDate &from, const QDate &to);
bool IsYearPeriod(const QDate &from, const QDate &to);
// A blank bound is open; with both bounds blank every date is inside.
bool IsDateInInterval(const QDate &d, const QDate &from, const QDate &to);
bool IsDateBetween(const QDate &d, const QDate &from, const QDate &to);
// What is left of OldFrom-OldTo once ExclFrom-ExclTo is taken out: the longer remaining part, on
// equal lengths the later one; an empty interval (NewTo before NewFrom) when nothing is left.
void ExcludeDTInterval(QDate &newFrom, QDate &newTo, const QDate &oldFrom, const QDate &oldTo, const QDate &exclFrom,
                       const QDate &exclTo);

// Easter Sunday + 1 by Gauss's rule with the constants of the years 1900-2099.
QDate GetEasterMonday(int year);
