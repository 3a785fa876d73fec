#include "lib/util/Rounding.h"

#include "platform/sys/SysErrors.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int MinOrder = -20;
constexpr int MaxOrder = 20;

// 10^-20 ... 10^20 as literals, so that each is the extended value nearest to the power.
constexpr std::array<long double, 41> PowersOfTen = {
    1e-20L, 1e-19L, 1e-18L, 1e-17L, 1e-16L, 1e-15L, 1e-14L, 1e-13L, 1e-12L, 1e-11L, 1e-10L, 1e-9L, 1e-8L, 1e-7L,
    1e-6L,  1e-5L,  1e-4L,  1e-3L,  1e-2L,  1e-1L,  1e0L,   1e1L,   1e2L,   1e3L,   1e4L,   1e5L,  1e6L,  1e7L,
    1e8L,   1e9L,   1e10L,  1e11L,  1e12L,  1e13L,  1e14L,  1e15L,  1e16L,  1e17L,  1e18L,  1e19L, 1e20L};

// Nines[b] = 1 - 10^-b for b = 1 ... 16.
constexpr std::array<long double, 17> Nines = {
    0.0L,          1.0L - 1e-1L,  1.0L - 1e-2L,  1.0L - 1e-3L,  1.0L - 1e-4L,  1.0L - 1e-5L,
    1.0L - 1e-6L,  1.0L - 1e-7L,  1.0L - 1e-8L,  1.0L - 1e-9L,  1.0L - 1e-10L, 1.0L - 1e-11L,
    1.0L - 1e-12L, 1.0L - 1e-13L, 1.0L - 1e-14L, 1.0L - 1e-15L, 1.0L - 1e-16L};

long double PowerOfTen(int exponent)
{
    return PowersOfTen[static_cast<std::size_t>(exponent - MinOrder)];
}

// e of |X| written as 0.ddd x 10^e: the number of digits before the point, or minus the number of
// zeros after it; 0 for 0.
int DecimalExponent(long double x)
{
    const long double a = std::fabs(x);
    if (a == 0.0L || !std::isfinite(a))
        return 0;
    int e = static_cast<int>(std::floor(std::log10(a))) + 1;
    // log10 may miss by one right at a power of ten.
    if (a >= std::pow(10.0L, static_cast<long double>(e)))
        ++e;
    else if (a < std::pow(10.0L, static_cast<long double>(e - 1)))
        --e;
    return e;
}

} // namespace

long double TruncTolerant(long double x)
{
    long double whole = std::trunc(x);
    const int e = DecimalExponent(whole);
    const int b = std::max(1, std::min(19 - e, 19) - 4);
    if (std::fabs(x - whole) >= Nines[static_cast<std::size_t>(std::min(b, 16))])
        whole += x >= 0.0L ? 1.0L : -1.0L;
    return whole;
}

long double RoundHalfAway(long double x)
{
    return x > 0.0L ? TruncTolerant(x + 0.5L) : TruncTolerant(x - 0.5L);
}

namespace {

// Hours and quantities to the nearest half by the hundredths; negative values stay as they are
// (no caller passes them).
long double RoundToHalves(long double x)
{
    const long double whole = std::trunc(x);
    const long double h = std::trunc((x - whole) * 100.0L);
    if (h == 0.0L || h == 50.0L)
        return x;
    if (h > 0.0L && h < 25.0L)
        return whole;
    if ((h >= 25.0L && h < 50.0L) || (h > 50.0L && h < 75.0L))
        return whole + 0.5L;
    if (h >= 75.0L && h <= 99.0L)
        return whole + 1.0L;
    return x;
}

} // namespace

long double RoundEx(int order, long double x)
{
    if (order < MinOrder || order > MaxOrder)
        throw ERangeError(QStringLiteral("RoundEx, chybná hodnota Order"));
    if (order == -5)
        return RoundToHalves(x);
    const long double p = PowerOfTen(-order);
    return RoundHalfAway(x * p) / p;
}

long double RoundUpEx(int order, long double x)
{
    if (x == 0.0L)
        return 0.0L;
    const long double sign = x >= 0.0L ? 1.0L : -1.0L;
    const long double a = std::fabs(x);
    const long double p = PowerOfTen(-order);
    const long double v = TruncTolerant(a * p) / p;
    const int e = DecimalExponent(v);
    const int k = std::max(MinOrder, std::min(19 - e, MaxOrder) - 4);
    const long double tolerance = PowerOfTen(-k);
    if (std::fabs(v - a) < tolerance)
        return sign * v;
    return sign * (v + PowerOfTen(order));
}

long double RoundDownEx(int order, long double x)
{
    const long double p = PowerOfTen(-order);
    return TruncTolerant(x * p) / p;
}
