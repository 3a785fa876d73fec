#include "app/calculator/DphTable.h"
#include "lib/util/QGGenUtils.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

const TDphRates Rates{12, 21, QString(), QString()};

struct RowCase
{
    const char *name;
    double value;
    TFirmaDph firma;
    int row; // from 1, as the table shows it
    const char *label;
    double zaklad, dph, celkem;
};

void PrintTo(const RowCase &row, std::ostream *os)
{
    *os << row.name;
}

class DphRows : public testing::TestWithParam<RowCase>
{};

TEST_P(DphRows, SplitTheValue)
{
    const RowCase &c = GetParam();
    const QVector<TDphRow> rows = BuildDphRows(c.value, Rates, c.firma, false);
    ASSERT_EQ(rows.size(), 8);
    const TDphRow &row = rows[c.row - 1];
    EXPECT_EQ(row.Label, QString::fromUtf8(c.label));
    EXPECT_NEAR(row.Zaklad, c.zaklad, 1e-9);
    EXPECT_NEAR(row.Dph, c.dph, 1e-9);
    EXPECT_NEAR(row.Celkem, c.celkem, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Calculator, DphRows,
    testing::Values(
        RowCase{"StandardFromBase", 1000, {}, 7, "21% ze základu", 1000, 210, 1210},
        RowCase{"StandardFromTotalByCoefficient", 1000, {}, 8, "21% z celkové částky", 826.40, 173.60, 1000},
        RowCase{"ReducedFromBase", 1000, {}, 3, "12% ze základu", 1000, 120, 1120},
        RowCase{"ReducedFromTotal", 1120, {}, 4, "12% z celkové částky", 1000.05, 119.95, 1120},
        // 0.1071 of 1120 is 119.952: to hundredths 119.95, then up to tenths 120.
        RowCase{"StatutoryRoundingUpToTenths", 1120, {}, 2, "12% zaokr. z celkové částky", 1000, 120, 1120},
        RowCase{"StatutoryFromBase", 333, {}, 5, "21% zaokr. ze základu", 333, 70, 403},
        RowCase{"SlovakRuleHalfAwayToTenths", 333, {0, true, true}, 5, "21% zaokr. ze základu", 333, 69.9, 402.9},
        RowCase{"OwnCodeTens", 333, {1, true, false}, 5, "21% zaokr. ze základu", 333, 70, 403},
        RowCase{"OwnCodeHundredths", 333, {-2, true, false}, 5, "21% zaokr. ze základu", 333, 69.93, 402.93},
        RowCase{"CodeAboveEightIsStatutory", 333, {9, true, false}, 5, "21% zaokr. ze základu", 333, 70, 403}),
    [](const testing::TestParamInfo<RowCase> &info) { return std::string(info.param.name); });

TEST(DphTable, MarksStandForTheRateInTheLabels)
{
    const TDphRates marked{12, 21, QStringLiteral("S"), QStringLiteral("Z")};
    const QVector<TDphRow> rows = BuildDphRows(100, marked, {}, false);
    EXPECT_EQ(rows[0].Label, QStringLiteral("S zaokr. ze základu"));
    EXPECT_EQ(rows[4].Label, QStringLiteral("Z zaokr. ze základu"));
    EXPECT_TRUE(rows[0].Reduced);
    EXPECT_FALSE(rows[4].Reduced);
    EXPECT_EQ(DphRatePrefix(10.5, QString()), QStringLiteral("10,5% "));
}

TEST(DphTable, SlovakLayoutHasOnlyTheRoundedRows)
{
    const QVector<TDphRow> rows = BuildDphRows(100, Rates, {0, true, true}, true);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1].Label, QStringLiteral("12% zaokr. z celkové částky"));
    EXPECT_EQ(rows[2].Label, QStringLiteral("21% zaokr. ze základu"));
}

TEST(DphTable, DefaultRowComputesFromTheTotal)
{
    const struct
    {
        const char *name;
        bool reduced;
        bool up;
        bool slovak;
        int row;
    } cases[] = {
        {"ReducedRoundingUp", true, true, false, 2},   {"ReducedNotUp", true, false, false, 4},
        {"StandardRoundingUp", false, true, false, 6}, {"StandardNotUp", false, false, false, 8},
        {"SlovakReduced", true, true, true, 2},        {"SlovakStandard", false, false, true, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DefaultDphRow(c.reduced, TFirmaDph{0, c.up, false}, c.slovak), c.row);
    }
}

TEST(DphTable, CoefficientToFourPlaces)
{
    EXPECT_DOUBLE_EQ(DphKoeficient(21), 0.1736);
    EXPECT_DOUBLE_EQ(DphKoeficient(12), 0.1071);
}

} // namespace

// The calculator's rounded rows round the VAT upwards in the statutory rounding whatever the company's
// round-up setting; the Slovak setting and the company's own rounding code still apply, and the plain rows
// keep the amount to haléře. The arithmetic is beside each row.
TEST(DphTable, TheRoundedRowsRoundUpWhateverTheCompanysRoundUpSetting)
{
    const TDphRates rates{12, 21, QString(), QString()};
    const struct
    {
        const char *name;
        double value;
        double rate;
        TFirmaDph firma;
        bool fromTotal;
        double rounded; // the "zaokr." row
        double plain;   // the row beside it without "zaokr."
    } cases[] = {
        // 100.33 × 0.21 = 21.0693: 21.07, up to tenths 21.1
        {"RoundUpOff", 100.33, 21, {0, false, false}, false, 21.1, 21.07},
        {"RoundUpOn", 100.33, 21, {0, true, false}, false, 21.1, 21.07},
        // 57.77 × 0.21 = 12.1317: 12.13, up 12.2
        {"RoundUpOffSecondBase", 57.77, 21, {0, false, false}, false, 12.2, 12.13},
        // the Slovak setting rounds 12.1317 half away from zero to tenths
        {"SlovakSetting", 57.77, 21, {0, false, true}, false, 12.1, 12.13},
        // 1234.56 × 0.12 = 148.1472: 148.15, up 148.2
        {"ReducedRate", 1234.56, 12, {0, false, false}, false, 148.2, 148.15},
        // −12.1317: −12.13, away from zero −12.2
        {"NegativeBase", -57.77, 21, {0, false, false}, false, -12.2, -12.13},
        // the company's own code −2 rounds half away to haléře: no upward step
        {"OwnCodeToHalere", 57.77, 21, {-2, false, false}, false, 12.13, 12.13},
        // 121.40 × 0.1736 = 21.07504: 21.08, up 21.1
        {"FromTotalRoundUpOff", 121.40, 21, {0, false, false}, true, 21.1, 21.08},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QVector<TDphRow> rows = BuildDphRows(c.value, rates, c.firma, false);
        const int first = (c.rate == rates.Reduced ? 0 : 4) + (c.fromTotal ? 1 : 0);
        EXPECT_NEAR(rows[first].Dph, c.rounded, 1e-9);
        EXPECT_NEAR(rows[first + 2].Dph, c.plain, 1e-9);
    }
}
