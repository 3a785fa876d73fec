#include "data/SharedCalc.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

TEST(SharedCalc, AmountFormulas)
{
    const struct
    {
        const char *formula;
        double result, expected;
    } cases[] = {
        {"Sum3", Sum3(100, 20.5, 3), 123.5},
        {"Sum5", Sum5(1, 2, 3, 4, 5), 15},
        {"CalcKUhrade", CalcKUhrade(1210, 1000), 210},
        {"CalcKUhradeVlastni", CalcKUhradeVlastni(50, 80), -30},
        {"CalcKUhradePoZalohach", CalcKUhradePoZalohach(1210, 210), 1000},
        {"CalcRozdil", CalcRozdil(100, 30, 20), 50},
        {"CalcRozdilObracene", CalcRozdilObracene(3, 10), 7},
        {"CalcCenaPolozky", CalcCenaPolozky(12.5, 4), 50},
        {"CalcCenaPohybu", CalcCenaPohybu(12.5, -2), -25},
        {"CalcSignedCena receipt", CalcSignedCena(true, 3, 12), 36},
        {"CalcSignedCena issue", CalcSignedCena(false, 3, 12), -36},
        {"CalcMnozstviZakl issue", CalcMnozstviZakl(-1, 5, 12), -60},
        {"CalcMnozstviZakl receipt", CalcMnozstviZakl(1, 5, 12), 60},
        {"CalcZiskJedn receipt", CalcZiskJedn(1, 120, 80, 1), 0},
        {"CalcZiskJedn zero direction", CalcZiskJedn(0, 120, 80, 1), 0},
        {"CalcZiskJedn issue", CalcZiskJedn(-1, 120, 8, 12), 2},
        {"CalcZiskCelkem receipt", CalcZiskCelkem(1, 2, 5, 12), 0},
        {"CalcZiskCelkem issue", CalcZiskCelkem(-1, 2, 5, 12), 120},
        {"CalcPoSleve", CalcPoSleve(10, 200), 180},
        {"CalcPoSleve none", CalcPoSleve(0, 200), 200},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(c.result, c.expected) << c.formula;
}

TEST(SharedCalc, PurchasePriceWithShareOfCosts)
{
    const struct
    {
        bool perUnit;
        double naklady, zakladDokladu, zakladPolozky, mnozstvi, zaklJedn, expected;
    } cases[] = {
        {true, 100, 0, 50, 10, 1, 5},      // no document base: the share of costs counts as 0
        {true, 100, 200, 50, 10, 1, 7.5},  // 50 + 100 × 50/200 = 75 per 10 units
        {false, 100, 200, 50, 10, 5, 1.5}, // 75 per 50 base units
        {true, 100, 200, 50, 0, 1, 75},    // no quantity: the whole amount
        {true, 0, 200, -50, 10, 1, 5},     // always positive per unit
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(
            CalcNakupniCena(c.perUnit, c.naklady, c.zakladDokladu, c.zakladPolozky, c.mnozstvi, c.zaklJedn),
            c.expected);
}

TEST(SharedCalc, RoundedTotalsAndPrices)
{
    EXPECT_DOUBLE_EQ(CalcCelkemRound(3, 0.335), 1.01); // 1.005 stored a hair below still rounds up
    EXPECT_DOUBLE_EQ(CalcCelkemRound(-2, 1.2345), -2.47);
    EXPECT_DOUBLE_EQ(CalcProdejniCena(-2, false, 80, 25, 3), 103.00);
    EXPECT_DOUBLE_EQ(CalcProdejniCena(0, true, 80, 25, 3.2), 104);
    EXPECT_DOUBLE_EQ(CalcProdejniCena(0, false, 80, 25, 3.2), 103);
    EXPECT_DOUBLE_EQ(RoundPrice(1, true, 101), 110);
}

TEST(SharedCalc, InvoiceRoundingLine)
{
    struct Case
    {
        bool ciziMena;
        double kUhrade, bezOznaceni, celkemTabDph, zalohy, expected;
    };
    const Case cases[] = {
        {false, 1210, 0, 1209.6, 0, 0.40},
        {false, 1000, 50, 949.996, 100, 100.00},
        {true, 1210, 0, 1209.6, 0, 0}, // foreign currency: no rounding line
        {false, 1210, 0, 0, 0, 0},     // nothing to round against
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(CalcZaokrouhleni(c.ciziMena, c.kUhrade, c.bezOznaceni, c.celkemTabDph, c.zalohy), c.expected)
            << c.kUhrade << " " << c.celkemTabDph;
}

TEST(SharedCalc, VatFromBaseOrFromTotal)
{
    EXPECT_DOUBLE_EQ(CalcDph(false, false, false, 21, 100, false, 9), 21.00);
    EXPECT_DOUBLE_EQ(CalcDph(false, false, false, 21, 33.33, false, 9), 7.00);
    EXPECT_DOUBLE_EQ(CalcDph(true, false, false, 21, 121, false, 9), 21.01);
    EXPECT_DOUBLE_EQ(CalcDph(true, false, false, 21, 121, false, -4), 21.0056);
}

TEST(SharedCalc, AccountBalanceSign)
{
    const struct
    {
        const char *typ;
        double psMD, obratMD, psD, obratD;
        int expected;
    } cases[] = {
        {"R", 100, 0, 0, 50, +1}, {"R", 0, 0, 100, 0, -1}, {"R", 50, 0, 0, 50, +1}, // equal sides count as debit
        {"V", 100, 0, 0, 0, -1},  {"V", 0, 0, 100, 0, -1}, {"P", 100, 0, 0, 0, -1},
        {"A", 0, 0, 100, 0, +1},  {"N", 0, 0, 100, 0, +1}, {"r", 0, 0, 100, 0, +1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetZnamenkoUctu(QString::fromUtf8(c.typ), c.psMD, c.obratMD, c.psD, c.obratD), c.expected) << c.typ;
}

TEST(SharedCalc, TextJoins)
{
    const struct
    {
        const char *a, *b, *c, *d, *expected;
    } cases[] = {
        {"Jan", "Novák", "ml.", "Praha", "Jan Novák ml. Praha"},
        {"", "Novák", "", "", "Novák"},
        {"Jan", "", "ml.", "", "Jan ml."},
        {"Jan", " ", "ml.", "", "Jan ml."},
        {" Jan ", "", "", " ", "Jan"},
        {"", "", "", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JoinWithSpaces(QString::fromUtf8(c.a), QString::fromUtf8(c.b), QString::fromUtf8(c.c),
                                 QString::fromUtf8(c.d)),
                  QString::fromUtf8(c.expected));
    EXPECT_EQ(JoinTrimmed(QStringLiteral(" FV "), QStringLiteral(" 0012 ")), QStringLiteral("FV0012"));
    EXPECT_EQ(StrConcat(QStringLiteral("FV "), QStringLiteral("12")), QStringLiteral("FV 12"));
    EXPECT_TRUE(IsEmptyStr(QString()));
    EXPECT_FALSE(IsEmptyStr(QStringLiteral(" ")));
}

TEST(SharedCalc, DayNameOfTheLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    const QDate sunday(2006, 1, 1);
    EXPECT_EQ(GetDayOfWeekName(sunday), QLocale().dayName(7, QLocale::ShortFormat));
    EXPECT_EQ(GetDayOfWeekName(sunday), QStringLiteral("ne"));
    EXPECT_EQ(GetDayOfWeekName(QDate(2006, 1, 2)), QStringLiteral("po"));
    EXPECT_TRUE(GetDayOfWeekName(QDate()).isEmpty());
    QLocale::setDefault(saved);
}

} // namespace
