#pragma once

#include "payroll/calc/PayrollFormulas.h"
#include "payroll/calc/SicknessBenefit.h"
#include "payroll/calc/WageCalc.h"

#include <QDate>
#include <QString>

#include <vector>

class TDataSet;
class TdmM;

// Sums, counts and averages over the stored payroll rows, and what a wage reads of the code lists. Each
// asks the payroll database with its values bound and moves no table; a table that cannot be read fails.

int GetPocetDeti(TdmM &dm, const QString &prac);
// The employee's standing non-taxable parts of the year.
std::vector<TNezdCastka> GetOpNezdCastky(TdmM &dm, const QString &prac, int rok);
double SumMesicniOdpocty(TdmM &dm, const QString &prac, int rok);
double SumMesicniSlevaDeti(TdmM &dm, const QString &prac, int rok);
double SumMesicniSlevy(TdmM &dm, const QString &prac, int rok);
double GetKraceniMinMzdy(TdmM &dm, const QString &prac, int rok);
// Average gross or net pay of the wages whose month lies in the period (a null date leaves that side
// open), of one employee when a code is given; half away to crowns, 0 without a wage.
double CalcMzAVGHrubaMzda(TdmM &dm, const QString &prac, const QDate &od, const QDate &doDne);
double CalcMzAVGCistaMzda(TdmM &dm, const QString &prac, const QDate &od, const QDate &doDne);
double SumZaklSP(TdmM &dm, const QDate &od, const QDate &doDne);
double SumDovolenaDoMesice(TdmM &dm, const QString &prac, int rok, int mesic);
// Wages of the month with the insurer, and employee cards with the insurer marked for the overview.
int CountZPPracovnici(TdmM &dm, const QString &pojistovna, int rok, int mesic);
// Days of the wage's absence rows of unpaid leave ("E") and unexcused absence ("R").
double SumDnyNeplaceneNeomluvene(TdmM &dm, int klicMzdy);
// Working days of the month in the planning calendar, with its holidays when asked.
double GetPracDnyMesice(TdmM &dm, int rok, int mesic, bool seSvatky);

// The employee's earlier surnames, joined by ", "; empty when none.
QString GetDrivejsiPrijmeni(TdmM &dm, const QString &prac);
// Monday to Friday from the first to the last date that the program calendar does not mark as holidays;
// 0 when either date is null or the first is after the last.
int CountPracDny(const QDate &od, const QDate &doDne);
// The working days of the wage's absence rows.
int SumPracDnyNeodpr(TdmM &dm, int klicMzdy);
// The value when the wage component counts as an excluded period, or as excused absence; else 0.
double VylDobyPodleSkladby(TdmM &dm, const QString &skladba, double hodnota);
double OmlAbsPodleSkladby(TdmM &dm, const QString &skladba, double hodnota);
// Over the wage's absence rows, the days of those whose component counts as an excluded period, and of
// those whose component counts as excused absence.
struct TVylDobyOmlAbs
{
    double VylDoby = 0, OmlAbs = 0;
};
TVylDobyOmlAbs SumVylDobyOmlAbs(TdmM &dm, int klicMzdy);
// The statutory monthly amount of a kind of non-taxable part in the year, by the legal figures of 1 January.
double LoadMesicniNezdCastka(const QString &typ, int rok);
// The benefit of an absence line with the component's rate, the employee's daily hours and the legal figures
// of the wage's month.
TNemDav CalcNemDav(TdmM &dm, const QString &prac, const QString &skladba, TNemDavVstup vstup);

// What the calculation of a wage reads of the code lists and the employee card.
TMzdaCiselniky LoadMzdaCiselniky(TdmM &dm, const QString &odvod, const QString &pojistovna, const QString &prac,
                                 int rok, int mesic);

// The calculation's inputs as the wage's current record holds them (a null declaration stays empty).
TMzdaVstup ReadMzdaVstup(const TDataSet &mzda);
// The wage's calculation for its current record, read with its code lists and the legal figures of its month.
// The record is only read; while it is inserted or edited, its fields still 0 are taken as following their
// proposals, as the first change of a new wage makes them.
TMzdaVypocet VypocetMzdyZaznamu(TdmM &dm, const TDataSet &mzda);
// The same for the wage's own events: a record being edited or inserted has its overwritable fields follow
// their proposals while they still hold PosledniNavrhy, which then become this run's proposals.
TMzdaVypocet VypocetMzdyZaznamu(TdmM &dm, const TDataSet &mzda, TMzdaNavrhy &posledniNavrhy);
