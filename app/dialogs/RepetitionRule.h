#pragma once

#include <QDate>
#include <QList>

#include <array>

enum class TRepetitionKind
{
    Daily,
    Weekly,
    Monthly,
    Yearly
};

// A rule for repeating a record: the kind with its step, where the run starts and how it ends.
struct TRepetitionRule
{
    TRepetitionKind Kind = TRepetitionKind::Monthly;
    int Step = 1;                   // every Step-th day, week or month
    std::array<bool, 7> Weekdays{}; // weekly: Monday first
    int MonthDay = 1;               // monthly on a fixed day (its absolute value counts); above 31
                                    // no month has the day, not even its last
    bool LastDayOfMonth = false;    // monthly on the last day instead
    QDate YearDay;                  // yearly: its day and month
    QDate Start;
    bool ByCount = true; // end after Count dates, else on End
    int Count = 1;
    QDate End;
};

// The dates of the rule in ascending order. A weekly rule by count without a weekday, and a monthly
// rule on a day above 31, give no date. A rule that could never end throws with a Czech message: a step
// below 1, a month day of 0 or one no month of the step has, a run beyond the last storable date.
QList<QDate> RepetitionDates(const TRepetitionRule &rule);
