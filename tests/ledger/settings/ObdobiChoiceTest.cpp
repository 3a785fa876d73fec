/*
 * Pins down two conversions between a period choice and its pair of dates. Of turns two dates into
 * a choice, and Period turns a choice and a current day into two dates. Two tables drive the
 * parameterised tests, and the second test feeds the result of Period back into Of, so the two
 * must stay inverse for the listed choices.
 */
#include "ledger/settings/ObdobiChoice.h"

#include <gtest/gtest.h>

namespace {

struct ChoiceRow
{
    const char *Name;
    QDate From;
    QDate To;
    int Choice;
};

// A choice needs exact boundaries: February 2004 matches up to the 29th, while ending one day
// earlier gives None. The April row that must fail ends on 1 May, because 31 April would be an
// invalid QDate.
const ChoiceRow ChoiceRows[] = {
    {"BothEmptyIsUnlimited", QDate(), QDate(), ObdobiChoice::Neomezene},
    {"OnlyStartIsNone", QDate(2005, 1, 1), QDate(), ObdobiChoice::None},
    {"OnlyEndIsNone", QDate(), QDate(2005, 12, 31), ObdobiChoice::None},
    {"WholeYear", QDate(2005, 1, 1), QDate(2005, 12, 31), ObdobiChoice::Rok},
    {"YearEndingThirtiethOfDecemberIsNone", QDate(2005, 1, 1), QDate(2005, 12, 30), ObdobiChoice::None},
    {"YearIntoNextYearIsNone", QDate(2005, 1, 1), QDate(2006, 12, 31), ObdobiChoice::None},
    {"January", QDate(2005, 1, 1), QDate(2005, 1, 31), 1},
    {"FebruaryOfLeapYear", QDate(2004, 2, 1), QDate(2004, 2, 29), 2},
    {"TwentyEighthOfFebruaryInLeapYearIsNone", QDate(2004, 2, 1), QDate(2004, 2, 28), ObdobiChoice::None},
    {"FebruaryOfCommonYear", QDate(2005, 2, 1), QDate(2005, 2, 28), 2},
    {"March", QDate(2005, 3, 1), QDate(2005, 3, 31), 3},
    {"April", QDate(2005, 4, 1), QDate(2005, 4, 30), 4},
    {"AprilToThirtyFirstIsNone", QDate(2005, 4, 1), QDate(2005, 5, 1), ObdobiChoice::None},
    {"December", QDate(2005, 12, 1), QDate(2005, 12, 31), 12},
    {"MonthStartingSecondIsNone", QDate(2005, 3, 2), QDate(2005, 3, 31), ObdobiChoice::None},
    {"TwoMonthsIsNone", QDate(2005, 3, 1), QDate(2005, 4, 30), ObdobiChoice::None},
};

class ObdobiChoiceOf : public testing::TestWithParam<ChoiceRow>
{};

TEST_P(ObdobiChoiceOf, MatchesThePeriodBoundaries)
{
    EXPECT_EQ(ObdobiChoice::Of(GetParam().From, GetParam().To), GetParam().Choice);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(Periods, ObdobiChoiceOf, testing::ValuesIn(ChoiceRows),
                         [](const auto &info) { return std::string(info.param.Name); });

struct PeriodRow
{
    const char *Name;
    int Choice;
    QDate Today;
    QDate From;
    QDate To;
};

// The year comes from Today even when the month is still ahead: choice 12 on 1 January 2006 gives
// December 2006, not December 2005.
const PeriodRow PeriodRows[] = {
    {"MarchOnFifteenthOfAugust", 3, QDate(2005, 8, 15), QDate(2005, 3, 1), QDate(2005, 3, 31)},
    {"FebruaryOfLeapYear", 2, QDate(2004, 6, 1), QDate(2004, 2, 1), QDate(2004, 2, 29)},
    {"FebruaryOfCommonYear", 2, QDate(2005, 6, 1), QDate(2005, 2, 1), QDate(2005, 2, 28)},
    {"DecemberOnFirstOfJanuary", 12, QDate(2006, 1, 1), QDate(2006, 12, 1), QDate(2006, 12, 31)},
    {"WholeYear", ObdobiChoice::Rok, QDate(2005, 8, 15), QDate(2005, 1, 1), QDate(2005, 12, 31)},
    {"Unlimited", ObdobiChoice::Neomezene, QDate(2005, 8, 15), QDate(), QDate()},
};

class ObdobiChoicePeriod : public testing::TestWithParam<PeriodRow>
{};

TEST_P(ObdobiChoicePeriod, SetsThePeriodOfTheChoiceAndMatchesItAgain)
{
    // Real dates at the start give the Unlimited row its meaning: it passes only if Period
    // overwrites both with null dates.
    QDate from(1999, 1, 1);
    QDate to(1999, 1, 1);
    ObdobiChoice::Period(GetParam().Choice, GetParam().Today, from, to);
    EXPECT_EQ(from, GetParam().From);
    EXPECT_EQ(to, GetParam().To);
    EXPECT_EQ(ObdobiChoice::Of(from, to), GetParam().Choice);
}

INSTANTIATE_TEST_SUITE_P(Choices, ObdobiChoicePeriod, testing::ValuesIn(PeriodRows),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
