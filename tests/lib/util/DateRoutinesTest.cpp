/*
 * Pins down calendar arithmetic on dates: parts of a date, adding months and years, differences,
 * quarters and other whole periods, intervals, and Easter Monday. Most expected values are fixed
 * dates, many of them at month ends, in leap years or across a new year, where the arithmetic has
 * to cut or carry. Results come back as return values, except that DateDiffYMD and
 * ExcludeDTInterval fill variables passed in ahead of their inputs.
 */
#include "lib/util/DateRoutines.h"
#include "platform/sys/SysErrors.h"

#include <gtest/gtest.h>

TEST(DateRoutines, PartsOfDates)
{
    const QDate d(2004, 2, 17);
    EXPECT_EQ(GetDayOf(d), 17);
    EXPECT_EQ(GetMonthOf(d), 2);
    EXPECT_EQ(GetYearOf(d), 2004);
    EXPECT_EQ(FirstDayOfMonth(d), QDate(2004, 2, 1));
    EXPECT_EQ(LastDayOfMonth(d), QDate(2004, 2, 29));
    // A century year is a leap year only if 400 divides it, so February has 28 days in 2100 and 29
    // in 2000.
    EXPECT_EQ(GetDaysInMonth(2100, 2), 28);
    EXPECT_EQ(GetDaysInMonth(2000, 2), 29);
    EXPECT_EQ(GetDaysInMonthOf(QDate(2003, 4, 3)), 30);
    EXPECT_EQ(GetCurrentYearStart(), QDate(QDate::currentDate().year(), 1, 1));
    EXPECT_EQ(GetCurrentYearEnd(), QDate(GetCurrentYear(), 12, 31));
    const int quarters[] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(GetQuarterOfDate(QDate(2004, month, 15)), quarters[month - 1]) << month;
}

TEST(DateRoutines, MonthAndYearArithmeticCutsTheDay)
{
    // The amount comes first and the date second. A day the target month lacks is cut to that
    // month's last day, and the time of day stays: 31 January 10:00 plus one month is 29 February
    // 10:00.
    const QDateTime jan31(QDate(2004, 1, 31), QTime(10, 0));
    EXPECT_EQ(AddMonths(1, jan31), QDateTime(QDate(2004, 2, 29), QTime(10, 0)));
    EXPECT_EQ(AddYears(1, QDate(2004, 2, 29)), QDate(2005, 2, 28));
    EXPECT_EQ(AddMonths(-1, QDate(2004, 1, 15)), QDate(2003, 12, 15));
    // Going back 13 months from March 2004 crosses the year to February 2003, and the 31st is cut
    // to the 28th.
    EXPECT_EQ(AddMonths(-13, QDate(2004, 3, 31)), QDate(2003, 2, 28));
    EXPECT_EQ(AddMonths(14, QDate(2004, 11, 30)), QDate(2006, 1, 30));
    EXPECT_EQ(AddMonths(1, QDate(2003, 1, 31)), QDate(2003, 2, 28));
    // Year and month first give 31 January 2005, then 28 February, and the day makes it 1 March.
    // Adding the day first ends on 1 March 2005 too, so the expected date holds for either order.
    EXPECT_EQ(IncDateYMD(1, 1, 1, QDate(2004, 1, 31)), QDate(2005, 3, 1));
    EXPECT_EQ(AddDays(-1, QDateTime(QDate(2004, 3, 1), QTime(23, 59))), QDateTime(QDate(2004, 2, 29), QTime(23, 59)));
}

TEST(DateRoutines, DateDiffYMDInEitherOrder)
{
    // When the later date has the smaller day number, the expected days borrow the length of the
    // earlier date's month. From 20 November to 10 February that is 10 - 20 + 30 = 20 days and 2
    // months; from 31 January to 1 March it is 1 - 31 + 31 = 1 day and 1 month. Swapped dates give
    // the same positive numbers.
    const struct
    {
        const char *Name;
        QDate A, B;
        int Days, Months, Years;
    } cases[] = {
        {"end of January to March in a leap year", QDate(2004, 1, 31), QDate(2004, 3, 1), 1, 1, 0},
        {"the same backwards", QDate(2004, 3, 1), QDate(2004, 1, 31), 1, 1, 0},
        {"across the new year", QDate(2003, 11, 20), QDate(2004, 2, 10), 20, 2, 0},
        {"whole years", QDate(2000, 5, 15), QDate(2004, 5, 15), 0, 0, 4},
        {"one day over the new year", QDate(2003, 12, 31), QDate(2004, 1, 1), 1, 0, 0},
        {"the same day", QDate(2004, 6, 30), QDate(2004, 6, 30), 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Starting at -1 shows that all three results are written, also where they are zero.
        int days = -1, months = -1, years = -1;
        DateDiffYMD(days, months, years, c.A, c.B);
        EXPECT_EQ(days, c.Days) << c.A.toString().toStdString();
        EXPECT_EQ(months, c.Months) << c.A.toString().toStdString();
        EXPECT_EQ(years, c.Years) << c.A.toString().toStdString();
    }
}

TEST(DateRoutines, MonthsBetweenInQuarters)
{
    // Whole months count 1 and the remaining days add steps of a quarter: 1, 2, 14, 19 and 21 days
    // over give 0, 0.25, 0.5, 0.75 and 1. Quarters are exact in binary, so the doubles can be
    // compared with EXPECT_EQ.
    EXPECT_EQ(MonthsBetweenInQuarters(QDate(2004, 1, 1), QDate(2004, 3, 20)), 2.75);
    EXPECT_EQ(MonthsBetweenInQuarters(QDate(2004, 1, 1), QDate(2004, 1, 2)), 0.0);
    EXPECT_EQ(MonthsBetweenInQuarters(QDate(2004, 1, 1), QDate(2004, 1, 3)), 0.25);
    EXPECT_EQ(MonthsBetweenInQuarters(QDate(2004, 1, 1), QDate(2004, 1, 15)), 0.5);
    EXPECT_EQ(MonthsBetweenInQuarters(QDate(2004, 1, 1), QDate(2004, 1, 22)), 1.0);
    // Reversed dates still give a positive count.
    EXPECT_EQ(MonthsBetweenInQuarters(QDate(2005, 1, 1), QDate(2003, 1, 1)), 24.0);
}

TEST(DateRoutines, Periods)
{
    EXPECT_EQ(GetQuarterStart(2004, 2), QDate(2004, 4, 1));
    EXPECT_EQ(GetQuarterEnd(2004, 3), QDate(2004, 9, 30));
    EXPECT_EQ(GetQuarterEnd(2004, 4), QDate(2004, 12, 31));
    // Quarters above 4 run on into the next year: 5 is the first quarter of 2005 and 6 the second.
    EXPECT_EQ(GetQuarterStart(2004, 5), QDate(2005, 1, 1));
    EXPECT_EQ(GetQuarterEnd(2004, 6), QDate(2005, 6, 30));
    EXPECT_TRUE(IsMonthPeriod(2, QDate(2004, 2, 1), QDate(2004, 2, 29)));
    EXPECT_FALSE(IsMonthPeriod(2, QDate(2004, 2, 1), QDate(2004, 2, 28)));
    EXPECT_FALSE(IsMonthPeriod(3, QDate(2004, 2, 1), QDate(2004, 2, 29)));
    EXPECT_TRUE(IsQuarterPeriod(4, QDate(2004, 10, 1), QDate(2004, 12, 31)));
    EXPECT_FALSE(IsQuarterPeriod(4, QDate(2004, 10, 1), QDate(2005, 12, 31)));
    // Bounds five years apart still pass here, because 1 April and 30 June begin and end the same
    // quarter; IsQuarterPeriod and IsYearPeriod refuse bounds in different years.
    EXPECT_TRUE(IsAnyQuarterPeriod(QDate(2004, 4, 1), QDate(2009, 6, 30)));
    EXPECT_FALSE(IsAnyQuarterPeriod(QDate(2004, 4, 1), QDate(2004, 9, 30)));
    EXPECT_TRUE(IsYearPeriod(QDate(2004, 1, 1), QDate(2004, 12, 31)));
    EXPECT_FALSE(IsYearPeriod(QDate(2004, 1, 1), QDate(2005, 12, 31)));
}

TEST(DateRoutines, IntervalsWithOpenBounds)
{
    // A null QDate leaves that side of the interval open.
    const QDate d(2004, 5, 5), from(2004, 1, 1), to(2004, 12, 31), blank;
    EXPECT_TRUE(IsDateInInterval(d, blank, blank));
    EXPECT_TRUE(IsDateInInterval(d, from, blank));
    EXPECT_TRUE(IsDateInInterval(d, blank, to));
    EXPECT_FALSE(IsDateInInterval(QDate(2005, 1, 1), from, to));
    EXPECT_FALSE(IsDateInInterval(QDate(2003, 12, 31), from, blank));
    // The bounds belong to the interval, and reversed bounds contain nothing.
    EXPECT_TRUE(IsDateBetween(to, from, to));
    EXPECT_FALSE(IsDateBetween(d, to, from));
}

TEST(ExcludeDTInterval, LongerRemainingPartWins)
{
    QDate newFrom, newTo;
    // Cutting June out of 2004 leaves 152 days before it and 184 after it, so the later part is
    // returned. Cutting October leaves 274 days before and 61 after, so the earlier part is.
    ExcludeDTInterval(newFrom, newTo, QDate(2004, 1, 1), QDate(2004, 12, 31), QDate(2004, 6, 1), QDate(2004, 6, 30));
    EXPECT_EQ(newFrom, QDate(2004, 7, 1));
    EXPECT_EQ(newTo, QDate(2004, 12, 31));

    ExcludeDTInterval(newFrom, newTo, QDate(2004, 1, 1), QDate(2004, 12, 31), QDate(2004, 10, 1), QDate(2004, 10, 31));
    EXPECT_EQ(newFrom, QDate(2004, 1, 1));
    EXPECT_EQ(newTo, QDate(2004, 9, 30));

    ExcludeDTInterval(newFrom, newTo, QDate(2004, 1, 1), QDate(2004, 1, 31), QDate(2004, 1, 1), QDate(2004, 1, 31));
    // With nothing left, the result is an empty interval: it starts today and ends before it
    // starts.
    EXPECT_LT(newTo, newFrom);
    EXPECT_EQ(newFrom, QDate::currentDate());
}

TEST(ExcludeDTInterval, ReversedBoundsFailTheCheck)
{
    QDate newFrom, newTo;
    // Each of the two intervals must run forward; the first call reverses the outer one, the
    // second the excluded one.
    EXPECT_THROW(
        ExcludeDTInterval(newFrom, newTo, QDate(2004, 2, 1), QDate(2004, 1, 1), QDate(2004, 1, 1), QDate(2004, 1, 2)),
        EAssertionFailed);
    EXPECT_THROW(
        ExcludeDTInterval(newFrom, newTo, QDate(2004, 1, 1), QDate(2004, 2, 1), QDate(2004, 1, 5), QDate(2004, 1, 2)),
        EAssertionFailed);
}

TEST(GetEasterMonday, GaussRuleWithItsExceptions)
{
    // The dates are Mondays, one day after the Sunday the rule yields. For 1954 the plain formula
    // gives Sunday 25 April, which moves back to the 18th, hence Monday the 19th; for 1981 it
    // gives Sunday 26 April, which moves to the 19th, hence Monday the 20th.
    const struct
    {
        const char *Name;
        int Year;
        QDate Monday;
    } cases[] = {
        {"an ordinary year", 2004, QDate(2004, 4, 12)},
        {"exception: 26 April moves back a week", 1954, QDate(1954, 4, 19)},
        {"exception: 26 April in 2049", 2049, QDate(2049, 4, 19)},
        {"exception: 25 April moves back a week", 1981, QDate(1981, 4, 20)},
        {"a late Easter", 2019, QDate(2019, 4, 22)},
        {"an early Easter in March", 2008, QDate(2008, 3, 24)},
        {"the latest Monday", 2011, QDate(2011, 4, 25)},
        {"Monday on 1 April", 2024, QDate(2024, 4, 1)},
        {"a year without an exception", 2025, QDate(2025, 4, 21)},
        {"the latest Monday, once more", 2038, QDate(2038, 4, 26)},
        {"the first year of the range", 1900, QDate(1900, 4, 16)},
        {"the last year of the range", 2099, QDate(2099, 4, 13)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(GetEasterMonday(c.Year), c.Monday) << c.Year;
    }
}
