/*
 * Computes a month's wage figures anew by fetching the rates or parameters of that month and
 * handing them, with the caller's amounts, to the shared payroll formulas.
 */
#include "payroll/reports/PayrollMonthFigures.h"

#include "data/LegalLookups.h"
#include "lib/util/Rounding.h"
#include "payroll/PayrollFieldLookups.h"
#include "payroll/calc/PayrollFormulas.h"
#include "payroll/calc/PayrollLegal.h"
#include "platform/sys/Exception.h"

#include <QDate>

double CalcNVZakladMesice(TdmM &dm, int rok, int mesic, double dny)
{
    const QDate first(rok, mesic, 1);
    if (!first.isValid())
        throw Exception(QStringLiteral("Chybné mzdové období %1/%2").arg(mesic).arg(rok));
    TParRok par;
    GetParRok(first, par);
    const double minZaklad = par.Value(QStringLiteral("ZDRMinZaklad"));
    const double pracDny = GetPlankalPracDny(dm, rok, mesic);
    // Tested before the division by the working days. With a minimum base of 20000, 5 days of
    // leave and 20 working days the share is 20000 * 5 / 20 = 5000.
    if (dny <= 0 || pracDny <= 0)
        return 0;
    return double(RoundEx(0, minZaklad * dny / pracDny));
}

double CalcZPPodnikMesice(int rok, int mesic, double zaklad, double zpZamestnanec)
{
    return CalcZPPodnik(zaklad, GetSazbaZPPrac(rok, mesic), GetSazbaZPPod(rok, mesic), zpZamestnanec);
}

double CalcZPCelkemMesice(int rok, int mesic, double zaklad)
{
    return CalcZPCelkem(zaklad, GetSazbaZPPrac(rok, mesic), GetSazbaZPPod(rok, mesic));
}

double CalcSPPodnikMesice(int rok, int mesic, double zaklad)
{
    return CalcSPPodnik(zaklad, GetSazbaSPPod(rok, mesic));
}

double CalcMesicniDanMesice(int rok, int mesic, const QString &typDan, double zakladRound, double hruba,
                            bool prohlaseni)
{
    // A month that makes no date ends here with 0, before the law is loaded, while
    // CalcNVZakladMesice throws for the same input.
    if (!QDate(rok, mesic, 1).isValid())
        return 0;
    const TMzdyZakon zakon = LoadMzdyZakon(rok, mesic);
    return CalcMesicniDan(typDan, prohlaseni, hruba, zakladRound, zakon.Mesic, zakon.Pasma);
}
