#pragma once

#include <QDate>

// The pension record's periods: an employment clipped to a calendar month and its days. A null date is a
// date not given; a year or month that makes no date throws.

// The later of the date and the first day of the month; the first day when no date is given.
QDate EldpDatumOd(int rok, int mesic, const QDate &datum);
// The earlier of the date and the last day of the month; the last day when no date is given.
QDate EldpDatumDo(int rok, int mesic, const QDate &datum);
// Days from the first to the last date, both counted; 0 when either is not given. A reversed period is
// not refused: it gives 0 or fewer.
int EldpPocetDnu(const QDate &od, const QDate &doDne);
