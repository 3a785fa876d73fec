#pragma once

#include <QString>

class TdmM;

// The figures of a wage that the payroll reports compute again from the legal parameters of its month.

// The minimum health base's share for `dny` days of unpaid leave among the month's working days of the
// planning calendar, rounded half away; 0 without days or working days.
double CalcNVZakladMesice(TdmM &dm, int rok, int mesic, double dny);
// The employer's health insurance, the whole health insurance and the employer's social insurance of a
// base at the rates of the month.
double CalcZPPodnikMesice(int rok, int mesic, double zaklad, double zpZamestnanec);
double CalcZPCelkemMesice(int rok, int mesic, double zaklad);
double CalcSPPodnikMesice(int rok, int mesic, double zaklad);
// The month's tax before credits of the rounded base, by the month's rates and the year's bands; 0 for a
// month that makes no date.
double CalcMesicniDanMesice(int rok, int mesic, const QString &typDan, double zakladRound, double hruba,
                            bool prohlaseni);
