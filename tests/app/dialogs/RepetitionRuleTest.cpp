#include "app/dialogs/RepetitionRule.h"
#include "platform/sys/Exception.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QDate D(const char *text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("d.M.yyyy"));
}

struct RuleRow
{
    const char *name;
    TRepetitionRule rule;
    QList<QDate> dates;     // expected when error is empty
    const char *error = ""; // the Czech refusal
};

TRepetitionRule Daily(int step, const char *start, int count)
{
    TRepetitionRule r;
    r.Kind = TRepetitionKind::Daily;
    r.Step = step;
    r.Start = D(start);
    r.Count = count;
    return r;
}

TRepetitionRule ByDate(TRepetitionRule r, const char *end)
{
    r.ByCount = false;
    r.End = D(end);
    return r;
}

TRepetitionRule Weekly(int step, std::initializer_list<int> days, const char *start, int count)
{
    TRepetitionRule r;
    r.Kind = TRepetitionKind::Weekly;
    r.Step = step;
    for (int d : days)
        r.Weekdays[d - 1] = true;
    r.Start = D(start);
    r.Count = count;
    return r;
}

TRepetitionRule Monthly(int step, int day, const char *start, int count)
{
    TRepetitionRule r;
    r.Kind = TRepetitionKind::Monthly;
    r.Step = step;
    r.MonthDay = day;
    r.Start = D(start);
    r.Count = count;
    return r;
}

TRepetitionRule LastDay(int step, const char *start, int count)
{
    TRepetitionRule r = Monthly(step, 1, start, count);
    r.LastDayOfMonth = true;
    return r;
}

TRepetitionRule Yearly(const char *day, const char *start, int count)
{
    TRepetitionRule r;
    r.Kind = TRepetitionKind::Yearly;
    r.YearDay = D(day);
    r.Start = D(start);
    r.Count = count;
    return r;
}

const RuleRow rows[] = {
    {"DailyEverySecondDayByCount", Daily(2, "1.1.2025", 3), {D("1.1.2025"), D("3.1.2025"), D("5.1.2025")}},
    {"DailyByDateAddsTheStepUntilTheEnd",
     ByDate(Daily(3, "30.12.2024", 0), "5.1.2025"),
     {D("30.12.2024"), D("2.1.2025"), D("5.1.2025")}},
    {"DailyByDateEndingBeforeTheStart", ByDate(Daily(1, "5.1.2025", 0), "4.1.2025"), {}},
    {"DailyCountZeroGivesNothing", Daily(1, "5.1.2025", 0), {}},
    {"WeeklyMondayAndThursdayEverySecondWeek",
     Weekly(2, {1, 4}, "1.1.2025", 4),
     {D("2.1.2025"), D("13.1.2025"), D("16.1.2025"), D("27.1.2025")}},
    {"WeeklySundayEndsItsOwnWeek", Weekly(2, {7}, "4.1.2025", 2), {D("5.1.2025"), D("19.1.2025")}},
    {"WeeklyByDate",
     ByDate(Weekly(1, {3}, "1.1.2025", 0), "15.1.2025"),
     {D("1.1.2025"), D("8.1.2025"), D("15.1.2025")}},
    {"WeeklyByCountWithoutAWeekdayAddsNothing", Weekly(1, {}, "1.1.2025", 3), {}},
    {"WeeklyByDateWithoutAWeekdayAddsNothing", ByDate(Weekly(1, {}, "1.1.2025", 0), "1.3.2025"), {}},
    {"MonthlyLastDayByDate",
     ByDate(LastDay(1, "10.1.2025", 0), "30.4.2025"),
     {D("31.1.2025"), D("28.2.2025"), D("31.3.2025"), D("30.4.2025")}},
    {"MonthlyLastDayInALeapYear", LastDay(1, "1.2.2024", 2), {D("29.2.2024"), D("31.3.2024")}},
    {"MonthlyThe31stSkipsShortMonths", Monthly(1, 31, "1.1.2025", 3), {D("31.1.2025"), D("31.3.2025"), D("31.5.2025")}},
    {"MonthlyThe29thOfFebruaryOnlyInLeapYears", Monthly(12, 29, "1.2.2025", 2), {D("29.2.2028"), D("29.2.2032")}},
    {"MonthlyEveryThirdMonthFromAfterTheDay", Monthly(3, 15, "20.1.2025", 2), {D("15.4.2025"), D("15.7.2025")}},
    {"MonthlyNegativeDayCountsAsItsAbsoluteValue", Monthly(1, -5, "1.1.2025", 2), {D("5.1.2025"), D("5.2.2025")}},
    {"MonthlyDayAbove31GivesNothing", Monthly(1, 32, "1.1.2025", 3), {}},
    {"MonthlyDayAbove31GivesNothingAlsoOnTheLastDay",
     [] {
         TRepetitionRule r = LastDay(1, "1.1.2025", 3);
         r.MonthDay = 40;
         return r;
     }(),
     {}},
    {"MonthlyLastDayIgnoresADayOfZero",
     [] {
         TRepetitionRule r = LastDay(1, "1.4.2025", 1);
         r.MonthDay = 0;
         return r;
     }(),
     {D("30.4.2025")}},
    {"YearlyByDateStartsTheDayAfter",
     ByDate(Yearly("16.3.2025", "16.3.2025", 0), "31.12.2027"),
     {D("16.3.2026"), D("16.3.2027")}},
    {"YearlyByCountIncludesTheStart", Yearly("16.3.2025", "16.3.2025", 2), {D("16.3.2025"), D("16.3.2026")}},
    {"YearlyOnTheLeapDay", Yearly("29.2.2024", "1.3.2024", 2), {D("29.2.2028"), D("29.2.2032")}},
    // refused instead of looping without end
    {"StepZeroIsRefused", Daily(0, "1.1.2025", 3), {}, "Opakovat lze nejméně každý 1. den, týden nebo měsíc."},
    {"NegativeWeekStepIsRefused",
     Weekly(-1, {1}, "1.1.2025", 3),
     {},
     "Opakovat lze nejméně každý 1. den, týden nebo měsíc."},
    {"MonthDayZeroIsRefused", Monthly(1, 0, "1.1.2025", 3), {}, "Den v měsíci musí být číslo od 1 do 31."},
    {"MonthDayMinus32IsRefused", Monthly(1, -32, "1.1.2025", 3), {}, "Den v měsíci musí být číslo od 1 do 31."},
    {"The31stEveryTwelveMonthsFromApril",
     Monthly(12, 31, "1.4.2025", 1),
     {},
     "Žádný z opakovaných měsíců nemá 31. den."},
    {"The30thEveryYearInFebruary", Monthly(12, 30, "1.2.2025", 1), {}, "Žádný z opakovaných měsíců nemá 30. den."},
    {"The29thEveryFourYearsInFebruaryOfCommonYears",
     Monthly(48, 29, "1.2.2025", 1),
     {},
     "Žádný z opakovaných měsíců nemá 29. den."},
    {"The30thOfFebruaryAlsoByDate",
     ByDate(Monthly(12, 30, "1.2.2025", 0), "31.12.2030"),
     {},
     "Žádný z opakovaných měsíců nemá 30. den."},
    {"The31stEverySixMonthsMeetsALongMonth", Monthly(6, 31, "1.6.2025", 1), {D("31.12.2025")}},
    {"ARunPastTheLastStorableDateIsRefused",
     Monthly(1000000, 1, "1.1.2025", 3),
     {},
     "Opakování by přesáhlo datum 31.12.9999."},
};

class RepetitionRuleRows : public testing::TestWithParam<RuleRow>
{};

TEST_P(RepetitionRuleRows, GivesItsDates)
{
    const RuleRow &row = GetParam();
    if (*row.error) {
        try {
            RepetitionDates(row.rule);
            FAIL() << "no refusal";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(row.error));
        }
        return;
    }
    EXPECT_EQ(RepetitionDates(row.rule), row.dates);
}

INSTANTIATE_TEST_SUITE_P(Rules, RepetitionRuleRows, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<RuleRow> &info) { return std::string(info.param.name); });

} // namespace
