#pragma once

#include "data/LegalLookups.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

// The yearly plans of an asset, computed from plain values: the depreciation plan (tax or accounting) and
// the tax costs of a leased asset. Nothing here reads or writes a table; what a plan year needs from the
// stored data comes through TPlanSources, so the rules run the same on a fixture of rate rows.

// The calendar year of the N-th plan year (the first is the year of Date).
int PlanYearOf(int n, const QDate &date);
// The year of Date, 0 for an empty date.
int YearOfDateOrZero(const QDate &date);

// The asset as a plan reads it: the tax entry price and method for the tax plan, the accounting ones for
// the accounting plan.
struct TPlanOdpisuVstup
{
    QString OdpisovaSkupina;
    QString Zpusob;           // "R" straight-line, "Z" accelerated, "D" equal parts
    double Cena = 0;          // the entry price
    QDate DatumZarazeni;      // the first plan year is its year; the rates are looked up on its anniversaries
    QDate DatumVyrazeni;      // empty while the asset is in use
    int ZvyseniSazProc = 0;   // the first year's rate increase in per cent
    int Dily = 0;             // the number of years of equal parts
};

// What a plan year reads: the rate record valid at a date, and of a calendar year the improvements
// included in the price and the depreciation already applied.
struct TPlanSources
{
    std::function<bool(const QString &skupina, int zvyseniSazProc, const QDate &datum, TOdpSazby &sazby)> Sazby;
    std::function<double(int rok)> TechZhod;
    std::function<double(int rok)> Uplatneno;
};

// A plan: one amount per plan year, the first of the placement year. A plan cut short names the date at
// which no rate record was valid; one that could never write the price off (rates of 0) says so.
struct TPlanOdpisu
{
    std::vector<double> Castky;
    QDate ChybiSazbyK;
    bool Neukonceny = false;
};

// The depreciation plan: straight-line on the base with the improvements so far, accelerated on the
// remaining value, equal parts over Dily years; a year with applied depreciation keeps its applied
// amount; the disposal year takes half a year's amount and ends the plan; the last amount is the rest.
TPlanOdpisu CalcPlanOdpisu(const TPlanOdpisuVstup &vstup, const TPlanSources &sources);

// The tax costs of a leased asset per calendar year from the placement's: the rent per month times the
// months from the placement month to December, twelve months a year after that, the rest in the last.
// Needs a total and a number of months above 0 and a placement date.
std::vector<double> CalcPlanDanNakladu(double celkoveNajemne, int pocMesicuLeasingu, const QDate &datumZarazeni);

// The longest plan computed: rates that leave a value after so many years do not write it off.
constexpr int kMaxPlanYears = 200;
