#include "payroll/calc/SicknessBenefit.h"

#include <gtest/gtest.h>

namespace {

// Figures with a reduced period, so that all three bands show: limits 550 and 790 Kč, 60 % between them,
// the first 3 days at 25 % of the part up to the first limit, 60 % to day 30, then 66 %.
TParRok bandFigures(double max2 = 790)
{
    TParRok p;
    p.set(QStringLiteral("NDMax1"), 550.0);
    p.set(QStringLiteral("NDMax2"), max2);
    p.set(QStringLiteral("NDMaxProc"), 60.0);
    p.set(QStringLiteral("NDRedDny"), 3.0);
    p.set(QStringLiteral("NDRedProc"), 25.0);
    p.set(QStringLiteral("NDSazba1"), 60.0);
    p.set(QStringLiteral("NDSazba2"), 66.0);
    p.set(QStringLiteral("NDNemDny"), 30.0);
    return p;
}

TNemDavVstup sickness(const QDate &od, const QDate &doDne, double dnyMinMes = 0)
{
    TNemDavVstup v;
    v.Rok = od.year();
    v.Mesic = od.month();
    v.TypSkladby = QStringLiteral("N");
    v.DatumOd = od;
    v.DatumDo = doDne;
    v.PrumDav = 600;
    v.DnyMinMes = dnyMinMes;
    v.DenniUvazek = 8;
    return v;
}

// With a daily base of 600: full base 550 + 50 × 60 % = 580; reduced 550 × 25 % + 30 = 167.50 → 168.
// Daily benefits: 168 × 60 % = 100.80 → 101; 580 × 60 % = 348; 580 × 66 % = 382.80 → 383.

struct TBandCase
{
    const char *name;
    TNemDavVstup vstup;
    double dny[3];
    double celkem[3];
};

class SicknessBandCases : public ::testing::TestWithParam<TBandCase>
{
};

TEST_P(SicknessBandCases, SplitTheDaysIntoTheirBands)
{
    const TBandCase &c = GetParam();
    const TNemDav r = CalcNemDav(c.vstup, bandFigures());
    ASSERT_TRUE(r.Chybi.isEmpty());
    EXPECT_DOUBLE_EQ(r.VymZak[0], 168);
    EXPECT_DOUBLE_EQ(r.VymZak[1], 580);
    EXPECT_DOUBLE_EQ(r.VymZak[2], 580);
    EXPECT_DOUBLE_EQ(r.Sazba[0], 60);
    EXPECT_DOUBLE_EQ(r.Sazba[1], 60);
    EXPECT_DOUBLE_EQ(r.Sazba[2], 66);
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(r.Dny[k], c.dny[k]) << "band " << k + 1;
        EXPECT_DOUBLE_EQ(r.Celkem[k], c.celkem[k]) << "band " << k + 1;
        sum += c.celkem[k];
    }
    EXPECT_DOUBLE_EQ(r.CelkemSum, sum);
    EXPECT_DOUBLE_EQ(r.Castka, sum);
}

TNemDavVstup partialDays()
{
    TNemDavVstup v = sickness(QDate(2007, 3, 1), QDate(2007, 3, 10));
    v.HodZac = 4;
    v.HodKon = 2;
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    SicknessBenefit, SicknessBandCases,
    ::testing::Values(
        TBandCase{"TenDaysWithAThreeDayReducedPeriod", sickness(QDate(2007, 3, 1), QDate(2007, 3, 10)), {3, 7, 0},
                  {303, 2436, 0}},
        TBandCase{"EpisodeContinuingIntoTheNextMonth", sickness(QDate(2007, 4, 1), QDate(2007, 4, 25), 10),
                  {0, 20, 5}, {0, 6960, 1915}},
        // Half of the first day worked, three quarters of the last: 2.5 and 6.25 days.
        TBandCase{"PartialFirstAndLastDays", partialDays(), {2.5, 6.25, 0}, {253, 2175, 0}}),
    [](const ::testing::TestParamInfo<TBandCase> &info) { return std::string(info.param.name); });

TEST(SicknessBenefit, TheLimitsThemselvesFallIntoTheLowerCase)
{
    TNemDavVstup v = sickness(QDate(2007, 3, 1), QDate(2007, 3, 2));
    v.PrumDav = 550;
    EXPECT_DOUBLE_EQ(CalcNemDav(v, bandFigures()).VymZak[2], 550);
    v.PrumDav = 790;
    EXPECT_DOUBLE_EQ(CalcNemDav(v, bandFigures()).VymZak[2], 694); // 550 + 240 × 60 %
    v.PrumDav = 900;
    EXPECT_DOUBLE_EQ(CalcNemDav(v, bandFigures()).VymZak[2], 694);
}

TEST(SicknessBenefit, WithoutASecondLimitTheBasesAreTheSmallerOfBaseAndLimitUnrounded)
{
    TNemDavVstup v = sickness(QDate(2007, 3, 1), QDate(2007, 3, 10));
    v.PrumDav = 300.4;
    TNemDav r = CalcNemDav(v, bandFigures(0));
    for (double base : r.VymZak)
        EXPECT_DOUBLE_EQ(base, 300.4);
    v.PrumDav = 600.4;
    r = CalcNemDav(v, bandFigures(0));
    for (double base : r.VymZak)
        EXPECT_DOUBLE_EQ(base, 550);
}

TNemDavVstup care(double dnyMinMes)
{
    TNemDavVstup v = sickness(QDate(2007, 3, 1), QDate(2007, 3, 7), dnyMinMes);
    v.TypSkladby = QStringLiteral("O");
    v.DnyOCR = 9;
    v.SazbaSkladby = 69;
    return v;
}

TEST(SicknessBenefit, CareIsPaidWithinTheEntitlementOnly)
{
    TNemDav r = CalcNemDav(care(4), bandFigures());
    EXPECT_DOUBLE_EQ(r.Dny[0] + r.Dny[1], 5);
    EXPECT_DOUBLE_EQ(r.Dny[2], 2);
    EXPECT_DOUBLE_EQ(r.Sazba[1], 69);
    EXPECT_DOUBLE_EQ(r.Sazba[2], 0);
    EXPECT_DOUBLE_EQ(r.Celkem[2], 0);
    EXPECT_DOUBLE_EQ(r.Celkem[1], 2005); // 580 × 69 % = 400.20 → 401 a day

    r = CalcNemDav(care(9), bandFigures());
    EXPECT_DOUBLE_EQ(r.Dny[0] + r.Dny[1], 0);
    EXPECT_DOUBLE_EQ(r.CelkemSum, 0);
}

TEST(SicknessBenefit, MaternityPaysEveryDayInTheFirstBandAtTheComponentsRate)
{
    TNemDavVstup v = sickness(QDate(2007, 3, 1), QDate(2007, 3, 31));
    v.TypSkladby = QStringLiteral("P");
    v.SazbaSkladby = 69;
    v.HodKon = 4; // no last-day share is taken
    const TNemDav r = CalcNemDav(v, bandFigures());
    EXPECT_DOUBLE_EQ(r.Sazba[0], 69);
    EXPECT_DOUBLE_EQ(r.Sazba[1], 0);
    EXPECT_DOUBLE_EQ(r.Sazba[2], 0);
    EXPECT_DOUBLE_EQ(r.VymZak[0], 580);
    EXPECT_DOUBLE_EQ(r.Dny[0], 31);
    EXPECT_DOUBLE_EQ(r.Dny[1] + r.Dny[2], 0);
    EXPECT_DOUBLE_EQ(r.Castka, 31 * 401);
}

TEST(SicknessBenefit, APartialDayWithoutTheDailyHoursIsRefused)
{
    TNemDavVstup v = partialDays();
    v.DenniUvazek = 0;
    const TNemDav r = CalcNemDav(v, bandFigures());
    EXPECT_EQ(r.Chybi, QStringList({QStringLiteral("denní úvazek pracovníka")}));
    EXPECT_DOUBLE_EQ(r.Castka, 0);
    EXPECT_DOUBLE_EQ(r.DnySum, 0);
}

TEST(SicknessBenefit, AMonthWithoutTheSicknessFiguresIsRefusedAndNamesThem)
{
    TParRok p = bandFigures();
    TParRok partial;
    partial.set(QStringLiteral("NDMax1"), 550.0);
    const TNemDav r = CalcNemDav(sickness(QDate(2007, 3, 1), QDate(2007, 3, 10)), partial);
    EXPECT_EQ(r.Chybi.size(), 7);
    EXPECT_FALSE(r.Chybi.contains(QStringLiteral("NDMax1")));
    EXPECT_DOUBLE_EQ(r.Castka, 0);
}

TEST(SicknessBenefit, AnotherKindPaysOnlyTheAdjustments)
{
    TNemDavVstup v = sickness(QDate(2007, 3, 1), QDate(2007, 3, 10));
    v.TypSkladby = QStringLiteral("X");
    v.UprZv = 100;
    v.UprSn = 30;
    const TNemDav r = CalcNemDav(v, TParRok());
    EXPECT_DOUBLE_EQ(r.DnySum, 0);
    EXPECT_DOUBLE_EQ(r.Castka, 70);
    EXPECT_TRUE(r.Chybi.isEmpty());
    v.Mesic = 13;
    EXPECT_DOUBLE_EQ(CalcNemDav(v, bandFigures()).Castka, 0);
}

} // namespace
