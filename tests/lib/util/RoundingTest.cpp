/*
 * Checks decimal rounding that is not misled by binary fractions. Order is a power of ten, so -2
 * means hundredths and 2 hundreds. RoundEx goes to the nearest value, RoundUpEx away from zero and
 * RoundDownEx toward it, while TruncTolerant and RoundHalfAway give whole numbers. Tables of cases
 * pass through ExpectRounds, which compares exactly.
 */
#include "lib/util/Rounding.h"
#include "platform/sys/SysErrors.h"

#include <gtest/gtest.h>

namespace {

struct TRoundCase
{
    const char *Name;
    int Order;
    // Kept as double, so 2.675 arrives slightly below its decimal value and widening to long
    // double preserves that error.
    double X;
    double Expected;
};

// The result is narrowed before comparing, because a long double carries digits that a double
// literal lacks and exact equality would fail.
void ExpectRounds(long double (*round)(int, long double), const TRoundCase &c)
{
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(static_cast<double>(round(c.Order, c.X)), c.Expected) << "Order " << c.Order << ", X " << c.X;
}

} // namespace

// Stored as a double, 2.675 lies just under the half and plain arithmetic would give 2.67. The
// function has to see the intended half and give 2.68, yet leave 1.0049 rounding down to 1.0.
TEST(RoundEx, HalvesAwayFromZeroDespiteBinaryFractions)
{
    const TRoundCase cases[] = {
        {"hundredths: binary 2.675 goes up", -2, 2.675, 2.68},
        {"hundredths: negative half away from zero", -2, -2.675, -2.68},
        {"units: half goes up", 0, 0.5, 1.0},
        {"units: negative half goes down", 0, -0.5, -1.0},
        {"hundreds: half goes up", 2, 1250.0, 1300.0},
        {"hundredths: binary 1.005 goes up", -2, 1.005, 1.01},
        {"hundredths: below half goes down", -2, 1.0049, 1.0},
        {"hundredths: binary 0.285 goes up", -2, 0.285, 0.29},
        {"tenths: binary 0.35 goes up", -1, 0.35, 0.4},
        {"units: just below half", 0, 2.4999, 2.0},
        {"hundredths: large amount", -2, 1234567.125, 1234567.13},
        {"hundredths: zero", -2, 0.0, 0.0},
        {"thousands: negative half", 3, -1500.0, -2000.0},
        {"hundredths: binary 8.345 goes up", -2, 8.345, 8.35},
    };
    for (const TRoundCase &c : cases)
        ExpectRounds(RoundEx, c);
}

TEST(RoundEx, OrderMinusFiveRoundsToHalves)
{
    const TRoundCase cases[] = {
        {"below a quarter to the whole", -5, 1.24, 1.0},
        {"a quarter to the half", -5, 1.25, 1.5},
        {"below three quarters to the half", -5, 1.74, 1.5},
        {"three quarters to the next whole", -5, 1.75, 2.0},
        {"a half stays", -5, 1.5, 1.5},
        {"a whole stays", -5, 3.0, 3.0},
        {"hundredths keep 1.005", -5, 1.005, 1.005},
        {"just below two", -5, 1.99, 2.0},
        {"hundredths keep 1.505", -5, 1.505, 1.505},
        {"negative unchanged", -5, -1.3, -1.3},
    };
    for (const TRoundCase &c : cases)
        ExpectRounds(RoundEx, c);
}

TEST(RoundEx, OrderOutsideTablesIsRangeError)
{
    for (const int order : {21, -21}) {
        try {
            RoundEx(order, 1.0L);
            FAIL() << "no error for Order " << order;
        } catch (const ERangeError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("RoundEx, chybná hodnota Order"));
        }
    }
    // Orders 20 and -20 are the last ones accepted. One rounded to steps of 10^20 is nearer to
    // zero.
    EXPECT_EQ(static_cast<double>(RoundEx(20, 1.0L)), 0.0);
    EXPECT_EQ(static_cast<double>(RoundEx(-20, 0.5L)), 0.5);
}

// A surplus as small as the storage error must not count, so 1.0000000000000002 stays 1, while
// 1.001 does reach 1.01. Here order -5 does mean the fifth decimal place, unlike in RoundEx.
TEST(RoundUpEx, AwayFromZeroWithinTolerance)
{
    const TRoundCase cases[] = {
        {"representation error above a whole", 0, 1.0000000000000002, 1.0},
        {"hundredths: a thousandth goes up", -2, 1.001, 1.01},
        {"units: negative away from zero", 0, -1.2, -2.0},
        {"zero", 0, 0.0, 0.0},
        {"hundredths: exact stays", -2, 2.67, 2.67},
        {"hundreds: up", 2, 1201.0, 1300.0},
        {"order -5: small value", -5, 0.000011, 0.00002},
        {"representation error above zero", 0, 1e-16, 0.0},
    };
    for (const TRoundCase &c : cases)
        ExpectRounds(RoundUpEx, c);
}

// Scaled to hundredths, 0.29 falls just short of 29, and a plain cut would give 0.28. The
// tolerance keeps it at 0.29.
TEST(RoundDownEx, TowardZeroWithinTolerance)
{
    const TRoundCase cases[] = {
        {"hundredths: down", -2, 1.999, 1.99},
        {"representation error below a whole", 0, 2.9999999999999996, 3.0},
        {"units: negative toward zero", 0, -2.7, -2.0},
        {"hundredths: binary 0.29 stays", -2, 0.29, 0.29},
        {"tens: down", 1, 59.0, 50.0},
    };
    for (const TRoundCase &c : cases)
        ExpectRounds(RoundDownEx, c);
}

TEST(TruncTolerant, NinesCountAsRepresentationError)
{
    EXPECT_EQ(static_cast<double>(TruncTolerant(2.9999999999999996L)), 3.0);
    EXPECT_EQ(static_cast<double>(TruncTolerant(-2.9999999999999996L)), -3.0);
    EXPECT_EQ(static_cast<double>(TruncTolerant(2.99L)), 2.0);
    // Fifteen nines for a value below 1, fewer as the whole part grows.
    EXPECT_EQ(static_cast<double>(TruncTolerant(0.999999999999999L)), 1.0);
    // The tolerance covers about fifteen digits in all. Fourteen nines after a zero are a real
    // fraction, and after 123 twelve nines reach 124 while eleven do not.
    EXPECT_EQ(static_cast<double>(TruncTolerant(0.99999999999999L)), 0.0);
    EXPECT_EQ(static_cast<double>(TruncTolerant(123.999999999999L)), 124.0);
    EXPECT_EQ(static_cast<double>(TruncTolerant(123.99999999999L)), 123.0);
    EXPECT_EQ(static_cast<double>(RoundHalfAway(-2.5L)), -3.0);
    EXPECT_EQ(static_cast<double>(RoundHalfAway(2.4999L)), 2.0);
}
