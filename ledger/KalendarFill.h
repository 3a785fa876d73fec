#pragma once

#include <QDate>

class TTable;

// The yearly fill of the calendar (GKALEND) from the pattern of holidays, name days and tax deadlines
// (GSVATKY): every day from the first missing one to the end of its year.

// The first day the fill would create: 1 January of Today's year for an empty or closed calendar,
// else the day after its last day.
QDate KalendarFillStart(TTable &kalendar, const QDate &today);
// Appends the days from KalendarFillStart to 31 December of that year, all or none; a deadline that
// falls on a weekend or holiday moves to the next working day of the same fill. The calendar's events
// stay off, its position comes back. Returns the year filled.
int FillKalendarYear(TTable &kalendar, TTable &svatky, const QDate &today);
