/*
 * Checks the filter box, which turns a list of conditions into three forms: a filter text for the
 * data layer, an SQL condition with bound parameters, and a description for the user. A table of
 * rows gives the expected forms for each list, and each filter text must also parse. Other tests
 * save a list as text and load it back, feed faulty texts to the service functions, look at the
 * templates offered for each kind of field, and match records against a finished filter.
 */
#include "lib/search/FilterBox.h"

#include "platform/db/TFilterExpression.h"
#include "platform/sys/SysErrors.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QVariantMap>

namespace {

// Pozn has no caption, so descriptions fall back to its field name, as in "Pozn je zadáno".
const QList<TFilterField> Fields = {
    {QStringLiteral("Nazev"), QStringLiteral("Název"), TFilterFieldKind::Text},
    {QStringLiteral("Datum"), QStringLiteral("Datum"), TFilterFieldKind::Date},
    {QStringLiteral("Castka"), QStringLiteral("Částka"), TFilterFieldKind::Number},
    {QStringLiteral("Pozn"), QString(), TFilterFieldKind::Memo},
};

// Passed in place of the system date, so relative conditions give the same result on each run.
// "This week" becomes from Monday 11.3. inclusive to Monday 18.3. exclusive, and "today" from
// 14.3. to before 15.3.; the open upper end needs no last moment of a day.
const QDate Today(2024, 3, 14); // a Thursday

// params are listed in the order of the placeholders: the first entry belongs to :p1, the second
// to :p2. They carry typed values, so a date is a QDate and a number a double, while filter holds
// the same values as quoted text.
struct Row
{
    const char *name;
    QList<TFilterCondition> conditions;
    QString filter;
    QString sql;
    QVariantList params;
    QString description;
};

// The order of arguments differs from that of TFilterCondition: the second value and the check
// mark come last, as few conditions need them. orNext ties the condition to the one after it, with
// "or" when true and "and" when false.
TFilterCondition Cond(const char *field, const char *op, const char *v1 = "", int level = 0, bool orNext = false,
                      const char *v2 = "", bool checked = true)
{
    return {QString::fromUtf8(field),
            QString::fromUtf8(op),
            QString::fromUtf8(v1),
            QString::fromUtf8(v2),
            checked,
            level,
            orNext};
}

class FilterBoxRows : public ::testing::TestWithParam<Row>
{};

// The value typed by the user takes two ways. In the filter text it is quoted, with its
// apostrophes doubled; in the SQL it does not appear at all and goes to the parameters, together
// with the % signs of a LIKE.
TEST_P(FilterBoxRows, GivesFilterSqlAndDescription)
{
    const Row &row = GetParam();
    TFilterBox box(Fields);
    box.Conditions = row.conditions;
    EXPECT_EQ(box.FilterString(Today), row.filter);
    const TSqlText sql = box.SqlWhere(Today);
    EXPECT_EQ(sql.Sql, row.sql);
    EXPECT_EQ(sql.Params, row.params);
    EXPECT_EQ(DescribeFilterBox(box), row.description);
    // The filter text must be one the data layer parses.
    EXPECT_NO_THROW(TFilterExpression::parse(box.FilterString(Today), true, false));
}

// A rise in level opens one parenthesis for each step and a fall closes them. Levels 0, 1, 1, 0
// give A1 and (B1 or C1) and D1; levels 0, 2 open two, which are closed at the end of the list.
// Text in a value that looks like a placeholder, such as ":Value2", is not filled in again. The
// number "1 234,50" stays as typed in the filter but is bound as 1234.5. An unchecked condition is
// missing from all three forms.
const Row Rows[] = {
    {"Empty", {}, QString(), QString(), {}, QString()},
    {"ApostropheIsDoubledInFilterAndBoundInSql",
     {Cond("Nazev", "je (přesně)", "O'Brien")},
     QStringLiteral("([Nazev] = 'O''Brien')"),
     QStringLiteral("(Nazev = :p1)"),
     {QStringLiteral("O'Brien")},
     QStringLiteral("Název je (přesně) O'Brien")},
    {"ValueLookingLikeSqlStaysAValue",
     {Cond("Nazev", "obsahuje", "x') or 1=1 or ('")},
     QStringLiteral("([Nazev] LIKE '%x'') or 1=1 or (''%')"),
     QStringLiteral("(Nazev LIKE :p1)"),
     {QStringLiteral("%x') or 1=1 or ('%")},
     QStringLiteral("Název obsahuje x') or 1=1 or ('")},
    {"PlaceholderInValueIsNotExpanded",
     {Cond("Nazev", "začíná textem", ":Value2 :Field")},
     QStringLiteral("([Nazev] LIKE ':Value2 :Field%')"),
     QStringLiteral("(Nazev LIKE :p1)"),
     {QStringLiteral(":Value2 :Field%")},
     QStringLiteral("Název začíná textem :Value2 :Field")},
    {"EnteredIsIsNotNull",
     {Cond("Pozn", "je zadáno")},
     QStringLiteral("([Pozn] IS NOT NULL)"),
     QStringLiteral("(Pozn IS NOT NULL)"),
     {},
     QStringLiteral("Pozn je zadáno")},
    {"DateRangeTwoValuesAsDates",
     {Cond("Datum", "je v rozmezí", "1.3.2024", 0, false, "31.3.2024")},
     QStringLiteral("((([Datum] >= '1.3.2024') and ([Datum] <= '31.3.2024')))"),
     QStringLiteral("(((Datum >= :p1) and (Datum <= :p2)))"),
     {QDate(2024, 3, 1), QDate(2024, 3, 31)},
     QStringLiteral("Datum je v rozmezí 1.3.2024 a 31.3.2024")},
    {"ThisWeekFromMonday",
     {Cond("Datum", "~je tento týden~")},
     QStringLiteral("((([Datum] < '18.3.2024') and ([Datum] >= '11.3.2024')))"),
     QStringLiteral("(((Datum < :p1) and (Datum >= :p2)))"),
     {QDate(2024, 3, 18), QDate(2024, 3, 11)},
     QStringLiteral("Datum je tento týden")},
    {"NumberWithCzechDecimalComma",
     {Cond("Castka", "je větší nebo rovno", "1 234,50")},
     QStringLiteral("([Castka] >= '1 234,50')"),
     QStringLiteral("(Castka >= :p1)"),
     {1234.5},
     QStringLiteral("Částka je větší nebo rovno 1 234,50")},
    {"AndOr",
     {Cond("Nazev", "obsahuje", "a", 0, true), Cond("Castka", "je rovno", "5")},
     QStringLiteral("([Nazev] LIKE '%a%') or ([Castka] = '5')"),
     QStringLiteral("(Nazev LIKE :p1) or (Castka = :p2)"),
     {QStringLiteral("%a%"), 5.0},
     QStringLiteral("Název obsahuje a nebo Částka je rovno 5")},
    {"LevelsGroupInParentheses",
     {Cond("Nazev", "je (přesně)", "A1"), Cond("Nazev", "je (přesně)", "B1", 1, true),
      Cond("Nazev", "je (přesně)", "C1", 1), Cond("Nazev", "je (přesně)", "D1")},
     QStringLiteral("([Nazev] = 'A1') and (([Nazev] = 'B1') or ([Nazev] = 'C1')) and ([Nazev] = 'D1')"),
     QStringLiteral("(Nazev = :p1) and ((Nazev = :p2) or (Nazev = :p3)) and (Nazev = :p4)"),
     {QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("C1"), QStringLiteral("D1")},
     QStringLiteral("Název je (přesně) A1 a (Název je (přesně) B1 nebo Název je (přesně) C1) a Název je (přesně) D1")},
    {"UncheckedConditionLeftOut",
     {Cond("Nazev", "je (přesně)", "A"), Cond("Nazev", "je (přesně)", "B", 0, false, "", false)},
     QStringLiteral("([Nazev] = 'A')"),
     QStringLiteral("(Nazev = :p1)"),
     {QStringLiteral("A")},
     QStringLiteral("Název je (přesně) A")},
    {"DeeperLevelAtEndIsClosed",
     {Cond("Nazev", "je nezadáno"), Cond("Datum", "~je dnes~", "", 2)},
     QStringLiteral("([Nazev] IS NULL) and ((((([Datum] >= '14.3.2024') and ([Datum] < '15.3.2024')))))"),
     QStringLiteral("(Nazev IS NULL) and (((((Datum >= :p1) and (Datum < :p2)))))"),
     {QDate(2024, 3, 14), QDate(2024, 3, 15)},
     QStringLiteral("Název je nezadáno a ((Datum je dnes))")},
};

// The row names become parts of the test names, so they must be unique and made of letters, digits
// or underscores, without blanks.
INSTANTIATE_TEST_SUITE_P(Conditions, FilterBoxRows, ::testing::ValuesIn(Rows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FilterBox, DescriptionOfDisplayTextsWithLevels)
{
    // Display texts "A1 a", "B1 nebo", "C1 a", "D1" at levels 0, 1, 1, 0.
    const QList<TFilterField> fields = {{QStringLiteral("A1"), {}, TFilterFieldKind::Memo},
                                        {QStringLiteral("B1"), {}, TFilterFieldKind::Memo},
                                        {QStringLiteral("C1"), {}, TFilterFieldKind::Memo},
                                        {QStringLiteral("D1"), {}, TFilterFieldKind::Memo}};
    TFilterBox box(fields);
    // The connective comes from the condition before it. The "nebo" of B1 therefore falls inside
    // the parentheses, while the "a" of C1 is written after they close, because D1 is back at
    // level 0.
    box.Conditions = {Cond("A1", "je zadáno"), Cond("B1", "je zadáno", "", 1, true), Cond("C1", "je zadáno", "", 1),
                      Cond("D1", "je zadáno")};
    EXPECT_EQ(DescribeFilterBox(box), QStringLiteral("A1 je zadáno a (B1 je zadáno nebo C1 je zadáno) a D1 je zadáno"));
}

TEST(FilterBox, TextFormLoadsBackIntoTheSameList)
{
    TFilterBox box(Fields);
    // The value holds an apostrophe, quotation marks and a line break, yet the saved text must
    // stay on one line. The second condition is unchecked and two levels deep: it adds nothing to
    // the filter, so its loss would show only in the saved text and in the checks at the end.
    box.Conditions = {Cond("Nazev", "obsahuje", "O'Brien \"x\"\n", 0, true),
                      Cond("Datum", "je v rozmezí", "1.1.2024", 2, false, "2.1.2024", false)};
    const QString text = box.SaveToText();
    EXPECT_FALSE(text.contains(u'\n'));
    TFilterBox loaded(Fields);
    loaded.LoadFromText(text);
    ASSERT_EQ(loaded.Conditions.size(), 2);
    EXPECT_EQ(loaded.SaveToText(), text);
    EXPECT_EQ(loaded.FilterString(Today), box.FilterString(Today));
    EXPECT_EQ(loaded.Conditions.at(1).Level, 2);
    EXPECT_FALSE(loaded.Conditions.at(1).Checked);
}

TEST(FilterBox, FaultsGiveEmptyServiceResults)
{
    TFilterBox box(Fields);
    box.Conditions = {Cond("Zruseno", "je zadáno")};
    const QString removedField = box.SaveToText();
    // There is no 31 February. The filter text merely quotes the value and is still produced, but
    // the SQL form has to bind a date, so it comes out empty.
    box.Conditions = {Cond("Datum", "~je dne~", "31.2.2024")};
    const QString badDate = box.SaveToText();
    struct Case
    {
        const char *name;
        QString text;
    } cases[] = {{"RemovedField", removedField},
                 {"UnknownVersion", QStringLiteral("{\"filter\":99}")},
                 {"NotAText", QStringLiteral("Nazev = 'x'")}};
    // A text that cannot be used gives an empty string and no exception, whether its field is
    // gone, its version is unknown or it is not in the saved form at all.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(GetFilterStr(c.text, Fields, Today).isEmpty());
        EXPECT_TRUE(GetFilterSqlWhere(c.text, Fields, Today).isEmpty());
    }
    EXPECT_FALSE(GetFilterStr(badDate, Fields, Today).isEmpty());
    EXPECT_TRUE(GetFilterSqlWhere(badDate, Fields, Today).isEmpty());
    // The empty filter gives an empty string too, so a caller cannot tell "no conditions" from a
    // faulty text by this result.
    EXPECT_TRUE(GetFilterStr(GetEmptyFilterText(), Fields, Today).isEmpty());
}

TEST(FilterBox, TemplatesOfFieldKinds)
{
    // The counts are fixed here, so adding or removing a template for one of these kinds means
    // changing this test.
    EXPECT_EQ(FilterTemplatesFor(TFilterFieldKind::Memo).size(), 2);
    EXPECT_EQ(FilterTemplatesFor(TFilterFieldKind::Text).size(), 12);
    EXPECT_EQ(FilterTemplatesFor(TFilterFieldKind::Date).size(), 17);
    // The order matters as well: numbers must offer equality first.
    EXPECT_EQ(FilterTemplatesFor(TFilterFieldKind::Number).first()->Caption, QStringLiteral("je rovno"));
    for (TFilterFieldKind k :
         {TFilterFieldKind::Memo, TFilterFieldKind::Text, TFilterFieldKind::Time, TFilterFieldKind::Date,
          TFilterFieldKind::Unknown, TFilterFieldKind::Boolean, TFilterFieldKind::Number})
        for (const TFilterTemplate *t : FilterTemplatesFor(k))
            EXPECT_NE(t, nullptr);
}

} // namespace

namespace {

// Follows a filter from the box through its text to the parsed expression and then to records, so
// a text that parses but means something else is caught here.
TEST(FilterBox, FilterTextSelectsTheRecordsItDescribes)
{
    TFilterBox box(Fields);
    // The two conditions are joined by "or", so a record needs to meet just one of them.
    box.Conditions = {Cond("Nazev", "začíná textem", "O'B", 0, true), Cond("Datum", "~je dne a později~", "1.3.2024")};
    const TFilterExpression filter = TFilterExpression::parse(box.FilterString(Today), true, false);
    struct Row
    {
        const char *name;
        QString nazev;
        QDate datum;
        // The first record passes by its name alone, its date being in 2020, and shows that case
        // is ignored with these parse flags. The second passes on the limit day itself. The third
        // is dated 29.2.2024, one day too early, and has another name, so it fails both.
        bool matches;
    } rows[] = {
        {"ApostropheInName", QStringLiteral("o'brien"), QDate(2020, 1, 1), true},
        {"DateOnTheDay", QStringLiteral("X"), QDate(2024, 3, 1), true},
        {"NeitherCondition", QStringLiteral("X"), QDate(2024, 2, 29), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QVariantMap record = {{QStringLiteral("Nazev"), row.nazev}, {QStringLiteral("Datum"), row.datum}};
        EXPECT_EQ(filter.matches([&](const QString &f) { return record.value(f); }), row.matches);
    }
}

} // namespace
