#include "lib/util/Rounding.h"
#include "platform/sys/SysErrors.h"

#include <gtest/gtest.h>

namespace {

struct TRoundCase
{
    int Order;
    double X;
    double Expected;
};

void ExpectRounds(long double (*round)(int, long double), const TRoundCase &c)
{
    EXPECT_EQ(static_cast<double>(round(c.Order, c.X)), c.Expected) << "Order " << c.Order << ", X " << c.X;
}

} // namespace

TEST(RoundEx, HalvesAwayFromZeroDespiteBinaryFractions)
{
    const TRoundCase cases[] = {
        {-2, 2.675, 2.68},   {-2, -2.675, -2.68}, {0, 0.5, 1.0},       {0, -0.5, -1.0},
        {2, 1250.0, 1300.0}, {-2, 1.005, 1.01},   {-2, 1.0049, 1.0},   {-2, 0.285, 0.29},
        {-1, 0.35, 0.4},     {0, 2.4999, 2.0},    {-2, 1234567.125, 1234567.13},
        {-2, 0.0, 0.0},      {3, -1500.0, -2000.0}, {-2, 8.345, 8.35},
    };
    for (const TRoundCase &c : cases)
        ExpectRounds(RoundEx, c);
}

TEST(RoundEx, OrderMinusFiveRoundsToHalves)
{
    const TRoundCase cases[] = {
        {-5, 1.24, 1.0}, {-5, 1.25, 1.5}, {-5, 1.74, 1.5},   {-5, 1.75, 2.0},   {-5, 1.5, 1.5},
        {-5, 3.0, 3.0},  {-5, 1.005, 1.005}, {-5, 1.99, 2.0}, {-5, 1.505, 1.505}, {-5, -1.3, -1.3},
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
    EXPECT_EQ(static_cast<double>(RoundEx(20, 1.0L)), 0.0);
    EXPECT_EQ(static_cast<double>(RoundEx(-20, 0.5L)), 0.5);
}

TEST(RoundUpEx, AwayFromZeroWithinTolerance)
{
    const TRoundCase cases[] = {
        {0, 1.0000000000000002, 1.0}, {-2, 1.001, 1.01}, {0, -1.2, -2.0}, {0, 0.0, 0.0},
        {-2, 2.67, 2.67},             {2, 1201.0, 1300.0}, {-5, 0.000011, 0.00002}, {0, 1e-16, 0.0},
    };
    for (const TRoundCase &c : cases)
        ExpectRounds(RoundUpEx, c);
}

TEST(RoundDownEx, TowardZeroWithinTolerance)
{
    const TRoundCase cases[] = {
        {-2, 1.999, 1.99}, {0, 2.9999999999999996, 3.0}, {0, -2.7, -2.0}, {-2, 0.29, 0.29}, {1, 59.0, 50.0},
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
    EXPECT_EQ(static_cast<double>(TruncTolerant(0.99999999999999L)), 0.0);
    EXPECT_EQ(static_cast<double>(TruncTolerant(123.999999999999L)), 124.0);
    EXPECT_EQ(static_cast<double>(TruncTolerant(123.99999999999L)), 123.0);
    EXPECT_EQ(static_cast<double>(RoundHalfAway(-2.5L)), -3.0);
    EXPECT_EQ(static_cast<double>(RoundHalfAway(2.4999L)), 2.0);
}
