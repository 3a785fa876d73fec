/*
 * Checks the depreciation plan rules against amounts worked out by hand, without a database. Three
 * calculations are covered: the yearly amounts of an asset, the yearly tax costs of a leased one,
 * and the spreading of yearly amounts into dated rows. The first gets its rates, improvements and
 * already applied amounts through callbacks, which here read a fixed rate table and the maps of
 * the test case. The rate look-up also records the dates it is asked for, so a test can check
 * which day's rates a plan year uses.
 */
#include "assets/plans/PlanOdpisu.h"
#include "assets/plans/PlanRows.h"

#include <cmath>
#include <map>
#include <ostream>

namespace {

// The rate rows the plans are tested on, apart from the rows the installation brings.
struct TRateRow
{
    // First day the row applies. The look-up takes the latest row that has begun by the date asked
    // for, so a row needs no end date.
    QDate Od;
    const char *Skupina;
    int Zvyseni;
    TOdpSazby Sazby;
};

// Group 2 shows how the figures are used: 11 and 22.25 per cent are the first-year and further
// straight-line rates, 20 the rate after an improvement, and 5, 6, 5 the matching coefficients of
// the accelerated method. No row begins before 2005, which the case placed in 2004 relies on.
const TRateRow kRates[] = {
    {QDate(2005, 1, 1), "1", 0, {QStringLiteral("Skupina 1"), 3, 20, 40, 33.3, 3, 4, 3}},
    {QDate(2005, 1, 1), "1", 10, {QStringLiteral("Skupina 1 +10 %"), 3, 30, 35, 33.3, 3, 4, 3}},
    {QDate(2005, 1, 1), "2", 0, {QStringLiteral("Skupina 2"), 5, 11, 22.25, 20, 5, 6, 5}},
    // rates that write nothing off
    {QDate(2005, 1, 1), "0", 0, {QStringLiteral("Nulová"), 1, 0, 0, 0, 0, 0, 0}},
};

// The rate rows' look-up, keeping the dates it was asked for.
struct TRateFixture
{
    std::vector<QDate> Asked;

    // Returns whether a row matched. The result is cleared first, so a miss hands back empty rates
    // and not those of an earlier call. Group and increase must both match exactly: an increase
    // without its own row does not fall back to the row with 0. An invalid date finds nothing.
    bool operator()(const QString &skupina, int zvyseni, const QDate &datum, TOdpSazby &sazby)
    {
        // Noted before the search, so dates without a rate row are recorded too.
        Asked.push_back(datum);
        sazby = TOdpSazby();
        const TRateRow *found = nullptr;
        for (const TRateRow &row : kRates)
            if (datum.isValid() && skupina == QLatin1String(row.Skupina) && zvyseni == row.Zvyseni && row.Od <= datum &&
                (!found || found->Od < row.Od))
                found = &row;
        if (found)
            sazby = found->Sazby;
        return found != nullptr;
    }
};

// The defaults describe an asset that is still held, with no first-year increase. The number of
// parts matters to the cases with method "D", where 0 gives no plan.
TPlanOdpisuVstup asset(const char *skupina, const char *zpusob, double cena, const QDate &zarazeni = QDate(2024, 3, 15),
                       const QDate &vyrazeni = QDate(), int zvyseni = 0, int dily = 0)
{
    return {QLatin1String(skupina), QLatin1String(zpusob), cena, zarazeni, vyrazeni, zvyseni, dily};
}

struct TPlanCase
{
    const char *Name;
    TPlanOdpisuVstup Vstup;
    // Both are keyed by calendar year, not by plan year, and a year left out counts as 0. They
    // stand side by side with the same type, so swapped braces in a case would still compile.
    std::map<int, double> TechZhod, Uplatneno;
    std::vector<double> Castky;
    // An invalid date means that no rates were missing; cases that expect a full plan leave it
    // out.
    QDate ChybiSazbyK = QDate();
    bool Neukonceny = false;
};

TPlanOdpisu plan(const TPlanCase &c, TRateFixture &rates)
{
    // The returned function keeps a reference to the map, so the case must outlive the
    // calculation.
    const auto inYear = [](const std::map<int, double> &values) {
        return [&values](int rok) {
            const auto it = values.find(rok);
            return it == values.end() ? 0.0 : it->second;
        };
    };
    // The look-up is passed by reference: a copy would collect the asked dates and take them along
    // when it is destroyed, leaving the caller's list empty.
    return CalcPlanOdpisu(c.Vstup, {std::ref(rates), inYear(c.TechZhod), inYear(c.Uplatneno)});
}

std::string amountsText(const std::vector<double> &amounts)
{
    QStringList texts;
    for (double a : amounts)
        texts << QString::number(a, 'f', 2);
    return texts.join(QStringLiteral(", ")).toStdString();
}

} // namespace

// Kept outside the unnamed namespace so that GoogleTest finds it by argument-dependent look-up
// when it prints rows.
std::ostream &operator<<(std::ostream &os, const TPlanRow &row)
{
    return os << row.Datum.toString(QStringLiteral("d.M.yyyy")).toStdString() << " " << row.Castka;
}

namespace {

// The rows of a year's months From to To, each Each, the last Last.
std::vector<TPlanRow> months(int year, int from, int to, double each, double last)
{
    std::vector<TPlanRow> rows;
    for (int m = from; m <= to; ++m) {
        const QDate first(year, m, 1);
        // The last month has its own amount because it takes the rounding: 1000 over June to
        // December is six times 142.86 and then 142.84.
        rows.push_back({QDate(year, m, first.daysInMonth()), m == to ? last : each});
    }
    return rows;
}

std::vector<TPlanRow> operator+(std::vector<TPlanRow> a, const std::vector<TPlanRow> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The years are listed one by one, not as a range, so that a case can leave out an applied year.
std::vector<TPlanRow> yearEnds(std::initializer_list<std::pair<int, double>> years)
{
    std::vector<TPlanRow> rows;
    for (const auto &[year, amount] : years)
        rows.push_back({QDate(year, 12, 31), amount});
    return rows;
}

void expectRows(const std::vector<TPlanRow> &got, const std::vector<TPlanRow> &expected)
{
    // Stops before the loop when the sizes differ, since the loop indexes both lists. It leaves
    // only this function, so the caller goes on with its next case.
    ASSERT_EQ(got.size(), expected.size()) << testing::PrintToString(got);
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].Datum, expected[i].Datum) << "row " << i;
        EXPECT_NEAR(got[i].Castka, expected[i].Castka, 1e-9) << "row " << i << " of " << got[i].Datum.toString().toStdString();
    }
}

} // namespace

TEST(PlanOdpisu, TheYearlyAmountsOfEachMethod)
{
    // The placement year 2024 is plan year 1, so this falls in year 3. Straight-line then gives
    // half of 22.25 per cent of 12345, which is 1373.38, rounded up to 1374.
    const QDate disposal2026(2026, 5, 10);
    // Straight-line on 12345: 11 per cent is 1357.95, rounded up to 1358, then 2747 four times
    // would exceed the price, so the fifth year gets the remaining 2746. Accelerated on 100000:
    // 100000 / 5 = 20000, then 2 × 80000 / (6 − 1) = 32000 and 2 × 48000 / (6 − 2) = 24000. An
    // improvement of 20000 in year 3 raises the remainder to 68000, and 2 × 68000 / 5 = 27200.
    const TPlanCase cases[] = {
        {"straight-line: the first-year and further rates, rounded up, the last the rest, adding up to the price",
         asset("2", "R", 12345), {}, {}, {1358, 2747, 2747, 2747, 2746}},
        {"straight-line disposed of in the third year: half a year's amount rounded up after halving, and the end",
         asset("2", "R", 12345, QDate(2024, 3, 15), disposal2026), {}, {}, {1358, 2747, 1374}},
        {"accelerated: the price over the first coefficient, then 2R/(k − n + 1)", asset("2", "Z", 100000), {}, {},
         {20000, 32000, 24000, 16000, 8000}},
        {"accelerated with a first-year increase: its per cent of the value added in the first year",
         asset("1", "Z", 90000, QDate(2024, 3, 15), QDate(), 10), {}, {}, {39000, 34000, 17000}},
        {"accelerated until the divisor reaches 0: then the whole remainder", asset("1", "Z", 90000), {},
         {{2024, 1000}, {2025, 1000}, {2026, 1000}, {2027, 1000}}, {1000, 1000, 1000, 1000, 86000}},
        {"straight-line with an improvement in year 3: the increased-price rate on the raised base",
         asset("2", "R", 100000), {{2026, 20000}}, {}, {11000, 22250, 24000, 24000, 24000, 14750}},
        {"accelerated with an improvement in year 3: the increased-price coefficient, one less each year after",
         asset("2", "Z", 100000), {{2026, 20000}}, {}, {20000, 32000, 27200, 20400, 13600, 6800}},
        {"straight-line with an improvement in the placement year: the first-year rate on the raised price",
         asset("2", "R", 100000), {{2024, 10000}}, {}, {12100, 24475, 24475, 24475, 24475}},
        {"accelerated with an improvement in the placement year: the first-year coefficient",
         asset("2", "Z", 100000), {{2024, 10000}}, {}, {22000, 35200, 26400, 17600, 8800}},
        {"applied years keep their amounts and the plan goes on from what is left", asset("2", "R", 30000), {},
         {{2024, 3000}, {2025, 6000}}, {3000, 6000, 6675, 6675, 6675, 975}},
        {"an applied amount stays unchanged in the disposal year",
         asset("2", "R", 30000, QDate(2024, 3, 15), disposal2026), {}, {{2026, 5000}}, {3300, 6675, 5000}},
        {"equal parts: rounded up, the rest last", asset("2", "D", 30001, QDate(2024, 3, 15), QDate(), 0, 2), {}, {},
         {15001, 15000}},
        {"equal parts are not halved in the disposal year",
         asset("2", "D", 30000, QDate(2024, 3, 15), QDate(2025, 1, 31), 0, 3), {}, {}, {10000, 10000}},
        {"placed on 29 February 2024", asset("1", "R", 90000, QDate(2024, 2, 29)), {}, {}, {18000, 36000, 36000}},
        {"a group without any rate record: no amount, the date named", asset("9", "R", 30000), {}, {}, {},
         QDate(2024, 3, 15)},
        {"placed before the first rate record", asset("2", "R", 30000, QDate(2004, 6, 15)), {}, {}, {},
         QDate(2004, 6, 15)},
        {"rates that never write the price off", asset("0", "R", 1000), {}, {}, {}, QDate(), true},
        {"a method that makes no plan", asset("2", "N", 30000), {}, {}, {}},
        {"equal parts over no years make no plan", asset("2", "D", 30000), {}, {}, {}},
    };
    for (const TPlanCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TRateFixture rates;
        const TPlanOdpisu got = plan(c, rates);
        // A wrong number of years ends the whole test, as the loop below would read past the
        // shorter list.
        ASSERT_EQ(got.Castky.size(), c.Castky.size()) << amountsText(got.Castky);
        for (std::size_t i = 0; i < got.Castky.size(); ++i)
            EXPECT_NEAR(got.Castky[i], c.Castky[i], 1e-9) << "year " << i + 1 << ": " << amountsText(got.Castky);
        EXPECT_EQ(got.ChybiSazbyK, c.ChybiSazbyK);
        EXPECT_EQ(got.Neukonceny, c.Neukonceny);
    }
}

TEST(PlanOdpisu, TheRatesOfEachYearAreThoseOfThePlacementsAnniversary)
{
    TRateFixture rates;
    plan({"29 February", asset("1", "R", 90000, QDate(2024, 2, 29)), {}, {}, {}}, rates);
    // The anniversary of 29 February falls on the 28th in the common years 2025 and 2026. The list
    // is compared whole, so the order and number of look-ups count as well.
    EXPECT_EQ(rates.Asked, (std::vector<QDate>{QDate(2024, 2, 29), QDate(2025, 2, 28), QDate(2026, 2, 28)}));
    // looked up for equal parts, which use no rate, and for applied years too
    TRateFixture equalParts;
    plan({"equal parts", asset("2", "D", 30000, QDate(2024, 3, 15), QDate(), 0, 3), {}, {{2024, 500}}, {}}, equalParts);
    // Four dates although there are three parts: the 500 applied in 2024 replaces that year's
    // 10000, and the 29500 left takes three more years.
    EXPECT_EQ(equalParts.Asked, (std::vector<QDate>{QDate(2024, 3, 15), QDate(2025, 3, 15), QDate(2026, 3, 15),
                                                    QDate(2027, 3, 15)}));
    // Plan years count from 1, so year 3 of a placement in 2024 is 2024 + 3 − 1 = 2026.
    EXPECT_EQ(PlanYearOf(1, QDate(2024, 3, 15)), 2024);
    EXPECT_EQ(PlanYearOf(3, QDate(2024, 3, 15)), 2026);
    EXPECT_EQ(YearOfDateOrZero(QDate()), 0);
    EXPECT_EQ(YearOfDateOrZero(QDate(2026, 12, 31)), 2026);
}

TEST(PlanOdpisu, TheTaxCostsOfALeasedAssetPerCalendarYear)
{
    const struct
    {
        const char *Name;
        double Najemne;
        int Mesice;
        QDate Zarazeni;
        std::vector<double> Castky;
    } cases[] = {
        {"120 000 over 36 months from October", 120000, 36, QDate(2024, 10, 1), {10000, 40000, 40000, 30000}},
        {"120 000 over 24 months from July", 120000, 24, QDate(2004, 7, 15), {30000, 60000, 30000}},
        {"100 000 over 36 months from October: hundredths, the rest in the last year", 100000, 36, QDate(2024, 10, 1),
         {8333.33, 33333.33, 33333.33, 25000.01}},
        {"12 months from January: one year", 12000, 12, QDate(2025, 1, 1), {12000}},
        {"no months", 12000, 0, QDate(2025, 1, 1), {}},
        {"no rent", 0, 12, QDate(2025, 1, 1), {}},
    };
    // The placement month counts in full, whatever the day: 120000 over 36 months from October
    // gives 3 months or 10000, twice 12 months or 40000, then 9 months or 30000. For 100000 the
    // rounded years add up to 74999.99, so the last one gets 25000.01.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<double> got = CalcPlanDanNakladu(c.Najemne, c.Mesice, c.Zarazeni);
        ASSERT_EQ(got.size(), c.Castky.size()) << amountsText(got);
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.Castky[i], 1e-9) << amountsText(got);
    }
}

TEST(PlanRows, YearlySpreadAndTwelfthsRows)
{
    const std::vector<double> threeYears{1000, 1200, 500};
    const auto none = [](int) { return false; };
    // Asked with the calendar year. A true answer drops that year's rows, while the amounts of the
    // other years stay as they were.
    const auto applied2025 = [](int rok) { return rok == 2025; };
    const QDate june(2024, 6, 15);
    // Spread and twelfths differ in where a plan year ends. From June, a spread year stops in
    // December, so 1000 becomes 7 rows, while twelfths run on to May, so 1200 becomes 12 rows of
    // 100. In the twelfths of 1000, December still has 83.33 and the rounding waits for May, 1000
    // − 11 × 83.33 = 83.37.
    const struct
    {
        const char *Name;
        std::vector<double> Plan;
        QDate Start;
        TUcOdpisyRozpis Rozpis;
        TAppliedYear Applied;
        std::vector<TPlanRow> Rows;
    } cases[] = {
        {"yearly: 31 December of each plan year", threeYears, june, TUcOdpisyRozpis::Rocne, none,
         yearEnds({{2024, 1000}, {2025, 1200}, {2026, 500}})},
        {"yearly: an applied year gets none", threeYears, june, TUcOdpisyRozpis::Rocne, applied2025,
         yearEnds({{2024, 1000}, {2026, 500}})},
        {"spread from June: 7, 12 and 5 rows, each year's last taking the rounding", threeYears, june,
         TUcOdpisyRozpis::VRoce, none,
         months(2024, 6, 12, 142.86, 142.84) + months(2025, 1, 12, 100, 100) + months(2026, 1, 5, 100, 100)},
        {"spread from June: an applied year gets none", threeYears, june, TUcOdpisyRozpis::VRoce, applied2025,
         months(2024, 6, 12, 142.86, 142.84) + months(2026, 1, 5, 100, 100)},
        {"spread from January: the last year over its twelve months", {1200, 2400, 1000}, QDate(2024, 1, 10),
         TUcOdpisyRozpis::VRoce, none,
         months(2024, 1, 12, 100, 100) + months(2025, 1, 12, 200, 200) + months(2026, 1, 12, 83.33, 83.37)},
        {"spread over one plan year: from the start month to December", {700}, june, TUcOdpisyRozpis::VRoce, none,
         months(2024, 6, 12, 100, 100)},
        {"twelfths from June: June to May of the next year", {1200, 1000}, june, TUcOdpisyRozpis::Dvanactiny, none,
         months(2024, 6, 12, 100, 100) + months(2025, 1, 5, 100, 100) + months(2025, 6, 12, 83.33, 83.33) +
             months(2026, 1, 5, 83.33, 83.37)},
        {"twelfths from January: the calendar year", {1200}, QDate(2024, 1, 1), TUcOdpisyRozpis::Dvanactiny, none,
         months(2024, 1, 12, 100, 100)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        expectRows(UcOdpisyPlanRows(c.Plan, c.Start, c.Rozpis, c.Applied), c.Rows);
    }
}
