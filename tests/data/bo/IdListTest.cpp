/*
 * Checks a list that keeps its ids in ascending order unless sorting is switched off, and that
 * treats a repeated id by its Duplicates rule. Add answers the position an id got, while Find and
 * IndexOf look an id up by value.
 */
#include "data/bo/TIdList.h"

#include "platform/sys/Exception.h"

#include <gtest/gtest.h>

namespace {
struct AddCase
{
    const char *name;
    TIdList::TDuplicates duplicates;
    QList<int> positions; // each answer of Add, the position at the time
    QList<int> ids;
};

TEST(IdList, AddKeepsTheIdsSortedByTheDuplicatesRule)
{
    const AddCase cases[] = {
        {"ignore keeps one", TIdList::dupIgnore, {0, 0, 2, 0}, {3, 5, 9}},
        {"accept keeps both", TIdList::dupAccept, {0, 0, 2, 0}, {3, 3, 5, 9}},
    };
    for (const AddCase &c : cases) {
        SCOPED_TRACE(c.name);
        TIdList list;
        list.Duplicates = c.duplicates;
        QList<int> positions;
        // 5 lands at 0, 3 goes before it at 0, and 9 goes to the end at 2. The second 3 answers 0
        // under both rules, so the final ids tell whether it was stored.
        for (int id : {5, 3, 9, 3})
            positions << list.Add(id);
        EXPECT_EQ(positions, c.positions);
        EXPECT_EQ(list.Ids(), c.ids);
        EXPECT_EQ(list.IndexOf(5), c.ids.indexOf(5)); // where each id ends up
        EXPECT_EQ(list.IndexOf(3), 0);
    }
}

TEST(IdList, DuplicateWithErrorRaisesAndLeavesTheList)
{
    TIdList list;
    list.Duplicates = TIdList::dupError;
    list.Add(5);
    list.Add(3);
    try {
        list.Add(5);
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Duplicitní ID v seznamu není povoleno"));
    }
    EXPECT_EQ(list.Ids(), (QList<int>{3, 5}));
}

TEST(IdList, FindAndIndexOf)
{
    TIdList list;
    for (int id : {10, 30, 20})
        list.Add(id);
    int index = -1;
    EXPECT_TRUE(list.Find(20, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list.Find(25, index));
    // 25 belongs between 20 at position 1 and 30 at position 2.
    EXPECT_EQ(index, 2); // where it would go
    EXPECT_EQ(list.IndexOf(30), 2);
    EXPECT_EQ(list.IndexOf(25), -1);
}

TEST(IdList, UnsortedListAppendsAndSortsWhenSwitchedBack)
{
    TIdList list;
    list.SetSorted(false);
    EXPECT_EQ(list.Add(9), 0);
    EXPECT_EQ(list.Add(2), 1);
    EXPECT_EQ(list.Add(9), 2);
    EXPECT_EQ(list.IndexOf(2), 1);
    list.SetSorted(true);
    // Sorting keeps both 9s, and IndexOf then answers the first of them.
    EXPECT_EQ(list.Ids(), (QList<int>{2, 9, 9}));
    EXPECT_EQ(list.IndexOf(9), 1);
}
} // namespace
