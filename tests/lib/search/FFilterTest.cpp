/*
 * Checks how TFFilter turns a list of conditions into text and into a parsed expression. Nodes are
 * added in order, each with a connective that either ties it to the next node or ends the list.
 * GetHistoryString and DisplayText give the readable form, FilterText the form with brackets and
 * quotes, and Expression the parsed form, which the second fixture runs over a few records held in
 * memory. The case and whole-value options come from a fake dataset or from SetOptions.
 */
#include "lib/search/FFilter.h"

#include "FakeSearchDataSet.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TFilterExpression.h"
#include "platform/sys/SysErrors.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QVariantMap>

namespace {

struct ConditionCase
{
    const char *name;
    std::vector<TFFilterNode> nodes;
    const char *expected;
};

// Whether the value is quoted is stated by the caller here and is not looked up in the dataset, so
// a table of cases must give a flag that suits the field.
TFFilterNode N(const char *field, unsigned char oper, const char *value, bool quoted, unsigned char connective)
{
    return TFFilterNode(QString::fromUtf8(field), oper, QString::fromUtf8(value), quoted, connective);
}

class FFilterTest : public ::testing::Test
{
protected:
    // The filter is built on the address of the fixture's dataSet, so it must not be used after
    // the fixture is gone. Nothing checks the connectives here: a list with a wrong ending is
    // still returned.
    TFFilter Filter(const std::vector<TFFilterNode> &nodes) const
    {
        TFFilter filter(&dataSet);
        for (const TFFilterNode &node : nodes)
            filter.Add(node);
        return filter;
    }

    FakeSearchDataSet dataSet;
};

TEST_F(FFilterTest, ConditionTexts)
{
    // A single condition stands bare, while two or more get parentheses each. The ending cnEndNot
    // on the last node negates the whole list, not just that node. The blank in "Rok>= 2004"
    // belongs to the operator text, which is why "<=" and "<" have none. A field name with a blank
    // gets brackets, and an apostrophe in a value stays single, as this text is for reading and
    // not for parsing.
    const ConditionCase cases[] = {
        {"empty", {}, ""},
        {"one quoted", {N("Firma", opEqual, "ABC", true, cnEnd)}, "Firma='ABC'"},
        {"two joined by and",
         {N("Rok", opGreaterEqual, "2004", false, cnAnd), N("Mesic", opLess, "7", false, cnEnd)},
         "(Rok>= 2004)and(Mesic<7)"},
        {"negated",
         {N("Rok", opGreaterEqual, "2004", false, cnAnd), N("Mesic", opLess, "7", false, cnEndNot)},
         "not ((Rok>= 2004)and(Mesic<7))"},
        {"one negated", {N("Firma", opEqual, "ABC", true, cnEndNot)}, "not (Firma='ABC')"},
        {"or and the other operators",
         {N("Rok", opNotEqual, "2000", false, cnOr), N("Firma", opLessEqual, "M", true, cnAnd),
          N("Mesic", opGreater, "3", false, cnEnd)},
         "(Rok<>2000)or(Firma<='M')and(Mesic>3)"},
        {"blank in field name", {N("Cislo dokladu", opEqual, "5", false, cnEnd)}, "[Cislo dokladu]=5"},
        {"apostrophe kept as typed", {N("Jmeno", opEqual, "O'Brien", true, cnEnd)}, "Jmeno='O'Brien'"},
        {"empty value", {N("Jmeno", opEqual, "", true, cnEnd)}, "Jmeno=''"},
    };
    for (const ConditionCase &c : cases)
        EXPECT_EQ(Filter(c.nodes).GetHistoryString(), QString::fromUtf8(c.expected)) << c.name;
}

TEST_F(FFilterTest, OperatorAndConnectiveTexts)
{
    // The position in the array is the operator's code, so reordering the constants or the texts
    // breaks this test. The same holds for the connectives below.
    const char *opers[] = {"=", ">= ", "<=", ">", "<", "<>"};
    for (int i = 0; i < FilterOperCount; ++i)
        EXPECT_EQ(FilterOperText(i), QString::fromLatin1(opers[i])) << i;
    const char *connectives[] = {".", "&", "|", ".^", " "};
    for (int i = 0; i < FilterConnectiveCount; ++i)
        EXPECT_EQ(FilterConnectiveText(i), QString::fromLatin1(connectives[i])) << i;
    // Valid codes run from 0 to FilterOperCount - 1, so the count itself is the first one refused.
    EXPECT_THROW(FilterOperText(FilterOperCount), EAssertionFailed);
}

TEST_F(FFilterTest, EndingConnectiveBeforeTheLastNodeIsAStructureFault)
{
    for (unsigned char ending : {cnEnd, cnEndNot}) {
        const TFFilter filter = Filter({N("Rok", opEqual, "1", false, ending), N("Mesic", opEqual, "2", false, cnEnd)});
        // The exception is caught by hand because its message is checked as well as its type. The
        // fault comes up when the text is made, not when the nodes are added.
        try {
            filter.GetHistoryString();
            ADD_FAILURE() << "no assertion for connective " << int(ending);
        } catch (const EAssertionFailed &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("GetHistoryString structure violated")));
        }
    }
}

TEST_F(FFilterTest, DisplayTextCarriesTheOptionMarks)
{
    struct Case
    {
        bool caseSensitive, wholeValues;
        const char *expected;
    };
    // The mark V goes with caseSensitive and C with wholeValues. The separator "; " stays even
    // when neither option is on.
    const Case cases[] = {
        {true, true, "Firma='ABC'; (V,C)"},
        {true, false, "Firma='ABC'; (V)"},
        {false, true, "Firma='ABC'; (C)"},
        {false, false, "Firma='ABC'; "},
    };
    for (const Case &c : cases) {
        TFFilter filter = Filter({N("Firma", opEqual, "ABC", true, cnEnd)});
        filter.SetOptions(c.caseSensitive, c.wholeValues, false);
        EXPECT_EQ(filter.DisplayText(), QString::fromUtf8(c.expected));
    }
    // With no conditions the fixed text stands alone: the marks are left out although both options
    // are on.
    TFFilter empty(&dataSet);
    empty.SetOptions(true, true, true);
    EXPECT_EQ(empty.DisplayText(), QStringLiteral("<všechny záznamy>"));
}

TEST_F(FFilterTest, OptionsComeFromTheDataSet)
{
    EXPECT_THROW(TFFilter(nullptr), EAssertionFailed);

    dataSet.caseInsensitive = true;
    dataSet.noPartialCompare = true;
    dataSet.filtered = true;
    // The case option is turned round on the way, since the dataset says "insensitive" and the
    // filter "sensitive". The other two are taken over as they are.
    const TFFilter a(&dataSet);
    EXPECT_FALSE(a.CaseSensitive());
    EXPECT_TRUE(a.WholeValues());
    EXPECT_TRUE(a.Filtered());

    dataSet.caseInsensitive = false;
    dataSet.noPartialCompare = false;
    dataSet.filtered = false;
    const TFFilter b(&dataSet);
    EXPECT_TRUE(b.CaseSensitive());
    EXPECT_FALSE(b.WholeValues());
    EXPECT_FALSE(b.Filtered());
}

// The parsed form of the conditions over a few records.
class FFilterExpressionTest : public FFilterTest
{
protected:
    // "O'Briens" and "OBrien" are each one character away from "O'Brien", so a partial match or a
    // lost apostrophe would let a wrong record through. "Novák" is the only record of 2006, which
    // makes it a clear mark for the second condition of a joined filter.
    const std::vector<QVariantMap> records = {
        {{"Jmeno", "O'Brien"}, {"Rok", 2004}, {"Mesic", 3}}, {{"Jmeno", "O'Briens"}, {"Rok", 2003}, {"Mesic", 8}},
        {{"Jmeno", "OBrien"}, {"Rok", 2005}, {"Mesic", 6}},  {{"Jmeno", "x"}, {"Rok", 2004}, {"Mesic", 9}},
        {{"Jmeno", "Novák"}, {"Rok", 2006}, {"Mesic", 1}},
    };

    // The names of the records the filter lets through.
    QStringList Matching(const TFFilter &filter) const
    {
        // Parsed once for all the records. The expression asks for each value by field name
        // through the callback.
        const TFilterExpression expression = filter.Expression();
        QStringList names;
        for (const QVariantMap &record : records) {
            if (expression.matches([&](const QString &field) { return record.value(field); }))
                names << record.value(QStringLiteral("Jmeno")).toString();
        }
        return names;
    }
};

TEST_F(FFilterExpressionTest, ApostropheInAValueIsACharacter)
{
    const TFFilter filter = Filter({N("Jmeno", opEqual, "O'Brien", true, cnEnd)});
    // In the parsed form the apostrophe is doubled and the field name is bracketed even without a
    // blank, unlike in GetHistoryString.
    EXPECT_EQ(filter.FilterText(), QStringLiteral("[Jmeno]='O''Brien'"));
    EXPECT_EQ(Matching(filter), QStringList{QStringLiteral("O'Brien")});
}

TEST_F(FFilterExpressionTest, ValueCannotChangeTheExpression)
{
    // Each value must stay one string to compare with Jmeno, and no record holds such a name. The
    // third has its apostrophes doubled already, so it checks that they are doubled once more and
    // not taken for an escaped pair.
    for (const char *value : {"x') or (1=1", "x' or Jmeno<>'", "x'')or(Rok>'0"}) {
        const TFFilter filter = Filter({N("Jmeno", opEqual, value, true, cnEnd)});
        EXPECT_TRUE(Matching(filter).isEmpty()) << value;
        const TFFilter joined =
            Filter({N("Jmeno", opEqual, value, true, cnOr), N("Rok", opEqual, "2006", false, cnEnd)});
        // Only the record of 2006 passes, so the value has neither swallowed the second condition
        // nor added one of its own.
        EXPECT_EQ(Matching(joined), QStringList{QStringLiteral("Novák")}) << value;
    }
}

TEST_F(FFilterExpressionTest, UnquotedValueIsStillOneLiteral)
{
    // A number field's value is not quoted in the text shown, but reaches the parser as one literal:
    // text that is no number is refused instead of being read as more conditions.
    const TFFilter filter = Filter({N("Rok", opEqual, "0 or Rok>0", false, cnEnd)});
    EXPECT_EQ(filter.GetHistoryString(), QStringLiteral("Rok=0 or Rok>0"));
    EXPECT_THROW(Matching(filter), EDatabaseError);
}

TEST_F(FFilterExpressionTest, ConditionsKeepTheirMeaning)
{
    struct Case
    {
        const char *name;
        std::vector<TFFilterNode> nodes;
        QStringList expected;
    };
    // For "and", the record "x" has the year 2004 but the month 9, so it fails Mesic<7 and turns
    // up under "negated", which must give exactly the records that "and" leaves out. In "text
    // order" the apostrophe counts as a character that sorts before B, so "OBrien" comes after
    // "O'Briens" and passes, while "Novák" does not.
    const Case cases[] = {
        {"and",
         {N("Rok", opGreaterEqual, "2004", false, cnAnd), N("Mesic", opLess, "7", false, cnEnd)},
         {"O'Brien", "OBrien", "Novák"}},
        {"negated",
         {N("Rok", opGreaterEqual, "2004", false, cnAnd), N("Mesic", opLess, "7", false, cnEndNot)},
         {"O'Briens", "x"}},
        {"or", {N("Rok", opLess, "2004", false, cnOr), N("Jmeno", opEqual, "x", true, cnEnd)}, {"O'Briens", "x"}},
        {"not equal", {N("Rok", opNotEqual, "2004", false, cnEnd)}, {"O'Briens", "OBrien", "Novák"}},
        {"text order", {N("Jmeno", opGreater, "O'Briens", true, cnEnd)}, {"OBrien", "x"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Matching(Filter(c.nodes)), c.expected) << c.name;
}

TEST_F(FFilterExpressionTest, OptionsReachTheParser)
{
    TFFilter filter = Filter({N("Jmeno", opEqual, "o'brien", true, cnEnd)});
    // The options may change after the nodes are added, because Matching asks for a new expression
    // each time. The same filter finds nothing with case respected and one record without.
    filter.SetOptions(true, false, false);
    EXPECT_TRUE(Matching(filter).isEmpty());
    filter.SetOptions(false, false, false);
    EXPECT_EQ(Matching(filter), QStringList{QStringLiteral("O'Brien")});
}

TEST_F(FFilterExpressionTest, FieldNameWithBlankIsBracketed)
{
    const TFFilter filter = Filter({N("Cislo dokladu", opEqual, "5", false, cnEnd)});
    // The value is quoted although its node says unquoted. The brackets belong to the text alone:
    // fieldNames gives the bare name.
    EXPECT_EQ(filter.FilterText(), QStringLiteral("[Cislo dokladu]='5'"));
    EXPECT_EQ(filter.Expression().fieldNames(), QStringList{QStringLiteral("Cislo dokladu")});
}

} // namespace
