#include "payroll/calc/SicknessBenefit.h"

#include "lib/util/Rounding.h"
#include "payroll/calc/PayrollLegal.h"

#include <algorithm>
#include <cmath>

namespace {

double benefitUp(double x)
{
    return static_cast<double>(RoundUpEx(0, x));
}

bool isNemoc(const QString &t)
{
    return t == QLatin1String("N") || t == QLatin1String("U");
}

// The days of the month among the first L days of the episode, which began Mm days before the first day:
// the whole numbers i, 0 ≤ i < L, whose day (first − Mm + i) lies within the absence.
double countFirst(double l, double first, double last, double mm)
{
    const double lo = std::max(0.0, std::ceil(mm));
    const double hi = std::min(std::ceil(l) - 1, std::floor(last - first + mm));
    return std::max(0.0, hi - lo + 1);
}

// The reduced daily base: in full to the first limit, the part up to the second at NDMaxProc, nothing above;
// FirstShare is the per cent of the part up to the first limit that counts.
double reducedBase(double p, double m1, double m2, double q, double firstShare)
{
    if (m2 <= 0)
        return std::min(p, m1);
    if (p <= m1)
        return benefitUp(p * firstShare / 100);
    if (p <= m2)
        return benefitUp(m1 * firstShare / 100 + (p - m1) * q / 100);
    return benefitUp(m1 * firstShare / 100 + (m2 - m1) * q / 100);
}

} // namespace

TNemDav CalcNemDav(const TNemDavVstup &v, const TParRok &par)
{
    TNemDav r;
    if (v.Rok < 1 || v.Mesic < 1 || v.Mesic > 12)
        return r;
    const QString &t = v.TypSkladby;
    const bool known = isNemoc(t) || t == QLatin1String("O") || t == QLatin1String("P");
    if (!known) {
        r.Castka = v.UprZv - v.UprSn;
        return r;
    }

    // Without the month's figures or, for a partial day, without the daily hours the benefit is refused:
    // zeros that look computed would be paid out.
    r.Chybi = MissingSicknessLegalColumns(par);
    const bool partial = v.HodZac != 0 || v.HodKon != 0;
    if (partial && v.DenniUvazek <= 0)
        r.Chybi << QStringLiteral("denní úvazek pracovníka");
    if (!r.Chybi.isEmpty())
        return r;

    const bool dated = v.DatumOd.isValid() && v.DatumDo.isValid();
    const double first = dated ? static_cast<double>(v.DatumOd.toJulianDay()) : 0;
    const double last = dated ? static_cast<double>(v.DatumDo.toJulianDay()) : 0;
    const double days = dated ? std::round(last - first + 1) : 0;
    double zs = 0, ks = 0;
    if (partial) {
        if (v.HodZac != 0)
            zs = 1 - v.HodZac / v.DenniUvazek;
        if (v.HodKon != 0)
            ks = 1 - v.HodKon / v.DenniUvazek;
    }

    const double m1 = par.Value(QStringLiteral("NDMax1"));
    const double m2 = par.Value(QStringLiteral("NDMax2"));
    const double q = par.Value(QStringLiteral("NDMaxProc"));
    const double qr = par.Value(QStringLiteral("NDRedProc"));
    const double redDny = par.Value(QStringLiteral("NDRedDny"));
    const double sazba1 = par.Value(QStringLiteral("NDSazba1"));
    const double sazba2 = par.Value(QStringLiteral("NDSazba2"));
    const double s = v.SazbaSkladby;
    const double mm = v.DnyMinMes;
    const double e = v.DnyOCR;
    const double p = v.PrumDav;

    const bool reduced = redDny > 0 && (isNemoc(t) || t == QLatin1String("O"));
    const double lnem = isNemoc(t) ? par.Value(QStringLiteral("NDNemDny")) : 0;
    const double lred = reduced ? redDny : 0;

    // Rates.
    if (isNemoc(t)) {
        r.Sazba[0] = sazba1;
        r.Sazba[1] = reduced && lnem > lred ? sazba1 : sazba2;
        r.Sazba[2] = sazba2;
    } else if (t == QLatin1String("O")) {
        r.Sazba[0] = s;
        r.Sazba[1] = reduced ? s : 0;
    } else {
        r.Sazba[0] = s;
    }

    // Reduced daily bases.
    r.VymZak[2] = reducedBase(p, m1, m2, q, 100);
    r.VymZak[0] = reduced ? reducedBase(p, m1, m2, q, qr) : r.VymZak[2];
    r.VymZak[1] = isNemoc(t) && lred > lnem ? r.VymZak[0] : r.VymZak[2];
    for (int k = 0; k < 3; ++k)
        r.Dav[k] = benefitUp(r.VymZak[k] * r.Sazba[k] / 100);

    // Care: the payable days within the entitlement, and whether the last day falls within it.
    double pece = 0, podilPece = 0;
    if (t == QLatin1String("O") && v.DatumOd.isValid()) {
        if (mm + days <= e)
            pece = days;
        else if (mm < e)
            pece = e - mm;
        if (first + e - 1 >= last)
            podilPece = ks;
    }

    // Raw band days.
    double a = 0, b2 = 0, b3 = 0, d = 0;
    if (isNemoc(t)) {
        a = dated ? countFirst(reduced ? std::min(lnem, lred) : lnem, first, last, mm) : 0;
        if (reduced)
            b2 = dated ? countFirst(std::max(lred, lnem), first, last, mm) - a : 0;
        else
            b2 = days - a;
        d = ks;
    } else if (t == QLatin1String("O")) {
        if (reduced) {
            const double m = std::min(lred, e);
            a = m > mm ? std::min(m - mm, days) : 0;
            b2 = pece - a;
        } else {
            a = pece;
            b2 = days - a;
        }
        d = podilPece;
    } else {
        a = days;
    }
    const double b1 = a - zs;
    if (reduced)
        b3 = days - a - b2;

    // The last day's share comes off the last band that has days.
    r.Dny[0] = b1 > 0 ? (b2 == 0 && b3 == 0 ? b1 - d : b1) : 0;
    r.Dny[1] = b2 > 0 ? (b3 == 0 ? b2 - d : b2) : 0;
    r.Dny[2] = b3 > 0 ? b3 - d : 0;

    for (int k = 0; k < 3; ++k) {
        r.Celkem[k] = benefitUp(r.Dav[k] * r.Dny[k]);
        r.DnySum += r.Dny[k];
        r.CelkemSum += r.Celkem[k];
    }
    r.Castka = r.CelkemSum + v.UprZv - v.UprSn;
    return r;
}
