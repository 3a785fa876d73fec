#include "tests/payroll/calc/LegalFixture.h"

#include "payroll/calc/PayrollFormulas.h"

#include <gtest/gtest.h>

namespace {

struct TZakladCase
{
    const char *name;
    QString typ;
    double zaklad;
    double expected;
};

class RoundZakladDaneCases : public ::testing::TestWithParam<TZakladCase>
{
};

TEST_P(RoundZakladDaneCases, RoundsTheBaseByTheTaxType)
{
    const TZakladCase &c = GetParam();
    EXPECT_DOUBLE_EQ(RoundZakladDane(c.typ, c.zaklad), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    PayrollFormulas, RoundZakladDaneCases,
    ::testing::Values(TZakladCase{"AdvanceOfExactly100StaysAt100", QStringLiteral("Z"), 100, 100},
                      TZakladCase{"AdvanceOf101GoesUpTo200", QStringLiteral("Z"), 101, 200},
                      TZakladCase{"AdvanceOfWholeHundredsStays", QStringLiteral("Z"), 12300, 12300},
                      TZakladCase{"AdvanceOneCrownAboveHundredsGoesUp", QStringLiteral("Z"), 12301, 12400},
                      TZakladCase{"WithholdingOf999_99IsOneThousand", QStringLiteral("S"), 999.99, 1000},
                      TZakladCase{"WithholdingCutsTheHellers", QStringLiteral("S"), 999.48, 999},
                      TZakladCase{"NoTypeKeepsAPositiveBase", QString(), 55.5, 55.5},
                      TZakladCase{"ANegativeBaseIsNone", QStringLiteral("Z"), -5, 0}),
    [](const ::testing::TestParamInfo<TZakladCase> &info) { return std::string(info.param.name); });

struct TTarifCase
{
    const char *name;
    double hodTarif, mesTarif, odpracovaneH, jineHodiny;
    double hodinovaH, mesicniH;
};

class TariffHoursCases : public ::testing::TestWithParam<TTarifCase>
{
};

TEST_P(TariffHoursCases, SplitsTheWorkedHoursBetweenTheTariffs)
{
    const TTarifCase &c = GetParam();
    EXPECT_DOUBLE_EQ(CalcHodinovaMzdaH(c.jineHodiny, c.odpracovaneH, c.mesTarif, c.hodTarif), c.hodinovaH);
    EXPECT_DOUBLE_EQ(CalcMesicniMzdaH(c.jineHodiny, c.odpracovaneH, c.mesTarif, c.hodTarif), c.mesicniH);
}

INSTANTIATE_TEST_SUITE_P(PayrollFormulas, TariffHoursCases,
                         ::testing::Values(TTarifCase{"BothTariffsGiveTheWorkedHoursLessTheOthers", 100, 20000, 168,
                                                      40, 128, 128},
                                           TTarifCase{"HourlyOnly", 100, 0, 168, 40, 168, 0},
                                           TTarifCase{"MonthlyOnly", 0, 20000, 168, 40, 0, 168},
                                           TTarifCase{"NoTariff", 0, 0, 168, 40, 0, 0}),
                         [](const ::testing::TestParamInfo<TTarifCase> &info) { return std::string(info.param.name); });

TEST(PayrollFormulas, MonthlyWageWithoutHoursOfTheMonthIsNone)
{
    EXPECT_DOUBLE_EQ(CalcMesicniPrumer(0, 20000), 0);
    EXPECT_DOUBLE_EQ(CalcMesicniMzda(0, 20000, 168), 0);
}

TEST(PayrollFormulas, TheMonthsFullHoursEarnTheTariffItselfAndFewerTheRoundedAverage)
{
    // 20 000 / 184 = 108.6956… → 108.70 an hour; 184 × 108.70 would be 20 000.80.
    EXPECT_DOUBLE_EQ(CalcMesicniPrumer(184, 20000), 108.70);
    EXPECT_DOUBLE_EQ(CalcMesicniMzda(184, 20000, 184), 20000);
    EXPECT_DOUBLE_EQ(CalcMesicniMzda(184, 20000, 168), 18262); // 18 261.60
}

// Health base of March 2006 (31 days, minimum base 7 570, sickness participation from 400 Kč).
struct TZaklZPCase
{
    const char *name;
    QString zdrPoj, nem;
    double hruba, nvDny, neprKalDny, duchodce;
    double expected;
};

class HealthBaseCases : public ::testing::TestWithParam<TZaklZPCase>
{
};

TEST_P(HealthBaseCases, FollowsTheCategorysHealthCode)
{
    const TZaklZPCase &c = GetParam();
    TMzdyZakon law = FixtureLaw(2006, 3);
    law.Mesic.set(QStringLiteral("ZDRDuchodce"), c.duchodce);
    EXPECT_DOUBLE_EQ(CalcZaklZP({c.zdrPoj, QStringLiteral("P"), c.nem}, 31, c.hruba, 0, c.nvDny, 0, c.neprKalDny, law.Mesic),
                     c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    PayrollFormulas, HealthBaseCases,
    ::testing::Values(
        TZaklZPCase{"MinimumBaseRaisesALowIncome", QStringLiteral("M"), QStringLiteral("A"), 5000, 0, 0, 0, 7570},
        TZaklZPCase{"MinimumBaseLeavesAHigherIncome", QStringLiteral("M"), QStringLiteral("A"), 9000, 0, 0, 0, 9000},
        // 21 / 31 × 7 570 = 5 128.06
        TZaklZPCase{"DaysNotCountedReduceTheMinimum", QStringLiteral("M"), QStringLiteral("A"), 5000, 0, 10, 0, 5128},
        // 3 / 31 × 7 570 = 732.58
        TZaklZPCase{"UnpaidLeaveAddsItsShareOfTheMinimum", QStringLiteral("T"), QStringLiteral("A"), 5000, 3, 0, 0,
                    5733},
        TZaklZPCase{"CodeDIsReducedByTheParameter", QStringLiteral("D"), QStringLiteral("A"), 5000, 0, 0, 1000, 4000},
        TZaklZPCase{"CodeDNeverBelowZero", QStringLiteral("D"), QStringLiteral("A"), 500, 0, 0, 1000, 0},
        TZaklZPCase{"CodeZeroHasNoBase", QStringLiteral("0"), QStringLiteral("A"), 5000, 0, 0, 0, 0},
        TZaklZPCase{"CodeRHasNoBase", QStringLiteral("R"), QStringLiteral("A"), 5000, 0, 0, 0, 0},
        TZaklZPCase{"SmallJobBelowTheParticipationIncomeIsNotInsured", QStringLiteral("T"), QStringLiteral("P"), 399,
                    0, 0, 0, 0},
        TZaklZPCase{"SmallJobFromTheParticipationIncomeIsInsured", QStringLiteral("T"), QStringLiteral("P"), 400, 0,
                    0, 0, 400},
        TZaklZPCase{"NotSicknessInsuredHasNoIncomeBase", QStringLiteral("T"), QStringLiteral("N"), 5000, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<TZaklZPCase> &info) { return std::string(info.param.name); });

TEST(PayrollFormulas, SocialBaseFollowsTheCategorysSocialCode)
{
    TParRok row = FixtureLaw(2006, 3).Mesic;
    row.set(QStringLiteral("SOCMinZaklad"), 2000.4);
    row.set(QStringLiteral("ZDRDuchodce"), 1000.0);
    auto base = [&](const char *code) { return CalcZaklSP({QString(), QString::fromLatin1(code), QString()}, 18262.4, 0, row); };
    EXPECT_DOUBLE_EQ(base("P"), 18263);
    EXPECT_DOUBLE_EQ(base("M"), 2001);
    EXPECT_DOUBLE_EQ(base("D"), 17263);
    EXPECT_DOUBLE_EQ(base("0"), 0);
    EXPECT_DOUBLE_EQ(base("R"), 0);
    EXPECT_DOUBLE_EQ(base(""), 0);
}

TEST(PayrollFormulas, InsuranceGoesUpToWholeCrowns)
{
    EXPECT_DOUBLE_EQ(CalcZPZamestnanec(18262, 0, 4.5, 9), 822);     // 821.79
    EXPECT_DOUBLE_EQ(CalcZPZamestnanec(18262, 1000, 4.5, 9), 912);  // 776.79 + 135
    EXPECT_DOUBLE_EQ(CalcZPZamestnanec(0, 0, 4.5, 9), 0);
    EXPECT_DOUBLE_EQ(CalcSPZamestnanec(18262, 8), 1461);            // 1 460.96
    EXPECT_DOUBLE_EQ(CalcZPCelkem(18262, 4.5, 9), 2466);            // 2 465.37
    EXPECT_DOUBLE_EQ(CalcSPPodnik(18262, 26), 4749);                // 4 748.12
}

TEST(PayrollFormulas, TaxTypeProposalMeetsTheWithholdingLimitExactlyAndOneCrownMore)
{
    EXPECT_EQ(CalcNavrhTypDan(false, 5000, 5000), QStringLiteral("S"));
    EXPECT_EQ(CalcNavrhTypDan(false, 5000, 5001), QStringLiteral("Z"));
    EXPECT_EQ(CalcNavrhTypDan(true, 5000, 100), QStringLiteral("Z"));
    EXPECT_EQ(CalcNavrhTypDan(std::nullopt, 5000, 100), QString());
    // The estimate counts a missing declaration as not signed.
    EXPECT_EQ(GetNavrhTypDan(false, 5000, 5000), QStringLiteral("S"));
    EXPECT_EQ(GetNavrhTypDan(false, 5000, 5001), QStringLiteral("Z"));
}

struct TDanCase
{
    const char *name;
    int rok;
    QString typ;
    bool prohlaseni;
    double hruba, zaklad;
    double expected;
};

class MonthlyTaxCases : public ::testing::TestWithParam<TDanCase>
{
};

TEST_P(MonthlyTaxCases, TaxesTheRoundedBase)
{
    const TDanCase &c = GetParam();
    const TMzdyZakon law = FixtureLaw(c.rok);
    EXPECT_DOUBLE_EQ(CalcMesicniDan(c.typ, c.prohlaseni, c.hruba, c.zaklad, law.Mesic, law.Pasma), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    PayrollFormulas, MonthlyTaxCases,
    ::testing::Values(
        // (16 000 − 10 100) × 19 % + 1 212
        TDanCase{"AdvanceWithDeclarationInTheSecondBand2006", 2006, QStringLiteral("Z"), true, 18262, 16000, 2333},
        TDanCase{"AdvanceInTheFirstBand2006", 2006, QStringLiteral("Z"), true, 6000, 5000, 600},
        // (16 000 − 9 100) × 20 % + 1 365
        TDanCase{"AdvanceWithDeclarationInTheSecondBand2005", 2005, QStringLiteral("Z"), true, 18262, 16000, 2745},
        TDanCase{"WithholdingUpToTheLimit", 2006, QStringLiteral("S"), false, 4000, 4000, 600},
        TDanCase{"WithholdingAboveTheLimitWithoutDeclaration", 2006, QStringLiteral("S"), false, 6000, 6000, 720},
        TDanCase{"AdvanceWithoutDeclarationAboveTheLimitTakesTheLarger2005", 2005, QStringLiteral("Z"), false, 6000,
                 6000, 900},
        TDanCase{"AdvanceWithoutDeclarationUpToTheLimitAtTheWithholdingRate", 2006, QStringLiteral("Z"), false, 4000,
                 4000, 600},
        TDanCase{"NoTaxTypeNoTax", 2006, QString(), true, 18262, 16000, 0}),
    [](const ::testing::TestParamInfo<TDanCase> &info) { return std::string(info.param.name); });

struct TBonusCase
{
    const char *name;
    int rok;
    double dnyVMes, hodVMes, odpracovaneH, kraceni;
    double danZvyh, danSleva, hruba, dan;
    double sleva, slevaDeti, bonus, danPoSlevach;
};

class CreditsAndBonusCases : public ::testing::TestWithParam<TBonusCase>
{
};

TEST_P(CreditsAndBonusCases, UseTheCreditsAndPayTheBonusWithinItsLimits)
{
    const TBonusCase &c = GetParam();
    TSlevyVstup v;
    v.Rok = c.rok;
    v.DnyVMes = c.dnyVMes;
    v.HodVMes = c.hodVMes;
    v.OdpracovaneH = c.odpracovaneH;
    v.KraceniMinMzdy = c.kraceni;
    v.DanZvyh = c.danZvyh;
    v.DanSleva = c.danSleva;
    v.Hruba = c.hruba;
    v.Dan = c.dan;
    const TSlevyABonus r = CalcSlevyABonus(v, FixtureLaw(c.rok));
    EXPECT_DOUBLE_EQ(r.Sleva, c.sleva);
    EXPECT_DOUBLE_EQ(r.SlevaDeti, c.slevaDeti);
    EXPECT_DOUBLE_EQ(r.Bonus, c.bonus);
    EXPECT_DOUBLE_EQ(CalcDanPoSlevach(c.dan, r.Bonus, r.SlevaDeti, r.Sleva), c.danPoSlevach);
}

INSTANTIATE_TEST_SUITE_P(
    PayrollFormulas, CreditsAndBonusCases,
    ::testing::Values(
        TBonusCase{"NoCreditsNoChange", 2006, 23, 184, 184, 0, 0, 0, 18262, 2333, 0, 0, 0, 2333},
        TBonusCase{"CreditsWithinTheTax", 2006, 23, 184, 168, 0, 500, 600, 18262, 2333, 600, 500, 0, 1233},
        TBonusCase{"ChildCreditAboveTheTaxIsPaidAsBonus", 2006, 23, 184, 184, 0, 1000, 600, 8000, 300, 300, 0, 1000,
                   -1000},
        TBonusCase{"BonusBelowItsMinimumIsNotPaid", 2006, 23, 184, 184, 0, 430, 600, 8000, 1000, 600, 400, 0, 0},
        TBonusCase{"BonusIsCappedAtItsMaximum", 2006, 23, 184, 184, 0, 3000, 0, 8000, 0, 0, 0, 2500, -2500},
        // Half the minimum base of 1 January 2006, truncated: 3 785.
        TBonusCase{"BonusNeedsHalfTheMinimumBase2006", 2006, 20, 160, 80, 0, 500, 0, 3784, 0, 0, 0, 0, 0},
        TBonusCase{"BonusAtHalfTheMinimumBase2006", 2006, 20, 160, 80, 0, 500, 0, 3785, 0, 0, 0, 500, -500},
        // 7 185 × 160 / (20 × 8) × 80 / 160 = 3 592.50: the same gross pay earns the bonus in 2005.
        TBonusCase{"BonusByTheWorkedShareOfTheMinimum2005", 2005, 20, 160, 80, 0, 500, 0, 3600, 0, 0, 0, 500, -500},
        TBonusCase{"BelowTheWorkedShareOfTheMinimum2005", 2005, 20, 160, 80, 0, 500, 0, 3592, 0, 0, 0, 0, 0},
        // Reduced by 50 % for partial disability: 1 796.25.
        TBonusCase{"DisabilityHalvesTheMinimum2005", 2005, 20, 160, 80, 50, 500, 0, 1800, 0, 0, 0, 500, -500}),
    [](const ::testing::TestParamInfo<TBonusCase> &info) { return std::string(info.param.name); });

TEST(PayrollFormulas, BankTransferAboveThePayoutLeavesADebtAndNoCash)
{
    const TDobirka d = CalcDobirka(10000, 0, 0, 0, 0, 12000);
    EXPECT_DOUBLE_EQ(d.Dobirka, 10000);
    EXPECT_DOUBLE_EQ(d.Dluh, 2000);
    EXPECT_DOUBLE_EQ(CalcDobirkaVHotovosti(d.Dobirka, 12000), 0);
    const TDobirka minus = CalcDobirka(1000, 1500, 0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(minus.Dobirka, 0);
}

TEST(PayrollFormulas, ItemAmountsAndAverages)
{
    EXPECT_DOUBLE_EQ(CalcPriplatekCastka(QStringLiteral("P"), 10, 25, 150.5), 376);   // 376.25
    EXPECT_DOUBLE_EQ(CalcPriplatekCastka(QStringLiteral("C"), 10, 25.05, 150.5), 251); // 250.50
    EXPECT_DOUBLE_EQ(CalcSlozkaCastka(QStringLiteral("S"), 1000, 10), -100);
    EXPECT_DOUBLE_EQ(CalcSlozkaCastka(QStringLiteral("X"), 1000, 10), 0);
    EXPECT_DOUBLE_EQ(CalcPrumerRadu(0, 25001, 0, 0, 2), 12501); // 12 500.50 half away
    EXPECT_DOUBLE_EQ(CalcPrumerRadu(0, 25001, 0, 0, 0), 0);
    EXPECT_DOUBLE_EQ(CalcDenniPrumer(1000, 0, 3, 0), 333.33);
    EXPECT_DOUBLE_EQ(CalcDenniPrumer(1000, 0, 3, 3), 0);
    EXPECT_DOUBLE_EQ(CalcZakPojisteni(0, 2, 1000, 5.6, 100), 100); // the minimum above the premium
    EXPECT_DOUBLE_EQ(CalcZakPojisteni(0, 2, 100000, 5.6, 100), 560);
    EXPECT_DOUBLE_EQ(CalcZakPojisteni(0, 0, 100010, 5.6, 0), 560); // 560.056 down
}

TEST(PayrollFormulas, MonthlySumsOfTheNonTaxablePartsByYear)
{
    const std::vector<TNezdCastka> rows = {{QStringLiteral("Z"), 600},
                                           {QStringLiteral("D"), 500},
                                           {QStringLiteral("E"), 1000},
                                           {QStringLiteral("V"), 50}};
    EXPECT_DOUBLE_EQ(SumMesicniOdpocty(2004, rows), 2150);
    EXPECT_DOUBLE_EQ(SumMesicniOdpocty(2005, rows), 1650);
    EXPECT_DOUBLE_EQ(SumMesicniOdpocty(2006, rows), 1000);
    EXPECT_DOUBLE_EQ(SumMesicniSlevaDeti(2004, rows), 0);
    EXPECT_DOUBLE_EQ(SumMesicniSlevaDeti(2005, rows), 500);
    EXPECT_DOUBLE_EQ(SumMesicniSlevy(2005, rows), 0);
    EXPECT_DOUBLE_EQ(SumMesicniSlevy(2006, rows), 650);
    EXPECT_DOUBLE_EQ(GetKraceniMinMzdy(100, 100), 75);
    EXPECT_DOUBLE_EQ(GetKraceniMinMzdy(0, 100), 50);
    EXPECT_DOUBLE_EQ(GetKraceniMinMzdy(0, 0), 0);
}

TEST(PayrollFormulas, YearlyAllowancesOfJanuary)
{
    const TParRok leden = FixtureLaw(2006).Leden;
    EXPECT_DOUBLE_EQ(GetRocniSlevaCastka(QStringLiteral("Z"), 2006, leden), 7200);
    EXPECT_DOUBLE_EQ(GetMesicniNezdCastka(QStringLiteral("D"), 2006, leden), 500);
    EXPECT_DOUBLE_EQ(GetRocniSlevaCastka(QStringLiteral("S"), 2006, leden), 2000);
    EXPECT_DOUBLE_EQ(GetRocniSlevaCastka(QStringLiteral("E"), 2006, leden), 0);
    EXPECT_DOUBLE_EQ(GetRocniSlevaCastka(QStringLiteral("Z"), 0, leden), 0);
}

} // namespace
