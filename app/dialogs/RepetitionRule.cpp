/*
 * Turns a repetition rule into a list of dates by walking the calendar forward from its start.
 * RepetitionDates checks the rule and hands it to the function of its kind, which gives Collect a
 * test for a day and a way to the next one. The weekly and monthly tests count weeks and months as
 * they go, so they must see each day once and in order. The check has to come first, because the
 * walks divide by Step and a date that never comes would not end a run by count.
 */
#include "app/dialogs/RepetitionRule.h"

#include "platform/sys/Exception.h"

#include <algorithm>
#include <cstdlib>

namespace {

const QDate LastStorableDate(9999, 12, 31);

// Walks the candidate days from a first day and collects those the rule accepts, until the count is
// reached or the end date passed.
template <class Accept, class Advance>
QList<QDate> Collect(const TRepetitionRule &rule, QDate day, Accept accept, Advance advance)
{
    QList<QDate> dates;
    // By count, End is ignored and a Count of 0 gives an empty list; otherwise Count is ignored
    // and End itself still belongs to the run.
    const auto goesOn = [&] { return rule.ByCount ? dates.size() < rule.Count : day <= rule.End; };
    while (goesOn()) {
        // Also bounds the loop. The exception drops the dates collected so far.
        if (day > LastStorableDate)
            throw Exception(QStringLiteral("Opakování by přesáhlo datum 31.12.9999."));
        if (accept(day))
            dates.append(day);
        day = advance(day);
    }
    return dates;
}

QDate NextDay(const QDate &day)
{
    return day.addDays(1);
}

// True when some month that the month counter accepts has the day: the accepted months repeat their
// calendar months within twelve steps, and February's 29th only comes in leap years.
bool MonthStepReachesDay(const QDate &start, int step, int day)
{
    if (day <= 28)
        return true;
    // Whole years do not change the calendar month, so only the remainder matters. From April with
    // step 2 the months are 4, 6 and 8, and August has a 31st; with step 12 it is April alone, so
    // day 31 is refused.
    const int monthStep = step % 12;
    bool februaryOnly = true;
    for (int j = 0; j < 12; ++j) {
        const int month = (start.month() - 1 + j * monthStep) % 12 + 1;
        // February's length depends on the year, so it is left to the leap year test below.
        if (month == 2)
            continue;
        februaryOnly = false;
        if (QDate(2001, month, 1).daysInMonth() >= day)
            return true;
    }
    if (!februaryOnly || day > 29)
        return false;
    // Only Februaries, every step / 12 years; the leap years repeat every four hundred years.
    const int yearStep = (step / 12) % 400;
    // From February 2023, step 12 gives a year step of 1 and reaches 2024, a leap year; step 24
    // gives 2 and meets odd years only, so the 29th never comes.
    for (int i = 0; i < 400; ++i) {
        if (QDate::isLeapYear(2000 + (start.year() % 400 + i * yearStep) % 400))
            return true;
    }
    return false;
}

void CheckRule(const TRepetitionRule &rule)
{
    if (!rule.Start.isValid())
        throw Exception(QStringLiteral("Začátek opakování není platné datum."));
    if (!rule.ByCount && !rule.End.isValid())
        throw Exception(QStringLiteral("Konec opakování není platné datum."));
    if (rule.Kind != TRepetitionKind::Yearly && rule.Step < 1)
        throw Exception(QStringLiteral("Opakovat lze nejméně každý 1. den, týden nebo měsíc."));
    if (rule.Kind == TRepetitionKind::Yearly && !rule.YearDay.isValid())
        throw Exception(QStringLiteral("Den opakování není platné datum."));
    // A day above 31 passes here, as MonthlyDates answers it with an empty list. Negative days
    // count by absolute value: -15 means the 15th, -32 is refused.
    if (rule.Kind == TRepetitionKind::Monthly && !rule.LastDayOfMonth && rule.MonthDay <= 31) {
        const int day = std::abs(rule.MonthDay);
        if (day < 1 || day > 31)
            throw Exception(QStringLiteral("Den v měsíci musí být číslo od 1 do 31."));
        if (!MonthStepReachesDay(rule.Start, rule.Step, day))
            throw Exception(QStringLiteral("Žádný z opakovaných měsíců nemá %1. den.").arg(day));
    }
}

QList<QDate> DailyDates(const TRepetitionRule &rule)
{
    // By end date the walk jumps Step days at once; by count it visits each day and keeps every
    // Step-th. With step 3 both give the start, then 3 and 6 days later.
    if (!rule.ByCount) {
        return Collect(
            rule, rule.Start, [](const QDate &) { return true; },
            [&](const QDate &day) { return day.addDays(rule.Step); });
    }
    qint64 dayCounter = 0;
    return Collect(
        rule, rule.Start, [&](const QDate &) { return dayCounter++ % rule.Step == 0; }, NextDay);
}

QList<QDate> WeeklyDates(const TRepetitionRule &rule)
{
    const bool anyDay = std::find(rule.Weekdays.begin(), rule.Weekdays.end(), true) != rule.Weekdays.end();
    // Without a weekday the count would never be reached; a run by end date simply ends empty.
    if (rule.ByCount && !anyDay)
        return {};
    qint64 week = 0; // the week of the start is week 0; weeks run Monday to Sunday
    return Collect(
        rule, rule.Start,
        [&](const QDate &day) {
            // The counter moves on after Sunday is tested, so Sunday still belongs to its own
            // week. From a Wednesday with step 2 and Monday set, the Monday 5 days later is in
            // week 1 and skipped; the first date is 12 days after the start.
            const bool accepted = week % rule.Step == 0 && rule.Weekdays[day.dayOfWeek() - 1];
            if (day.dayOfWeek() == Qt::Sunday)
                ++week;
            return accepted;
        },
        NextDay);
}

QList<QDate> MonthlyDates(const TRepetitionRule &rule)
{
    if (rule.MonthDay > 31)
        return {};
    qint64 month = 0; // the month of the start is month 0
    return Collect(
        rule, rule.Start,
        [&](const QDate &day) {
            // Worked out for each day because months differ in length. Day 31 with step 1 from 15
            // January gives 31 January, 31 March and 31 May: a shorter month is left out, not
            // moved to its last day.
            const int target = rule.LastDayOfMonth ? day.daysInMonth() : std::abs(rule.MonthDay);
            const bool accepted = month % rule.Step == 0 && day.day() == target;
            if (day.day() == day.daysInMonth())
                ++month;
            return accepted;
        },
        NextDay);
}

QList<QDate> YearlyDates(const TRepetitionRule &rule)
{
    // By end date the start day itself is not a candidate; by count it is. With start and YearDay
    // on 1 March 2024, a count of 2 gives 2024 and 2025, an end on 1 March 2025 gives 2025 only.
    const QDate first = rule.ByCount ? rule.Start : rule.Start.addDays(1);
    return Collect(
        rule, first,
        [&](const QDate &day) { return day.day() == rule.YearDay.day() && day.month() == rule.YearDay.month(); },
        NextDay);
}

} // namespace

QList<QDate> RepetitionDates(const TRepetitionRule &rule)
{
    CheckRule(rule);
    switch (rule.Kind) {
    case TRepetitionKind::Daily:
        return DailyDates(rule);
    case TRepetitionKind::Weekly:
        return WeeklyDates(rule);
    case TRepetitionKind::Monthly:
        return MonthlyDates(rule);
    case TRepetitionKind::Yearly:
        return YearlyDates(rule);
    }
    return {};
}
