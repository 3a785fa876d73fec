/*
 * Computes a period's premium and records how far periods are processed: CalcZakPoj sums the wage
 * base and passes it to ZakPojPojistne, which translates the rounding way and applies the formula.
 */
#include "payroll/periods/AccidentInsurance.h"

#include "payroll/DataModM.h"
#include "payroll/calc/PayrollFormulas.h"
#include "payroll/calc/PayrollSums.h"
#include "payroll/calc/PayrollTexts.h"
#include "payroll/periods/PeriodAverages.h"

int ZakPojTypZaokrouhleni(int zpusobZaokrouhleni)
{
    switch (zpusobZaokrouhleni) {
    case 1:
        return 1;
    case 2:
        return 0;
    default:
        return 2;
    }
}

QString ZakPojZpusobNazev(int zpusobZaokrouhleni)
{
    return GetZaokrouhleniTypNazev(ZakPojTypZaokrouhleni(zpusobZaokrouhleni));
}

double ZakPojPojistne(double zaklad, double sazba, int zpusobZaokrouhleni, int order)
{
    // The two numberings run opposite ways: the parameters' 2 reaches the formula as 0, their 0 as
    // 2.
    return CalcZakPojisteni(order, ZakPojTypZaokrouhleni(zpusobZaokrouhleni), zaklad, sazba, kZakPojMinimum);
}

TZakPojVypocet CalcZakPoj(TdmM &dm, const QDate &od, const QDate &doDne, double sazba, int zpusobZaokrouhleni,
                          int order)
{
    TZakPojVypocet v;
    v.DatumOd = od;
    v.DatumDo = doDne;
    v.Zaklad = SumZaklSP(dm, od, doDne);
    v.Sazba = sazba;
    // Takes the order, while the way goes in the next field, still numbered as in the parameters.
    v.Zaokrouhleni = order;
    v.ZpusobZaokrouhleni = zpusobZaokrouhleni;
    v.Pojistne = ZakPojPojistne(v.Zaklad, sazba, zpusobZaokrouhleni, order);
    return v;
}

void ZapisLastZakPoj(TdmM &dm, const QDate &lastZakPoj)
{
    ZapisZpracovaneObdobi(dm, "LastZakPoj", lastZakPoj,
                          QStringLiteral("Období zákonného pojištění nelze zapsat do parametrů mezd."));
}
