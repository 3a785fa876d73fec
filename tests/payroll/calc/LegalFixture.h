#pragma once

#include "payroll/calc/PayrollLegal.h"

#include <QDate>

// The legal figures of the calculation tests, kept apart from the shipped tables so that the rules and the
// data are tested each by itself. The values are those of the law for 2005 and 2006; the sickness figures
// are set by each test where they matter.

inline void SetFixtureMonth(TParRok &row, int year, double minZaklad)
{
    row.set(QStringLiteral("ZDRPojistneP"), 4.5);
    row.set(QStringLiteral("ZDRPodnikatel"), 9.0);
    row.set(QStringLiteral("SOCPojistneP"), 8.0);
    row.set(QStringLiteral("SOCPodnikatel"), 26.0);
    row.set(QStringLiteral("ZDRMinZaklad"), minZaklad);
    row.set(QStringLiteral("ZDRMinPrijNP"), 400.0);
    row.set(QStringLiteral("ZDRDuchodce"), 0.0);
    row.set(QStringLiteral("SOCMinZaklad"), 0.0);
    row.set(QStringLiteral("SrazkovaDan"), 5000.0);
    row.set(QStringLiteral("SazZDanDoSD"), 15.0);
    row.set(QStringLiteral("SazZDanNadSD"), year >= 2006 ? 12.0 : 15.0);
    row.set(QStringLiteral("DanZvyhMin"), 50.0);
    row.set(QStringLiteral("DanZvyhMax"), 2500.0);
    row.set(QStringLiteral("NDMax1"), year >= 2006 ? 510.0 : 480.0);
    row.set(QStringLiteral("NDMax2"), year >= 2006 ? 730.0 : 690.0);
    row.set(QStringLiteral("NDMaxProc"), 60.0);
    row.set(QStringLiteral("NDRedDny"), 0.0);
    row.set(QStringLiteral("NDRedProc"), 100.0);
    row.set(QStringLiteral("NDSazba1"), 50.0);
    row.set(QStringLiteral("NDSazba2"), 69.0);
    row.set(QStringLiteral("NDNemDny"), 3.0);
    row.set(QStringLiteral("NezdanitelneMinimum"), year >= 2006 ? 7200.0 : 38040.0);
    row.set(QStringLiteral("Dite"), 6000.0);
    row.set(QStringLiteral("Manzelka"), year >= 2006 ? 4200.0 : 21720.0);
    row.set(QStringLiteral("CastInvalDuchod"), year >= 2006 ? 1500.0 : 7140.0);
    row.set(QStringLiteral("InvalDuchod"), year >= 2006 ? 3000.0 : 14280.0);
    row.set(QStringLiteral("ZTPP"), year >= 2006 ? 12000.0 : 50040.0);
    if (year >= 2006)
        row.set(QStringLiteral("Student"), 2000.0);
}

inline std::vector<TZalDan> FixtureBands(int year)
{
    auto band = [](double od, double doCastka, double rozdil, double dan) {
        TZalDan b;
        b.CastkaOd = od;
        b.CastkaDo = doCastka;
        b.Rozdil = rozdil;
        b.Dan = dan;
        return b;
    };
    if (year >= 2006)
        return {band(0, 121200, 0, 12), band(121200, 218400, 14544, 19), band(218400, 331200, 33012, 25),
                band(331200, 999999999, 61212, 32)};
    return {band(0, 109200, 0, 15), band(109200, 218400, 16380, 20), band(218400, 331200, 38220, 25),
            band(331200, 999999999, 66420, 32)};
}

// The figures of a month of 2005 or 2006: the minimum base of 2006 rises in July.
inline TMzdyZakon FixtureLaw(int year, int month = 1)
{
    TMzdyZakon law;
    const double january = year >= 2006 ? 7570 : 7185;
    SetFixtureMonth(law.Leden, year, january);
    SetFixtureMonth(law.Mesic, year, year == 2006 && month >= 7 ? 7955 : january);
    law.Pasma = FixtureBands(year);
    return law;
}
