#include "lib/search/QGHledani.h"

#include "FakeSearchDataSet.h"
#include "lib/search/FFilter.h"

#include <gtest/gtest.h>

namespace {

class HledaniTest : public ::testing::Test
{
protected:
    // A command of several conditions, as the search dialog's grid gives them.
    THledani Search(const std::vector<std::pair<const char *, const char *>> &conditions, TSearchDataSource *source)
    {
        TFFilter filter(&dataSet);
        for (const auto &[field, value] : conditions)
            filter.Add(TFFilterNode(QString::fromUtf8(field), opEqual, QString::fromUtf8(value), false, cnAnd));
        filter.SetOptions(false, false, false);
        THledani search(source);
        search.AssignFilter(filter);
        return search;
    }

    FakeSearchDataSet dataSet;
    FakeSearchDataSource source{QStringLiteral("dsFirmy"), &dataSet};
    FakeSearchDataSource bare{QStringLiteral("dsBare")};
};

TEST_F(HledaniTest, ConditionAndDisplayTexts)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<const char *, const char *>> conditions;
        bool withDataSet, caseSensitive, wholeValues;
        const char *expected;
    };
    const Case cases[] = {
        {"one quoted", {{"Firma", "ABC"}}, true, false, false, "Firma='ABC'; "},
        {"number field", {{"Rok", "2004"}}, true, true, true, "Rok=2004; (U,W)"},
        {"two", {{"Firma", "ABC"}, {"Rok", "2004"}}, true, false, true, "(Firma='ABC')and(Rok=2004); (W)"},
        {"unknown field unquoted", {{"Neni", "1"}}, true, true, false, "Neni=1; (U)"},
        {"blank in the name", {{"Cislo dokladu", "5"}}, true, false, false, "[Cislo dokladu]=5; "},
        {"no dataset: always quoted",
         {{"Rok", "2004"}, {"Mesic", "7"}},
         false,
         false,
         false,
         "(Rok='2004')and(Mesic='7'); "},
        {"empty", {}, true, true, true, "<prázdný příkaz hledání>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        THledani search = Search(c.conditions, c.withDataSet ? &source : &bare);
        search.SetOptions(c.caseSensitive, c.wholeValues);
        EXPECT_EQ(search.DisplayText(), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST_F(HledaniTest, ExecutePassesOneValueItselfAndSeveralAsAList)
{
    THledani search(&source);
    search.SetSingle(QStringLiteral("Firma"), QStringLiteral("ABC"));
    EXPECT_TRUE(search.Execute());
    EXPECT_EQ(dataSet.lastKeyFields, QStringLiteral("Firma"));
    EXPECT_EQ(dataSet.lastKeyValues.typeId(), QMetaType::QString);
    EXPECT_EQ(dataSet.lastKeyValues.toString(), QStringLiteral("ABC"));
    EXPECT_TRUE(dataSet.lastCaseInsensitive);
    EXPECT_TRUE(dataSet.lastPartialKey);

    THledani two = Search({{"Firma", "ABC"}, {"Rok", "2004"}}, &source);
    two.SetOptions(true, true);
    dataSet.locateAnswer = false;
    EXPECT_FALSE(two.Execute());
    EXPECT_EQ(dataSet.lastKeyFields, QStringLiteral("Firma;Rok"));
    EXPECT_EQ(dataSet.lastKeyValues, QVariant(QVariantList{QStringLiteral("ABC"), QStringLiteral("2004")}));
    EXPECT_FALSE(dataSet.lastCaseInsensitive);
    EXPECT_FALSE(dataSet.lastPartialKey);
}

TEST_F(HledaniTest, ExecuteFindsNothingWhenItCannotRun)
{
    THledani empty(&source);
    EXPECT_FALSE(empty.Execute());
    EXPECT_EQ(dataSet.locateCalls, 0);

    THledani failing(&source);
    failing.SetSingle(QStringLiteral("Neni"), QStringLiteral("1"));
    dataSet.locateThrows = true;
    EXPECT_FALSE(failing.Execute());
    EXPECT_EQ(dataSet.locateCalls, 1);

    THledani withoutDataSet(&bare);
    withoutDataSet.SetSingle(QStringLiteral("Firma"), QStringLiteral("ABC"));
    EXPECT_FALSE(withoutDataSet.Execute());
}

TEST_F(HledaniTest, ToFilterJoinsTheConditionsByAnd)
{
    EXPECT_EQ(THledani(&bare).ToFilter(), nullptr);

    dataSet.caseInsensitive = false;
    dataSet.noPartialCompare = true;
    THledani search = Search({{"Firma", "O'Brien"}, {"Rok", "2004"}}, &source);
    const auto filter = search.ToFilter();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->GetHistoryString(), QStringLiteral("(Firma='O'Brien')and(Rok=2004)"));
    EXPECT_EQ(filter->FilterText(), QStringLiteral("([Firma]='O''Brien')and([Rok]='2004')"));
    EXPECT_EQ(filter->Node(0).Connective, cnAnd);
    EXPECT_EQ(filter->Node(1).Connective, cnEnd);
    EXPECT_TRUE(filter->CaseSensitive());
    EXPECT_TRUE(filter->WholeValues());
}

TEST_F(HledaniTest, AssignFilterKeepsFieldsValuesAndOptions)
{
    TFFilter filter(&dataSet);
    filter.Add(TFFilterNode(QStringLiteral("Rok"), opGreater, QStringLiteral("2004"), false, cnOr));
    filter.Add(TFFilterNode(QStringLiteral("Firma"), opNotEqual, QStringLiteral("ABC"), true, cnEndNot));
    filter.SetOptions(true, false, true);
    THledani search(&source);
    search.SetSingle(QStringLiteral("Mesic"), QStringLiteral("1"));
    search.AssignFilter(filter);
    EXPECT_EQ(search.GetHistoryString(), QStringLiteral("(Rok=2004)and(Firma='ABC')"));
    EXPECT_TRUE(search.CaseSensitive());
    EXPECT_FALSE(search.WholeValues());
}

TEST_F(HledaniTest, EditingAndComparing)
{
    THledani a = Search({{"Firma", "ABC"}, {"Rok", "2004"}, {"Firma", "X"}}, &source);
    a.SetValue(QStringLiteral("Firma"), QStringLiteral("DEF"));
    a.SetValue(QStringLiteral("firma"), QStringLiteral("nic"));
    EXPECT_EQ(a.GetHistoryString(), QStringLiteral("(Firma='DEF')and(Rok=2004)and(Firma='X')"));

    THledani b(&bare);
    b.AssignSearch(a);
    EXPECT_TRUE(b.SameAs(a));
    b.SetOptions(false, true);
    EXPECT_FALSE(b.SameAs(a));
    b.SetOptions(false, false);
    b.SetValue(QStringLiteral("Rok"), QStringLiteral("2005"));
    EXPECT_FALSE(b.SameAs(a));

    THledani c(&source);
    EXPECT_TRUE(c.IsEmpty());
    c.SetSingle(QString(), QStringLiteral("x"));
    EXPECT_TRUE(c.IsEmpty());
    c.SetOptions(true, true);
    c.SetSingle(QStringLiteral("Firma"), QStringLiteral("x"));
    EXPECT_FALSE(c.IsEmpty());
    EXPECT_FALSE(c.CaseSensitive());
    EXPECT_FALSE(c.WholeValues());
}

} // namespace
