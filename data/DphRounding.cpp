#include "data/DphRounding.h"

#include "lib/util/Rounding.h"

namespace {

double RoundDph(int roundCode, long double dph, bool slovensko)
{
    if (roundCode == 0 || roundCode > 8) {
        if (slovensko)
            return double(RoundEx(-1, dph));
        return double(RoundUpEx(-1, RoundEx(-2, dph)));
    }
    return double(RoundEx(roundCode, dph));
}

} // namespace

double DphKoeficient(double sazba)
{
    return double(RoundEx(-4, static_cast<long double>(sazba) / (100.0L + sazba)));
}

double CalcDphZakladZaokr(int roundCode, double zaklad, double sazba, bool slovensko)
{
    return RoundDph(roundCode, static_cast<long double>(zaklad) * sazba / 100.0L, slovensko);
}

double CalcDphCelkemZaokr(int roundCode, double celkem, double sazba, bool slovensko)
{
    return RoundDph(roundCode, static_cast<long double>(celkem) * DphKoeficient(sazba), slovensko);
}
