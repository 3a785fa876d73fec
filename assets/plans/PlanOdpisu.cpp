#include "assets/plans/PlanOdpisu.h"

#include "assets/data/AssetFormulas.h"

#include "lib/util/Rounding.h"

namespace {

// Every amount of a plan is money: the remaining value kept to hundredths, so that the representation
// error of a subtraction never leaves a remainder that asks for one more year.
long double toHundredths(long double x)
{
    return RoundEx(-2, x);
}

// The amount of a year by the method, before the rest is taken into account; false for a method that
// computes none.
bool methodAmount(const TPlanOdpisuVstup &v, const TOdpSazby &s, int n, int k, long double remaining,
                  long double base, bool disposalYear, long double &amount)
{
    if (v.Zpusob == u"Z") {
        const auto accelerated = [&](long double divisor) { return divisor > 0 ? 2 * remaining / divisor : remaining; };
        if (k > 0)
            amount = accelerated(s.KoefZvysCena - (k - 1));
        else if (n == 1)
            // a first-year coefficient of 0 writes off the whole value, as a used-up divisor does
            amount = s.KoefPrvniRok != 0
                         ? remaining / s.KoefPrvniRok + static_cast<long double>(v.ZvyseniSazProc) * remaining / 100
                         : remaining;
        else
            amount = accelerated(s.KoefDalsiRoky - (n - 1));
        if (disposalYear)
            amount /= 2;
        amount = RoundUpEx(0, amount);
        return true;
    }
    if (v.Zpusob == u"R") {
        const double rate = k > 0 ? s.SazbaZvysenaCena : n == 1 ? s.SazbaPrvniRok : s.SazbaDalsiRoky;
        amount = base * rate / 100;
        if (disposalYear)
            amount /= 2;
        amount = RoundUpEx(0, amount);
        return true;
    }
    if (v.Zpusob == u"D" && v.Dily >= 1) {
        amount = RoundUpEx(0, base / v.Dily);
        return true;
    }
    return false;
}

} // namespace

int PlanYearOf(int n, const QDate &date)
{
    return date.year() + n - 1;
}

int YearOfDateOrZero(const QDate &date)
{
    return date.isValid() ? date.year() : 0;
}

TPlanOdpisu CalcPlanOdpisu(const TPlanOdpisuVstup &v, const TPlanSources &sources)
{
    TPlanOdpisu plan;
    if (!v.DatumZarazeni.isValid())
        return plan;
    long double remaining = v.Cena;
    long double base = v.Cena;
    int k = 0; // years since the latest improvement, 0 before any
    const int disposal = YearOfDateOrZero(v.DatumVyrazeni);
    for (int n = 1;; ++n) {
        if (n > kMaxPlanYears) {
            plan.Castky.clear();
            plan.Neukonceny = true;
            return plan;
        }
        const int year = PlanYearOf(n, v.DatumZarazeni);
        // the rates of the year are those valid on the placement's anniversary; they are looked up also for
        // a year whose amount is the applied one and for equal parts, which use none
        const QDate anniversary = CalcMajetekAktDatumProOdpSazby(v.DatumZarazeni, n);
        TOdpSazby sazby;
        if (!sources.Sazby(v.OdpisovaSkupina, v.ZvyseniSazProc, anniversary, sazby)) {
            plan.ChybiSazbyK = anniversary;
            return plan;
        }
        const long double improvement = sources.TechZhod(year);
        const long double applied = sources.Uplatneno(year);
        remaining += improvement;
        base += improvement;
        const bool disposalYear = year == disposal;
        // an improvement of the placement year only raises the price; later ones start the raised-price rules
        if (n > 1) {
            if (improvement > 0)
                k = 1;
            else if (k > 0)
                ++k;
        }
        long double amount = 0;
        if (applied != 0)
            amount = applied;
        else if (!methodAmount(v, sazby, n, k, remaining, base, disposalYear, amount))
            return plan;
        remaining = toHundredths(remaining - amount);
        if (remaining < 0)
            amount += remaining;
        plan.Castky.push_back(static_cast<double>(amount));
        if (disposalYear || remaining <= 0)
            return plan;
    }
}

std::vector<double> CalcPlanDanNakladu(double celkoveNajemne, int pocMesicuLeasingu, const QDate &datumZarazeni)
{
    std::vector<double> plan;
    if (celkoveNajemne <= 0 || pocMesicuLeasingu <= 0 || !datumZarazeni.isValid())
        return plan;
    const long double perMonth = static_cast<long double>(celkoveNajemne) / pocMesicuLeasingu;
    long double left = celkoveNajemne;
    long double amount = RoundEx(-2, perMonth * (13 - datumZarazeni.month()));
    do {
        left = toHundredths(left - amount);
        if (left < 0)
            amount += left;
        plan.push_back(static_cast<double>(amount));
        amount = RoundEx(-2, 12 * perMonth);
    } while (left > 0);
    return plan;
}
