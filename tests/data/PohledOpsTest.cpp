/*
 * Checks the comparison and ordering of view columns on values built in memory, with no tables or
 * files.
 */
#include "data/PohledOps.h"

#include <gtest/gtest.h>

namespace {

// Left at their defaults, the last two arguments describe a column that takes no part in sorting:
// direction 0, place -1.
TSloupec Col(const char *field, bool visible, int width, int index, int sortDir = 0, int sortIndex = -1)
{
    return {QString::fromLatin1(field), visible, true, false, width, index, false, false, sortDir, sortIndex};
}

TFormPohled View(QList<TSloupec> columns, const QString &filter = {})
{
    TDataPohled part;
    part.Sloupce = std::move(columns);
    part.FilterText = filter;
    return TFormPohled{QStringLiteral("fmX"), {}, {}, 1, 0, {part}};
}

QStringList Fields(const QList<TSloupec> &columns)
{
    QStringList names;
    for (const TSloupec &s : columns)
        names << s.Field;
    return names;
}

// The base shows A and hides B. Width and place of a hidden column do not count, so B with 99 and
// 9 is still the same, while A at 51 instead of 50 is not. The comparison is one-sided: an extra
// column in the second view is ignored, a missing one is a difference, so the order of arguments
// matters.
TEST(PohledOps, SameAs)
{
    const TFormPohled base = View({Col("A", true, 50, 0, 1, 0), Col("B", false, 80, 5)}, QStringLiteral("f"));
    struct Row
    {
        const char *name;
        TFormPohled other;
        bool same;
    } rows[] = {
        {"Equal", base, true},
        {"HiddenColumnWidthAndPlaceIgnored", View({Col("A", true, 50, 0, 1, 0), Col("B", false, 99, 9)}, "f"), true},
        {"ExtraColumnInSecondIgnored",
         View({Col("A", true, 50, 0, 1, 0), Col("B", false, 80, 5), Col("C", true, 1, 1)}, "f"), true},
        {"ShownWidthDiffers", View({Col("A", true, 51, 0, 1, 0), Col("B", false, 80, 5)}, "f"), false},
        {"SortPlaceDiffers", View({Col("A", true, 50, 0, 1, 1), Col("B", false, 80, 5)}, "f"), false},
        {"ColumnMissing", View({Col("A", true, 50, 0, 1, 0)}, "f"), false},
        {"FilterDiffers", View({Col("A", true, 50, 0, 1, 0), Col("B", false, 80, 5)}, "g"), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SamePohled(base, row.other), row.same);
    }
    TFormPohled twoParts = base;
    twoParts.Parts.append(TDataPohled{});
    EXPECT_FALSE(SamePohled(base, twoParts));
}

// Grid order puts hidden columns first, then the shown ones by index: C 0, D 1, B 2. Sort order
// keeps the sorted columns alone, by sort place: C 0, B 1. Display order works in place, shown
// columns first and hidden ones by label; Zeta is labelled "Adresa" and so comes before Alfa.
TEST(PohledOps, Orders)
{
    QList<TSloupec> columns = {Col("Zeta", false, 1, INT_MAX), Col("B", true, 1, 2, 2, 1), Col("Alfa", false, 1, 7),
                               Col("C", true, 1, 0, 1, 0), Col("D", true, 1, 1)};
    EXPECT_EQ(Fields(GridOrderColumns(columns)), (QStringList{"Alfa", "Zeta", "C", "D", "B"}));
    EXPECT_EQ(Fields(SortOrderColumns(columns)), (QStringList{"C", "B"}));
    SortForDisplay(columns, [](const QString &f) { return f == u"Zeta" ? QStringLiteral("Adresa") : f; });
    EXPECT_EQ(Fields(columns), (QStringList{"C", "D", "B", "Zeta", "Alfa"}));
}

} // namespace
