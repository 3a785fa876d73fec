#pragma once

#include "data/LegalLookups.h"

#include <QString>
#include <QStringList>

#include <vector>

// The legal figures a wage of one month reads, as values: the yearly parameters valid on the first day of
// the month and on 1 January of its year, and the year's advance-tax bands. The calculation reads nothing
// else of the law, so that it can be computed and tested apart from the tables.
struct TMzdyZakon
{
    TParRok Mesic; // valid on the first day of the wage's month
    TParRok Leden; // valid on 1 January of the wage's year
    std::vector<TZalDan> Pasma; // the year's yearly bands, by rising upper bound
};

// The last year whose tax and insurance rules the calculation knows: from 2008 the law taxes another base
// with one rate, so a wage of a later year is refused whatever the tables hold.
constexpr int kPosledniRokMezd = 2007;

// Reads the figures of Year/Month from the program-wide tables.
TMzdyZakon LoadMzdyZakon(int year, int month);

// What the calculation of a wage of Year/Month needs and Legal lacks, named as the tables name it: a column
// of the month's row ("SrazkovaDan"), a column of the January row ("ZDRMinZaklad k 1. 1."), "GZALDAN" when
// the year has no advance-tax band, and the rules of a year past kPosledniRokMezd. Empty when the wage can be
// computed, and for a year or month of 0 (such a wage computes no tax at all).
QStringList MissingPayrollLegalColumns(const TMzdyZakon &legal, int year, int month);
// The same read from the program-wide tables.
QStringList MissingPayrollLegalColumns(int year, int month);
// "Pro %d/%d chybí v programu zákonné parametry mezd (%s)" with the month, the year and the list.
QString FormatMissingPayrollLegal(int year, int month, const QStringList &missing);

// The sickness columns of the month's row that the benefit of an absence needs and Legal lacks.
QStringList MissingSicknessLegalColumns(const TParRok &mesic);

// The year's band holding the yearly amount (the first whose upper bound reaches it); false without one.
bool FindPasmo(const std::vector<TZalDan> &pasma, double rocniCastka, TZalDan &pasmo);
