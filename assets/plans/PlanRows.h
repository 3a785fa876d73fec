#pragma once

#include <QDate>

#include <functional>
#include <vector>

// The rows a plan becomes: one per plan year on 31 December, or the accounting plan per month. A year for
// which rows were already applied gets none (Applied answers by the calendar year). Each year's monthly
// rows add up to its amount: the last of them takes what the rounding of the others left.

struct TPlanRow
{
    QDate Datum;
    double Castka = 0;
    bool operator==(const TPlanRow &) const = default;
};

enum class TUcOdpisyRozpis
{
    Rocne,     // one row a year on 31 December
    VRoce,     // the year's amount over its months of the calendar year
    Dvanactiny // twelve rows from the start month, each a twelfth
};

using TAppliedYear = std::function<bool(int rok)>;

// Plan year i is the calendar year of Start plus i.
std::vector<TPlanRow> YearlyPlanRows(const std::vector<double> &plan, const QDate &start, const TAppliedYear &applied);

// The accounting plan's rows from Start (the placement, or the start the user gave for equal parts). Spread
// within the calendar year: the first plan year from the start month to December, the last from January to
// the month before the start month, the others all twelve; a last year left without months (a start in
// January) is spread over its twelve. Twelfths: each plan year from the start month to the month before it
// in the next calendar year.
std::vector<TPlanRow> UcOdpisyPlanRows(const std::vector<double> &plan, const QDate &start, TUcOdpisyRozpis rozpis,
                                       const TAppliedYear &applied);
