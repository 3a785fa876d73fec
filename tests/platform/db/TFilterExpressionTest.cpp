/*
 * Runs TFilterExpression over four records held in memory. A text is parsed once, each record is
 * offered to the result through a callback that looks up fields by name, and the ids that pass are
 * compared with an expected list. Errors come in two stages, and the tests keep them apart:
 * malformed or too deeply nested text throws from parse(), while an unknown field or a value that
 * does not suit its field throws only once a record is evaluated. The expected lists all rest on
 * the values in records(), so changing one value there can shift many cases.
 */
#include "platform/db/TFilterExpression.h"
#include "platform/db/DbErrors.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>

#include <gtest/gtest.h>

namespace {

using Record = QHash<QString, QVariant>; // keys lower-case, as field names compare without case

// Builds the records anew on each call. Their order matters, because matching() returns ids in
// this order and the expected lists are compared element by element.
QList<Record> records()
{
    const QVariant null;
    // The keys must stay lower-case: valueOf() lowers the name it is asked for, so a key with a
    // capital would never be found.
    auto row = [](int id, QVariant firma, QVariant nazev, QVariant castka, QVariant pocet, QVariant datum, QVariant cas,
                  QVariant zmena, QVariant zauctovano, QVariant poznamka, QVariant puvodni) {
        return Record{{QStringLiteral("id"), id},
                      {QStringLiteral("firma"), firma},
                      {QStringLiteral("nazev firmy"), nazev},
                      {QStringLiteral("castka"), castka},
                      {QStringLiteral("pocet"), pocet},
                      {QStringLiteral("datum"), datum},
                      {QStringLiteral("cas"), cas},
                      {QStringLiteral("zmena"), zmena},
                      {QStringLiteral("zauctovano"), zauctovano},
                      {QStringLiteral("poznamka"), poznamka},
                      {QStringLiteral("puvodni"), puvodni}};
    };
    // The odd values are deliberate edge cases. Record 2 has 0.1 + 0.2, which as a double is not
    // equal to 0.3; record 3 has both an untyped null and a null typed as double; record 4 sets
    // 0.0 beside 1e-16, which differ however small the gap.
    return {
        row(1, QStringLiteral("ABC"), QStringLiteral("Čedok a.s."), 1234.56, 3, QDate(2004, 3, 5), QTime(14, 7, 9),
            QDateTime(QDate(2004, 3, 5), QTime(14, 7, 9)), true, QString(), 1234.5600000000001),
        row(2, QStringLiteral("abd"), QStringLiteral("Chata s.r.o."), 0.1 + 0.2, qlonglong(12), QDate(2004, 3, 6), null,
            null, false, QStringLiteral("O'Brien"), 0.3),
        row(3, QStringLiteral("Hotel"), QStringLiteral("Hrad"), -5.0, null, null, QTime(8, 0),
            QDateTime(QDate(2004, 12, 31), QTime(23, 59, 59)), false, null, QVariant(QMetaType::fromType<double>())),
        row(4, null, QStringLiteral("Cihelna"), 0.0, 15, QDate(2004, 2, 29), null, null, true, QStringLiteral("x"), 1e-16),
    };
}

// Gives the expression a field's value, ignoring case in the name. A missing field throws, whereas
// a field that is present but blank returns its null, so the two stay distinguishable.
QVariant valueOf(const Record &r, const QString &name)
{
    const auto it = r.constFind(name.toLower());
    // QHash::value() would return an invalid QVariant here, and a misspelt field would pass for a
    // blank one.
    if (it == r.constEnd())
        throw EDatabaseError(QStringLiteral("Údaj %1 nenalezen.").arg(name));
    return *it;
}

// Returns the ids of the records the expression accepts, in record order. Exceptions from the
// lookup or the evaluation are let through, which the test of unsuitable values relies on.
QList<int> matching(const TFilterExpression &e)
{
    QList<int> ids;
    for (const Record &r : records())
        if (e.matches([&r](const QString &name) { return valueOf(r, name); }))
            ids << r.value(QStringLiteral("id")).toInt();
    return ids;
}

// One row of the table below: the filter text, the two switches handed to parse() in this order,
// and the ids that must pass.
struct FilterMatchCase
{
    // UTF-8, since some texts hold Czech letters; the test decodes it with fromUtf8.
    const char *text;
    bool caseInsensitive;
    bool noPartialCompare;
    QList<int> expected;
};

class FilterMatches : public testing::TestWithParam<FilterMatchCase>
{};

TEST_P(FilterMatches, SelectsTheExpectedRecords)
{
    const FilterMatchCase &c = GetParam();
    const TFilterExpression e =
        TFilterExpression::parse(QString::fromUtf8(c.text), c.caseInsensitive, c.noPartialCompare);
    EXPECT_EQ(matching(e), c.expected) << c.text;
}

// Blank fields explain many of the lists. Record 3 has no Pocet, so Pocet>3 leaves it out but
// Pocet<>12 takes it in, and "not (Pocet>3)" is true for it: a comparison with a blank gives plain
// false, which NOT turns round, unlike the unknown of SQL. NOT binds tighter than AND: "NOT
// Firma='ABC' AND Pocet=15" gives only 4, while negating the whole conjunction would give all
// four. An asterisk at the end of a text matches any continuation unless noPartialCompare is set.
const FilterMatchCase filterCases[] = {
    {"", false, false, {1, 2, 3, 4}},
    {"   ", false, false, {1, 2, 3, 4}},
    // texts, case and partial compare
    {"Firma='ABC'", false, false, {1}},
    {"Firma='abc'", false, false, {}},
    {"firma='abc'", true, false, {1}},
    {"Firma='ab*'", true, false, {1, 2}},
    {"Firma='ab*'", false, false, {2}},
    {"Firma='ab*'", true, true, {}},
    {"Firma<>'ab*'", true, false, {3, 4}},
    {"'ABC' = Firma", false, false, {1}},
    {"Poznamka='O''Brien'", false, false, {2}},
    // blank text is null
    {"Firma IS NULL", false, false, {4}},
    {"Poznamka IS NULL", false, false, {1, 3}},
    {"Poznamka = ''", false, false, {1, 3}},
    {"Poznamka IS NOT NULL", false, false, {2, 4}},
    {"Poznamka <> NULL", false, false, {2, 4}},
    {"(Poznamka = '' or Poznamka IS NULL)", false, false, {1, 3}},
    // Czech order: "ch" after "h", "č" after "c"
    {"[Nazev firmy] > 'Hrad'", false, false, {2}},
    {"[Nazev firmy] < 'D'", false, false, {1, 4}},
    {"[Nazev firmy] >= 'čedok A.S.'", true, false, {1, 2, 3}},
    // LIKE
    {"[Nazev firmy] LIKE 'C%'", false, false, {2, 4}},
    {"[Nazev firmy] like '%s.r.o.'", false, false, {2}},
    {"NOT ([Nazev firmy] LIKE '%s.%')", false, false, {3, 4}},
    {"[Nazev firmy] NOT LIKE '%s.%'", false, false, {3, 4}},
    {"Firma LIKE 'a_c'", true, false, {1}},
    {"Firma LIKE 'a_c'", false, false, {}},
    // numbers
    {"Castka=1234.56", false, false, {1}},
    {"Castka=0.3", false, false, {2}},
    {"Castka<0", false, false, {3}},
    {"Castka>=-5", false, false, {1, 2, 3, 4}},
    {"Castka = '1234.56'", false, false, {1}},
    {"Pocet>3", false, false, {2, 4}},
    {"Pocet<>12", false, false, {1, 3, 4}},
    {"3 < Pocet", false, false, {2, 4}},
    {"Pocet > Castka", false, false, {2, 4}},
    // two number fields: to 15 significant digits, a blank one orders against nothing
    {"Castka = Puvodni", false, false, {1, 2}},
    {"Castka <> Puvodni", false, false, {3, 4}},
    {"Castka < Puvodni", false, false, {4}},
    {"Puvodni >= Castka", false, false, {1, 2, 4}},
    {"Pocet <> Castka", false, false, {1, 2, 3, 4}},
    // dates and times as the filter builders write them
    {"Datum='05.03.2004'", false, false, {1}},
    {"(Datum>='5.3.2004')and(Datum<='06.03.2004')", false, false, {1, 2}},
    {"Datum='03/05/2004'", false, false, {1}},
    {"Datum<'2004-03-01'", false, false, {4}},
    {"Zmena>='05.03.2004 14:07:09'", false, false, {1, 3}},
    {"Zmena<'03/05/2004 02:07:10 PM'", false, false, {1}},
    {"Cas='14:07:09'", false, false, {1}},
    {"Cas<'12:00'", false, false, {3}},
    // Booleans
    {"Zauctovano=TRUE", false, false, {1, 4}},
    {"zauctovano = true", false, false, {1, 4}},
    {"Zauctovano='FALSE'", false, false, {2, 3}},
    // and / or / not precedence
    {"Firma='ABC' or Pocet=12 and Zauctovano=TRUE", false, false, {1}},
    {"(Firma='ABC' or Pocet=12) and Zauctovano=FALSE", false, false, {2}},
    {"not (Firma='ABC')", false, false, {2, 3, 4}},
    {"NOT Firma='ABC' AND Pocet=15", false, false, {4}},
    {"((Firma='abd')and(Pocet=12))or((Firma IS NULL)and(Pocet=15))", false, false, {2, 4}},
    {"(Firma='ABC')and(Poznamka IS NULL)or not (Pocet>3)", false, false, {1, 3}},
    {"not ((Pocet>= 3)and(Castka<100))", false, false, {1, 3}},
};

// Makes a separate test of each row, so one wrong row does not hide the results of the others.
INSTANTIATE_TEST_SUITE_P(Texts, FilterMatches, testing::ValuesIn(filterCases));

// Only parse() is called, so these faults must be found from the text alone, before any record is
// seen.
TEST(FilterExpression, BadTextsAreRefusedWithAMessage)
{
    const char *bad[] = {
        "Firma='ABC",
        "[Nazev firmy='x'",
        "Firma=",
        "(Firma='ABC'",
        "Firma='ABC')",
        "Firma 'ABC'",
        "Firma IS 'x'",
        "Firma LIKE Pocet",
        "'a'='b'",
        "Firma='A' and",
        "Firma = 1.2.3",
        "Firma # 'x'",
        "[]='x'",
        "Firma='A' Pocet=1",
        "Firma='A' or or Pocet=1",
        "Firma",
        "NOT",
        "Pocet = -",
    };
    for (const char *text : bad) {
        try {
            TFilterExpression::parse(QString::fromUtf8(text), false, false);
            // ADD_FAILURE does not leave the function, so the remaining texts are still tried
            // after one is wrongly accepted.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Chybný text filtru"))) << e.what();
        }
    }
}

TEST(FilterExpression, ValuesThatDoNotFitTheFieldFailWhenEvaluated)
{
    // Each text is well formed, and the fault shows only against the data: a day that does not
    // exist, letters for a number, a word that is no Boolean, a field valueOf() does not know, and
    // a number compared with a date.
    const char *bad[] = {"Datum='32.01.2004'", "Pocet='abc'", "Zauctovano='ANO'", "Neznamy='x'", "Datum=5"};
    for (const char *text : bad) {
        // Parsing stays outside EXPECT_THROW, so an exception thrown this early fails the test
        // instead of satisfying it.
        const TFilterExpression e = TFilterExpression::parse(QString::fromUtf8(text), false, false);
        EXPECT_THROW(matching(e), EDatabaseError) << text;
    }
}

// Joins count copies of part, with the separator only between them: "Id=9" three times with " or "
// gives "Id=9 or Id=9 or Id=9". A count of zero gives an empty text.
QString repeated(const QString &part, int count, const QString &separator = QString())
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << part;
    return parts.join(separator);
}

// Texts no person writes, from a file or a careless script: refused or evaluated, never a crash.
TEST(FilterExpression, DeepNestingIsRefusedInCzech)
{
    // The row with 101 parentheses marks the limit from above; the next test has 100 accepted, so
    // the two must change together.
    const struct
    {
        const char *name;
        QString text;
    } rows[] = {
        {"50000 parentheses",
         repeated(QStringLiteral("("), 50000) + QStringLiteral("Id=1") + repeated(QStringLiteral(")"), 50000)},
        {"50000 NOT", repeated(QStringLiteral("NOT "), 50000) + QStringLiteral("Id=1")},
        {"101 parentheses",
         repeated(QStringLiteral("("), 101) + QStringLiteral("Id=1") + repeated(QStringLiteral(")"), 101)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        try {
            TFilterExpression::parse(row.text, false, false);
            ADD_FAILURE() << "accepted";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Chybný text filtru"))) << e.what();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("příliš mnoho vnořených závorek"))) << e.what();
            // The first text is 100004 characters long, so a message that quoted it whole would
            // fail here.
            EXPECT_LT(e.Message().size(), 300) << "the message quotes only the text's beginning";
        }
    }
}

// Length is not depth: the nesting limit must not count conditions joined side by side, and
// evaluating 100000 of them must not exhaust the stack.
TEST(FilterExpression, LongChainsAndModestNestingAreEvaluated)
{
    // In the first row Id=9 is false for all four records, so the answer depends on the very last
    // condition, Id=3. The second row drops only record 1.
    const struct
    {
        const char *name;
        QString text;
        QList<int> expected;
    } rows[] = {
        {"100000 conditions joined by or",
         repeated(QStringLiteral("Id=9"), 100000, QStringLiteral(" or ")) + QStringLiteral(" or Id=3"),
         {3}},
        {"100000 conditions joined by and",
         repeated(QStringLiteral("Id>1"), 100000, QStringLiteral(" and ")),
         {2, 3, 4}},
        {"100 parentheses",
         repeated(QStringLiteral("("), 100) + QStringLiteral("Id=2") + repeated(QStringLiteral(")"), 100),
         {2}},
        {"NOT NOT", QStringLiteral("NOT NOT Id=4"), {4}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(matching(TFilterExpression::parse(row.text, false, false)), row.expected);
    }
}

// Names come in the order they first appear and in the spelling used there: the later "firma" adds
// nothing to "Firma". Both sides of a comparison count, so Pocet>Castka yields two names.
TEST(FilterExpression, ListsEachFieldOnce)
{
    const TFilterExpression e = TFilterExpression::parse(
        QStringLiteral("(Firma='x')and([Nazev firmy] LIKE 'a%')or(firma IS NULL)or(Pocet>Castka)"), false, false);
    // The parentheses round the list are needed, because the macro would otherwise split its
    // arguments at the commas inside the braces.
    EXPECT_EQ(e.fieldNames(), (QStringList{QStringLiteral("Firma"), QStringLiteral("Nazev firmy"),
                                           QStringLiteral("Pocet"), QStringLiteral("Castka")}));
}

} // namespace
