#pragma once

#include "lib/util/SqlText.h"

#include <QString>

class TReportWorkTables;
class TTable;
struct TrppInfo;

// Where the yearly insurance table reads the wages, the planning calendar and the employee cards (their
// SQL references).
struct TEldpSources
{
    QString Mzdy, Plankal, Zamest;
};

// The yearly insurance table of the pension record, one row per employee and year of the wages that
// `condition` selects (empty: all): Prac, Rok, KalDny (the calendar days of the wages' months in the
// planning calendar; a month missing there adds nothing), VylouceneDoby, VymerZakl (the social-insurance
// bases), MesOd and MesDo (the first and last month with a wage) and PocetMezd, ordered by employee and
// year. Made among the run's work tables.
TTable &PrepareEldpYearTable(TReportWorkTables &tables, const TEldpSources &sources, const TSqlText &condition);

// The same for a report run: the wages its record range or period selects, from the open company.
TTable &PrepareEldpYearTable(TrppInfo &info);

// The report of the yearly insurance table.
bool PrepareEldpYearList(TrppInfo &info);
