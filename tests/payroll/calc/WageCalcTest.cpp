#include "tests/payroll/calc/LegalFixture.h"

#include "payroll/calc/SicknessBenefit.h"
#include "payroll/calc/WageCalc.h"

#include <gtest/gtest.h>

namespace {

// The sample employee of March 2006: monthly tariff 20 000 Kč, 8 hours a day, one child, a signed
// declaration, sick on Tuesday 14 and Wednesday 15 March (the first two days of the episode), daily
// earnings for benefits 650 Kč; category: health "M", social "P", sickness insured "A".
TMzdaVstup sampleWage()
{
    TMzdaVstup m;
    m.Rok = 2006;
    m.Mesic = 3;
    m.Titul = QStringLiteral("Ing.");
    m.KrestniJmeno = QStringLiteral("Jan");
    m.Prijmeni = QStringLiteral("Novák");
    m.DnyVMes = 23; // March 2006: 23 working days, no holiday
    m.HodVMes = 184;
    m.MesTarif = 20000;
    m.NeodprPracDny = 2;
    m.Prohlaseni = true;
    m.DanSleva = 600; // taxpayer's credit 7 200 / 12
    m.DanZvyh = 500;  // one child 6 000 / 12
    return m;
}

TMzdaCiselniky sampleCodes()
{
    TMzdaCiselniky c;
    c.Kategorie = {QStringLiteral("M"), QStringLiteral("P"), QStringLiteral("A")};
    c.KalDny = 31;
    c.DenniUvazek = 8;
    c.NazevMesice = QStringLiteral("březen");
    return c;
}

TNemDavVstup sampleSickness()
{
    TNemDavVstup v;
    v.Rok = 2006;
    v.Mesic = 3;
    v.TypSkladby = QStringLiteral("N");
    v.DatumOd = QDate(2006, 3, 14);
    v.DatumDo = QDate(2006, 3, 15);
    v.PrumDav = 650;
    v.DenniUvazek = 8;
    return v;
}

// By hand, with the figures of March 2006 (fixture):
//   hours worked          (23 − 2) days × 8 h = 168 h, all under the monthly tariff
//   hourly average        20 000 / 184 = 108.6956… → 108.70
//   monthly wage          168 × 108.70 = 18 261.60 → gross pay 18 262
//   health insurance      base 18 262 (above the minimum 7 570): 4.5 % = 821.79 → 822 (up)
//   social insurance      base 18 262: 8 % = 1 460.96 → 1 461 (up)
//   tax base              18 262 − 822 − 1 461 = 15 979, advance rounded up to hundreds: 16 000
//   tax                   16 000 × 12 = 192 000 a year, band 121 200 – 218 400 (19 %, 14 544 below):
//                         (16 000 − 10 100) × 19 % + 1 212 = 1 121 + 1 212 = 2 333
//   credits               taxpayer 600, then child 500 of the 1 733 left; no bonus
//   tax after credits     2 333 − 600 − 500 = 1 233
//   net pay               18 262 − 822 − 1 461 − 1 233 = 14 746
//   sickness benefit      daily base 650: 510 + (650 − 510) × 60 % = 594; the first three days at 50 %:
//                         594 × 50 % = 297 a day, 2 days = 594
//   payout                14 746 + 594 = 15 340
TEST(WageCalc, SampleEmployeeOfMarch2006MatchesTheHandComputation)
{
    const TMzdyZakon law = FixtureLaw(2006, 3);
    TMzdaNavrhy last;
    TMzdaVstup m = sampleWage();
    const TNemDav benefit = CalcNemDav(sampleSickness(), law.Mesic);
    ASSERT_TRUE(benefit.Chybi.isEmpty());
    EXPECT_DOUBLE_EQ(benefit.VymZak[0], 594);
    EXPECT_DOUBLE_EQ(benefit.Sazba[0], 50);
    EXPECT_DOUBLE_EQ(benefit.Dav[0], 297);
    EXPECT_DOUBLE_EQ(benefit.Dny[0], 2);
    EXPECT_DOUBLE_EQ(benefit.Castka, 594);

    m.Neodpr = benefit.Castka;
    const TMzdaVypocet r = VypocetMzdy(m, sampleCodes(), law, true, last);
    EXPECT_TRUE(r.ChybiParametry.isEmpty());
    EXPECT_DOUBLE_EQ(r.Ulozene.OdpracovaneH, 168);
    EXPECT_DOUBLE_EQ(r.CaMesicniPrumer, 108.70);
    EXPECT_DOUBLE_EQ(r.CaHrubaMzda, 18262);
    EXPECT_DOUBLE_EQ(r.Ulozene.ZaklZP, 18262);
    EXPECT_DOUBLE_EQ(r.Ulozene.ZPZa, 822);
    EXPECT_DOUBLE_EQ(r.Ulozene.SPZa, 1461);
    EXPECT_DOUBLE_EQ(r.CaZakladDane, 15979);
    EXPECT_DOUBLE_EQ(r.CaZakladRound, 16000);
    EXPECT_EQ(r.Ulozene.TypDan, QStringLiteral("Z"));
    EXPECT_EQ(r.CaNazevDane, QStringLiteral("Záloha na daň"));
    EXPECT_DOUBLE_EQ(r.CaDanSlevaDeti, 500);
    EXPECT_DOUBLE_EQ(r.CaDanBonus, 0);
    EXPECT_DOUBLE_EQ(r.Ulozene.Dan, 1233);
    EXPECT_DOUBLE_EQ(r.CaCistaMzda, 14746);
    EXPECT_DOUBLE_EQ(r.CaVyplata, 15340);
    EXPECT_DOUBLE_EQ(r.CaDobirka, 15340);
    EXPECT_EQ(r.CaJmeno, QStringLiteral("Ing. Jan Novák"));
    EXPECT_EQ(r.CaOrderPage, QStringLiteral("»"));
    for (const QString &marker : {r.CaNesouladNVZa, r.CaNesouladZaklZPZP, r.CaNesouladZaklSPSP, r.CaNesouladDanTyp})
        EXPECT_TRUE(marker.isEmpty());

    const TMzdaSouhrny s = UpdateMzdaSouhrny(r, m.Rok, m.Mesic);
    EXPECT_DOUBLE_EQ(s.HrubaMzda, 18262);
    EXPECT_DOUBLE_EQ(s.CistaMzda, 14746);
    EXPECT_DOUBLE_EQ(s.FillDbl2, 500);
    EXPECT_DOUBLE_EQ(s.ZaklDanSn, 15979);
    EXPECT_EQ(s.MzOb, QDate(2006, 3, 1));
}

TEST(WageCalc, AStoredFieldFollowsItsProposalOnlyWhileItHoldsTheLastOne)
{
    EXPECT_EQ(FollowProposal(true, 100.0, 100.0, 120.0), 120.0);
    EXPECT_EQ(FollowProposal(true, 90.0, 100.0, 120.0), 90.0);  // typed by the user
    EXPECT_EQ(FollowProposal(false, 100.0, 100.0, 120.0), 100.0); // browsing changes nothing
    EXPECT_EQ(FollowProposal(true, QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("Z")), QStringLiteral("Z"));
}

TEST(WageCalc, ATypedHealthBaseStaysMarkedAndLaterChangesKeepIt)
{
    const TMzdyZakon law = FixtureLaw(2006, 3);
    TMzdaNavrhy last;
    TMzdaVstup m = sampleWage();
    TMzdaVypocet r = VypocetMzdy(m, sampleCodes(), law, true, last);
    m.Ulozene = r.Ulozene;
    m.Ulozene.ZaklZP = 20000; // typed by the user
    m.Priplatky = 1000;       // a later change of the wage
    r = VypocetMzdy(m, sampleCodes(), law, true, last);
    EXPECT_DOUBLE_EQ(r.Ulozene.ZaklZP, 20000);
    EXPECT_DOUBLE_EQ(r.Navrhy.ZaklZP, 19262);
    // The 738 of the typed base above the income is paid at the whole rate, and the premium follows its own
    // proposal from the typed base: 19 262 × 4.5 % + 738 × 13.5 % = 966.42 → 967.
    EXPECT_DOUBLE_EQ(r.Ulozene.NVZa, 738);
    EXPECT_DOUBLE_EQ(r.Ulozene.ZPZa, 967);
    EXPECT_EQ(r.CaNesouladZaklZP, QStringLiteral("!"));
    EXPECT_EQ(r.CaNesouladZaklZPZP, QStringLiteral("!"));
    EXPECT_TRUE(r.CaNesouladZP.isEmpty());
    EXPECT_DOUBLE_EQ(r.Ulozene.ZaklSP, 19262); // untouched fields follow
}

TEST(WageCalc, BothTariffsMoveEachOthersProposal)
{
    const TMzdyZakon law = FixtureLaw(2006, 3);
    TMzdaNavrhy last;
    TMzdaVstup m = sampleWage();
    m.HodTarif = 100;
    TMzdaVypocet r = VypocetMzdy(m, sampleCodes(), law, true, last);
    m.Ulozene = r.Ulozene;
    m.Ulozene.HodinovaMzdaH = 40; // typed
    r = VypocetMzdy(m, sampleCodes(), law, true, last);
    EXPECT_DOUBLE_EQ(r.Ulozene.HodinovaMzdaH, 40);
    EXPECT_DOUBLE_EQ(r.Navrhy.MesicniMzdaH, 128);
    EXPECT_DOUBLE_EQ(r.Ulozene.MesicniMzdaH, 128);
}

TEST(WageCalc, HealthCodeRMarksTheHealthGroupWhateverIsStored)
{
    TMzdaCiselniky c = sampleCodes();
    c.Kategorie.ZdrPoj = QStringLiteral("R");
    TMzdaNavrhy last;
    TMzdaVstup m = sampleWage();
    m.Ulozene.ZaklZP = 5000;
    m.Ulozene.ZPZa = 225;
    const TMzdaVypocet r = VypocetMzdy(m, c, FixtureLaw(2006, 3), false, last);
    EXPECT_DOUBLE_EQ(r.Navrhy.ZaklZP, 0);
    EXPECT_DOUBLE_EQ(r.Ulozene.ZaklZP, 5000); // browsing writes nothing
    EXPECT_EQ(r.CaNesouladZaklZPZP, QStringLiteral("R"));
    EXPECT_EQ(r.CaNesouladZP, QStringLiteral("R"));
    EXPECT_TRUE(r.CaNesouladZaklZP.isEmpty());
}

TEST(WageCalc, AWageWithoutItsMonthShowsOnlyThePay)
{
    TMzdaNavrhy last;
    TMzdaVstup m = sampleWage();
    m.Mesic = 0;
    const TMzdaVypocet r = VypocetMzdy(m, sampleCodes(), FixtureLaw(2006, 3), true, last);
    EXPECT_DOUBLE_EQ(r.CaHrubaMzda, 18262);
    EXPECT_DOUBLE_EQ(r.Ulozene.ZPZa, 0);
    EXPECT_DOUBLE_EQ(r.CaCistaMzda, 0);
    EXPECT_DOUBLE_EQ(r.CaVyplata, 0);
    EXPECT_TRUE(r.CaNesouladDanTyp.isEmpty());
    EXPECT_TRUE(r.ChybiParametry.isEmpty());
}

// A month the legal figures do not cover computes no insurance and no tax rather than a net pay without tax.
TEST(WageCalc, AMonthWithoutLegalFiguresIsRefusedAndNamesThem)
{
    TMzdyZakon law = FixtureLaw(2006, 3);
    law.Mesic = TParRok();
    law.Mesic.set(QStringLiteral("ZDRPojistneP"), 4.5);
    law.Pasma.clear();
    TMzdaNavrhy last;
    TMzdaVstup m = sampleWage();
    m.Ulozene.ZPZa = 777;
    const TMzdaVypocet r = VypocetMzdy(m, sampleCodes(), law, true, last);
    EXPECT_TRUE(r.ChybiParametry.contains(QStringLiteral("SrazkovaDan")));
    EXPECT_TRUE(r.ChybiParametry.contains(QStringLiteral("NDMax1")));
    EXPECT_TRUE(r.ChybiParametry.contains(QStringLiteral("GZALDAN")));
    EXPECT_FALSE(r.ChybiParametry.contains(QStringLiteral("ZDRPojistneP")));
    EXPECT_DOUBLE_EQ(r.CaHrubaMzda, 18262);
    EXPECT_DOUBLE_EQ(r.Ulozene.ZPZa, 777);
    EXPECT_DOUBLE_EQ(r.Navrhy.Dan, 0);
    EXPECT_DOUBLE_EQ(r.CaCistaMzda, 0);
    EXPECT_EQ(r.CaNesouladDanTyp, kMarkerChybiZakon);
    EXPECT_EQ(r.CaNesouladZaklZPZP, kMarkerChybiZakon);
    EXPECT_EQ(FormatMissingPayrollLegal(2006, 3, {QStringLiteral("SrazkovaDan"), QStringLiteral("GZALDAN")}),
              QStringLiteral("Pro 3/2006 chybí v programu zákonné parametry mezd (SrazkovaDan, GZALDAN)"));
}

TEST(WageCalc, AYearPastTheKnownLawIsRefusedWhateverTheTablesHold)
{
    const TMzdyZakon law = FixtureLaw(2006, 3);
    EXPECT_TRUE(MissingPayrollLegalColumns(law, 2007, 5).isEmpty());
    const QStringList missing = MissingPayrollLegalColumns(law, 2008, 1);
    ASSERT_EQ(missing.size(), 1);
    EXPECT_EQ(missing.first(), QStringLiteral("pravidla daně a pojistného roku 2008"));
}

TEST(WageCalc, TheBonusColumnsAreNeededFrom2005AndTheStudentFrom2006)
{
    TMzdyZakon law = FixtureLaw(2006, 3);
    for (TParRok *row : {&law.Mesic, &law.Leden}) {
        TParRok copy;
        const QStringList columns = QStringLiteral(
            "ZDRPojistneP ZDRPodnikatel SOCPojistneP SOCPodnikatel ZDRMinZaklad ZDRMinPrijNP ZDRDuchodce SOCMinZaklad "
            "SrazkovaDan SazZDanDoSD SazZDanNadSD NDMax1 NDMax2 NDMaxProc NDRedDny NDRedProc NDSazba1 NDSazba2 "
            "NDNemDny NezdanitelneMinimum Dite Manzelka CastInvalDuchod InvalDuchod ZTPP").split(u' ');
        for (const QString &c : columns)
            copy.set(c, row->Value(c));
        *row = copy;
    }
    EXPECT_TRUE(MissingPayrollLegalColumns(law, 2004, 3).isEmpty());
    EXPECT_EQ(MissingPayrollLegalColumns(law, 2005, 3), QStringList({QStringLiteral("DanZvyhMin"), QStringLiteral("DanZvyhMax")}));
    EXPECT_EQ(MissingPayrollLegalColumns(law, 2006, 3),
              QStringList({QStringLiteral("DanZvyhMin"), QStringLiteral("DanZvyhMax"), QStringLiteral("Student k 1. 1.")}));
}

TEST(WageCalc, UnpaidLeaveWithoutTheCalendarMonthIsRefused)
{
    TMzdaCiselniky c = sampleCodes();
    c.KalDny = 0;
    TMzdaNavrhy last;
    TMzdaVstup m = sampleWage();
    m.NVDny = 2;
    const TMzdaVypocet r = VypocetMzdy(m, c, FixtureLaw(2006, 3), true, last);
    EXPECT_EQ(r.ChybiParametry, QStringList({QStringLiteral("KalDny plánovacího kalendáře")}));
    EXPECT_DOUBLE_EQ(r.CaCistaMzda, 0);
}

TEST(WageCalc, TaxTypeFollowsTheDeclarationAndTheJanuaryLimit)
{
    TMzdaNavrhy last;
    TMzdaVstup m = sampleWage();
    m.MesTarif = 5000;
    m.Prohlaseni = false;
    m.DanSleva = 0;
    m.DanZvyh = 0;
    TMzdaVypocet r = VypocetMzdy(m, sampleCodes(), FixtureLaw(2006, 3), true, last);
    // 168 h of 184 at 27.17 = 4 564.56 → 4 565, below the limit of 5 000: withholding. The health base is the
    // minimum 7 570, the 3 005 above the income at the whole rate: 4 565 × 4.5 % + 3 005 × 13.5 % = 611.10 → 612;
    // social 8 % of 4 565 = 365.20 → 366; base 4 565 − 612 − 366 = 3 587; tax 15 % = 538.05 → 538 (down).
    EXPECT_DOUBLE_EQ(r.CaHrubaMzda, 4565);
    EXPECT_EQ(r.Ulozene.TypDan, QStringLiteral("S"));
    EXPECT_DOUBLE_EQ(r.Ulozene.ZaklZP, 7570);
    EXPECT_DOUBLE_EQ(r.Ulozene.NVZa, 3005);
    EXPECT_DOUBLE_EQ(r.Ulozene.ZPZa, 612);
    EXPECT_DOUBLE_EQ(r.Ulozene.SPZa, 366);
    EXPECT_DOUBLE_EQ(r.CaZakladRound, 3587);
    EXPECT_DOUBLE_EQ(r.Ulozene.Dan, 538);
    m.Prohlaseni.reset();
    TMzdaNavrhy fresh;
    r = VypocetMzdy(m, sampleCodes(), FixtureLaw(2006, 3), true, fresh);
    EXPECT_EQ(r.Ulozene.TypDan, QString());
    EXPECT_DOUBLE_EQ(r.Ulozene.Dan, 0);
}

TEST(WageCalc, EstimateOfTheNetPay)
{
    TOdhadVstup z;
    z.TydUvazHod = 40;
    z.PrumVydelek = 115; // 40 × 115 × 4.348 = 20 000.80
    z.Kategorie = {QStringLiteral("M"), QStringLiteral("P"), QStringLiteral("A")};
    z.Prohlaseni = true;
    z.SumMesicniSlevy = 600;
    // health 900.04 → 901, social 8 % of 20 001 = 1 600.08 → 1 601, base 17 498.80 → 17 500:
    // (17 500 − 10 100) × 19 % + 1 212 = 2 618 − 600 = 2 018; net 20 000.80 − 901 − 1 601 − 2 018
    EXPECT_NEAR(CalcOdhadCisteMzdy(z, 2006, 3, FixtureLaw(2006, 3)), 15480.8, 1e-6);
    EXPECT_DOUBLE_EQ(CalcOdhadCisteMzdy(z, 2006, 13, FixtureLaw(2006, 3)), 0);
    EXPECT_DOUBLE_EQ(CalcOdhadCisteMzdy(z, 1899, 3, FixtureLaw(2006, 3)), 0);
}

} // namespace
