/*
 * Checks how the pages a user writes for printing become a list of page numbers. ParsePageList
 * only reads the text, keeping order and duplicates, while PagesToPrint applies the chosen kind of
 * range and drops numbers the form does not have. Both are driven by tables of cases.
 */
#include "office/print/PageList.h"

#include <gtest/gtest.h>

namespace {

struct TPageListCase
{
    const char *name;
    const char *text;
    int pageCount;
    bool valid;
    QList<int> pages;
};

class PageListCases : public ::testing::TestWithParam<TPageListCase>
{
};

TEST_P(PageListCases, ReadsTheWrittenPages)
{
    const TPageListCase &c = GetParam();
    // The list is compared only for a valid text; what a refused text leaves in it is not laid
    // down here.
    QList<int> pages;
    EXPECT_EQ(ParsePageList(QString::fromUtf8(c.text), c.pageCount, &pages), c.valid);
    if (c.valid) {
        EXPECT_EQ(pages, c.pages);
    }
    // The list may be null when only the verdict is wanted, and the verdict must be the same.
    EXPECT_EQ(ParsePageList(QString::fromUtf8(c.text), c.pageCount, nullptr), c.valid);
}

// Blanks separate as commas do, so "3 -5" reads as page 3 and then "-5", which is pages 1 to 5. In
// "3 - 5" the dash stands alone and the text is refused. A range running backwards gives its start
// only, "5-3" being page 5. Page 25 of 9 is still valid here, but a number too large for an int is
// not.
INSTANTIATE_TEST_SUITE_P(
    PageList, PageListCases,
    ::testing::Values(TPageListCase{"TheHintsExample", "1,3,5-12", 20, true, {1, 3, 5, 6, 7, 8, 9, 10, 11, 12}},
                      TPageListCase{"OpenRangeToTheLastPage", "7-", 9, true, {7, 8, 9}},
                      TPageListCase{"RangeFromTheFirstPage", "-3", 9, true, {1, 2, 3}},
                      TPageListCase{"BackwardRangeGivesItsStartOnly", "5-3", 9, true, {5}},
                      TPageListCase{"DuplicatesStay", "2,2", 9, true, {2, 2}},
                      TPageListCase{"ANumberBeyondTheCountIsRead", "25", 9, true, {25}},
                      TPageListCase{"ADashAfterABlankStartsAtPageOne", "3 -5", 9, true, {3, 1, 2, 3, 4, 5}},
                      TPageListCase{"BlanksAroundADash", "3 - 5", 9, false, {}},
                      TPageListCase{"ALetter", "1,a", 9, false, {}},
                      TPageListCase{"TwoDashes", "1--2", 9, false, {}},
                      TPageListCase{"Empty", "", 9, true, {}},
                      TPageListCase{"SemicolonsAndRunsOfSeparators", "1 ;; 4", 9, true, {1, 4}},
                      TPageListCase{"OpenRangeBeforeASeparator", "8-,2", 9, true, {8, 9, 2}},
                      TPageListCase{"ALeadingSeparator", ",2", 9, false, {}},
                      TPageListCase{"ANumberTooLarge", "99999999999", 9, false, {}}),
    [](const ::testing::TestParamInfo<TPageListCase> &info) { return std::string(info.param.name); });

struct TPrintRangeCase
{
    const char *name;
    TPageRange range;
    const char *chosen;
    int pageCount;
    // No value means all pages, an empty list means none. The two must not be confused, or an
    // empty choice would print the whole form.
    std::optional<QList<int>> pages;
};

class PrintRangeCases : public ::testing::TestWithParam<TPrintRangeCase>
{
};

TEST_P(PrintRangeCases, GivesThePagesToPrint)
{
    const TPrintRangeCase &c = GetParam();
    EXPECT_EQ(PagesToPrint(c.range, QString::fromUtf8(c.chosen), c.pageCount), c.pages);
}

// With an unknown page count, given as 0, odd pages or chosen pages cannot be worked out and the
// result is all pages. With 9 pages, "8,25,0,9" keeps 8 and 9 in their written order.
INSTANTIATE_TEST_SUITE_P(
    PrintRange, PrintRangeCases,
    ::testing::Values(TPrintRangeCase{"AllPages", TPageRange::All, "", 5, std::nullopt},
                      TPrintRangeCase{"OddPages", TPageRange::Odd, "", 5, QList<int>{1, 3, 5}},
                      TPrintRangeCase{"EvenPages", TPageRange::Even, "", 5, QList<int>{2, 4}},
                      TPrintRangeCase{"UnknownCountMeansAllOdd", TPageRange::Odd, "", 0, std::nullopt},
                      TPrintRangeCase{"UnknownCountMeansAllChosen", TPageRange::Chosen, "2", 0, std::nullopt},
                      TPrintRangeCase{"ChosenAsWritten", TPageRange::Chosen, "3,1-2", 5, QList<int>{3, 1, 2}},
                      // the form has 9 pages: page 25 is not handed on to the printing routine
                      TPrintRangeCase{"OnlyPagesTheFormHas", TPageRange::Chosen, "8,25,0,9", 9, QList<int>{8, 9}},
                      TPrintRangeCase{"AnEmptyChoicePrintsNothing", TPageRange::Chosen, "", 9, QList<int>{}}),
    [](const ::testing::TestParamInfo<TPrintRangeCase> &info) { return std::string(info.param.name); });

} // namespace
