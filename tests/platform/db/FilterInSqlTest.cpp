#include "DbTestSupport.h"

#include "platform/db/DbErrors.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/KeySets.h"
#include "platform/db/StatementWatch.h"
#include "tests/support/TestServer.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TFilterExpression.h"

#include <QThread>


#include <string>

namespace {
// The same filter selected by the engine (the text alone) and record by record (a handler that accepts
// every record keeps the text from the engine): both must give the same records.
class FilterInSql : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        createPeopleWith({
            {1, "Čáp", "Brno", 0.1 + 0.2},
            {2, "cap", "", 0.3},
            {3, "CAP", "Praha", 500},
            {4, "Chrudoš", "Brno", 500.0000000000001},
            {5, "", "Ostrava", -1},
            {6, "Hana", "Praha", 499.99},
            {7, "50% sleva", "Brno", 9e13},
            {8, "Čeněk", "", 0},
            {9, "h*", "Praha", 20},
            {10, "A_B", "Brno", 1},
            {11, "AxB", "Brno", 2},
            {12, "C:\\Data", "Praha", 3},
        });
    }
    QStringList selected(const QString &filter, TFilterOptions options, bool recordByRecord)
    {
        auto t = makeTable();
        t->SetIndexName("ixJmeno");
        if (recordByRecord)
            t->SetOnFilterRecord([](TDataSet &, bool &accept) { accept = true; });
        t->SetFilterOptions(options);
        t->SetFilter(filter);
        t->SetFiltered(true);
        t->Open();
        QStringList kody = column(*t, "Kod");
        EXPECT_EQ(t->RecordCount(), kody.size());
        return kody;
    }
};

// Where the filter has an exact SQL form; Part: only some parts of its `and` have one, which narrow the
// records tested one by one; elsewhere both runs test record by record.
enum class InSql
{
    Both,
    Part,
    Neither
};

struct FilterCase
{
    const char *name;
    const char *filter;
    TFilterOptions options;
    InSql inSql;
};

// The table's columns as the cursor names them.
std::optional<TFilterExpression::SqlColumn> columnOf(const QString &name)
{
    using Kind = TFilterExpression::SqlColumn::Kind;
    const Kind kind = name == "Jmeno" || name == "Mesto"  ? Kind::Text
                      : name == "Kod" || name == "Castka" ? Kind::Number
                                                          : Kind::Other;
    return TFilterExpression::SqlColumn{name, kind};
}

// Whether the filter goes to SQL on the engine (or only a part of it: part).
bool hasSqlForm(const QString &filter, TFilterOptions options, TFilterExpression::SqlEngine engine, bool part = false)
{
    const TFilterExpression expression =
        TFilterExpression::parse(filter, options.testFlag(foCaseInsensitive), options.testFlag(foNoPartialCompare));
    QString sql;
    QVariantList params;
    return part ? expression.toSqlPart(columnOf, 1, sql, params, engine)
                : expression.toSql(columnOf, 1, sql, params, engine);
}

TFilterExpression::SqlEngine engineOf(const TDatabase &db)
{
    return db.OnServer() ? TFilterExpression::SqlEngine::Server : TFilterExpression::SqlEngine::Local;
}

bool inSqlOn(InSql inSql, TFilterExpression::SqlEngine)
{
    return inSql == InSql::Both;
}
} // namespace

TEST_F(FilterInSql, SelectsWhatTheRecordByRecordTestSelects)
{
    const FilterCase cases[] = {
        {"number equal to a sum that is not exact in binary", "Castka = 0.3", {}, InSql::Both},
        {"number unequal", "Castka <> 0.3", {}, InSql::Both},
        {"number above, near a value beyond 15 digits", "Castka > 500", {}, InSql::Both},
        {"number interval", "Castka >= 500 and Castka < 1000", {}, InSql::Both},
        {"number against a quoted literal", "Castka <= '499.99'", {}, InSql::Both},
        {"or of two number tests", "Castka < 0 or Castka > 999999999", {}, InSql::Both},
        {"not of a number test", "not (Castka = 500)", {}, InSql::Both},
        {"text blank", "Mesto = ''", {}, InSql::Both},
        {"text not blank", "Mesto <> ''", {}, InSql::Both},
        {"text IS NULL", "Mesto IS NULL", {}, InSql::Both},
        {"text IS NOT NULL and not equal", "Mesto IS NOT NULL and not (Mesto = 'Brno')", {}, InSql::Both},
        {"name blank", "Jmeno = ''", {}, InSql::Both},
        {"name above blank", "Jmeno > ''", foCaseInsensitive, InSql::Both},
        {"text equal with case", "Jmeno = 'cap'", {}, InSql::Both},
        {"text equal with case, carons", "Jmeno = 'Čáp'", {}, InSql::Both},
        {"text unequal with case", "Jmeno <> 'CAP'", {}, InSql::Both},
        {"text equal with case in an or", "Jmeno = 'Hana' or Mesto = 'Brno'", {}, InSql::Both},
        {"text prefix", "Jmeno = 'c*'", {}, InSql::Both},
        {"text not a prefix", "Jmeno <> 'C*'", {}, InSql::Both},
        {"star taken as itself", "Jmeno = 'h*'", foNoPartialCompare, InSql::Both},
        {"text equal without case", "Jmeno = 'cap'", foCaseInsensitive, InSql::Both},
        {"text equal without case, carons in capitals", "Jmeno = 'ČENĚK'", foCaseInsensitive, InSql::Both},
        {"text unequal without case keeps the blanks", "Mesto <> 'BRNO'", foCaseInsensitive, InSql::Both},
        {"prefix without case: ch", "Jmeno = 'CH*'", foCaseInsensitive, InSql::Both},
        {"prefix without case: č is not c", "Jmeno = 'č*'", foCaseInsensitive, InSql::Both},
        {"Czech order: after cap", "Jmeno > 'cap'", foCaseInsensitive, InSql::Both},
        {"Czech order: up to Čáp", "Jmeno <= 'Čáp'", foCaseInsensitive, InSql::Both},
        {"Czech order: ch after h", "Jmeno > 'h'", foCaseInsensitive, InSql::Both},
        {"Czech order: before d leaves ch out", "Jmeno < 'd'", foCaseInsensitive, InSql::Both},
        {"ordering with case", "Jmeno < 'ch'", {}, InSql::Neither},
        {"LIKE prefix", "Jmeno LIKE 'C%'", {}, InSql::Both},
        {"LIKE with one character and a percent sign", "Jmeno LIKE '50_ %'", {}, InSql::Both},
        {"NOT LIKE", "Jmeno NOT LIKE '%a%'", {}, InSql::Both},
        {"LIKE without case", "Jmeno LIKE 'c%'", foCaseInsensitive, InSql::Both},
        {"LIKE inside without case: Š is š", "Jmeno LIKE '%OŠ'", foCaseInsensitive, InSql::Both},
        {"NOT LIKE without case keeps the blanks", "Mesto NOT LIKE 'b%'", foCaseInsensitive, InSql::Both},
        {"and of or", "Kod > 3 and (Mesto = 'Brno' or Castka = 500)", {}, InSql::Both},
        {"two fields", "Castka > Kod", {}, InSql::Neither},
        {"two fields or a number test", "Castka > Kod or Castka = 0", {}, InSql::Neither},
        {"two text fields, blanks on either side", "Jmeno <> Mesto", foCaseInsensitive, InSql::Neither},
        {"two fields and a number test", "Castka > Kod and Castka < 1000", {}, InSql::Part},
        {"two fields and a text unequal that keeps the blanks", "Castka >= Kod and Mesto <> 'Brno'", {}, InSql::Part},
        {"a blank town and two fields", "Mesto IS NULL and not (Castka > Kod)", {}, InSql::Part},
        {"a Czech prefix without case and two fields", "Jmeno = 'c*' and Castka < Kod", foCaseInsensitive, InSql::Part},
        {"Czech order and two text fields", "Jmeno > 'h' and Jmeno <> Mesto", foCaseInsensitive, InSql::Part},
        {"LIKE of a caron and two fields", "Jmeno LIKE '%OŠ' and Kod <= Castka", foCaseInsensitive, InSql::Part},
        {"two parts with SQL around two fields", "Kod > 2 and Castka < Kod and Mesto <> ''", {}, InSql::Part},
        {"ordering with case and two fields", "Jmeno < 'ch' and Castka < Kod", {}, InSql::Neither},
    };
    // The order of the index, in which every selection must come.
    const QStringList order = selected(QString(), {}, false);
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString filter = QString::fromUtf8(c.filter);
        for (const auto engine : {TFilterExpression::SqlEngine::Local, TFilterExpression::SqlEngine::Server}) {
            EXPECT_EQ(hasSqlForm(filter, c.options, engine), inSqlOn(c.inSql, engine));
            if (c.inSql != InSql::Both)
                EXPECT_EQ(hasSqlForm(filter, c.options, engine, true), c.inSql == InSql::Part);
        }
        const QStringList engine = selected(filter, c.options, false);
        EXPECT_EQ(engine, selected(filter, c.options, true));
        QStringList inOrder;
        for (const QString &kod : order)
            if (engine.contains(kod))
                inOrder << kod;
        EXPECT_EQ(engine, inOrder);
    }
}

namespace {
struct PatternCase
{
    const char *name;
    const char *filter;
    TFilterOptions options;
    std::vector<int> kody; // of the records selected, in any order
};
} // namespace

// Prefixes ('*'), LIKE patterns and equality, with and without case: the same records on either engine,
// each selecting them in SQL. Case is folded by the
// Czech rules (Č is č, never c; ch is two letters here), and '%', '_' and '\' in a prefix are text.
TEST_F(FilterInSql, PatternsSelectTheSameRecordsOnEitherEngine)
{
    const std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const auto except = [&](std::initializer_list<int> left) {
        std::vector<int> rest;
        std::copy_if(all.cbegin(), all.cend(), std::back_inserter(rest),
                     [&](int kod) { return std::find(left.begin(), left.end(), kod) == left.end(); });
        return rest;
    };
    const PatternCase cases[] = {
        {"prefix without case keeps the caron", "Jmeno = 'č*'", foCaseInsensitive, {1, 8}},
        {"prefix without case: c is not č", "Jmeno = 'C*'", foCaseInsensitive, {2, 3, 4, 12}},
        {"prefix of capital letters with carons", "Jmeno = 'ČEN*'", foCaseInsensitive, {8}},
        {"prefix of the two letters ch", "Jmeno = 'cH*'", foCaseInsensitive, {4}},
        {"prefix that is the whole text", "Jmeno = 'h**'", foCaseInsensitive, {9}},
        {"star alone: every record not blank", "Jmeno = '*'", foCaseInsensitive, except({5})},
        {"percent sign in a prefix is text", "Jmeno = '50%*'", foCaseInsensitive, {7}},
        {"percent sign in a prefix with case", "Jmeno = '50%*'", {}, {7}},
        {"underscore in a prefix is text", "Jmeno = 'a_*'", foCaseInsensitive, {10}},
        {"backslash in a prefix is text", "Jmeno = 'c:\\d*'", foCaseInsensitive, {12}},
        {"prefix with case", "Jmeno = 'C*'", {}, {3, 4, 12}},
        {"not a prefix without case", "Jmeno <> 'č*'", foCaseInsensitive, except({1, 8})},
        {"equal without case", "Jmeno = 'CAP'", foCaseInsensitive, {2, 3}},
        {"equal without case, the accents count", "Jmeno = 'ČÁP'", foCaseInsensitive, {1}},
        {"equal without case to a prefix taken as text", "Jmeno = 'h*'", foCaseInsensitive | foNoPartialCompare, {9}},
        {"unequal without case", "Jmeno <> 'cap'", foCaseInsensitive, except({2, 3})},
        {"LIKE one character without case", "Jmeno LIKE 'a_b'", foCaseInsensitive, {10, 11}},
        {"LIKE one character with case", "Jmeno LIKE 'A_B'", {}, {10, 11}},
        {"LIKE with case", "Jmeno LIKE 'C%'", {}, {3, 4, 12}},
        {"LIKE without case: s is not š", "Jmeno LIKE '%S%'", foCaseInsensitive, {7}},
        {"LIKE keeps a backslash", "Jmeno LIKE 'c:\\%'", foCaseInsensitive, {12}},
        {"NOT LIKE without case: a is not á", "Jmeno NOT LIKE '%A%'", foCaseInsensitive, {1, 4, 5, 8, 9}},
        {"LIKE of another field without case", "Mesto LIKE 'PR%' and Jmeno = 'c*'", foCaseInsensitive, {3, 12}},
        {"prefix without case of carons in capitals", "Jmeno = 'ČÁ*'", foCaseInsensitive, {1}},
        {"prefix without case: ch with the rest of the word", "Jmeno = 'CHRUDOŠ*'", foCaseInsensitive, {4}},
        {"LIKE without case: capital Š is š", "Jmeno LIKE '%Š'", foCaseInsensitive, {4}},
        {"LIKE without case leaves the blanks out", "Mesto LIKE '%A'", foCaseInsensitive, {3, 5, 6, 9, 12}},
        {"NOT LIKE without case keeps the blanks", "Mesto NOT LIKE 'b%'", foCaseInsensitive, {2, 3, 5, 6, 8, 9, 12}},
        {"unequal without case keeps the blanks", "Mesto <> 'PRAHA'", foCaseInsensitive, {1, 2, 4, 5, 7, 8, 10, 11}},
        {"equal without case: no blank equals a text", "Mesto = 'brno'", foCaseInsensitive, {1, 4, 7, 10, 11}},
    };
    for (const PatternCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString filter = QString::fromUtf8(c.filter);
        // Either engine selects every one of them in SQL.
        EXPECT_TRUE(hasSqlForm(filter, c.options, engineOf(*db)));
        for (const bool recordByRecord : {false, true}) {
            std::vector<int> kody;
            for (const QString &kod : selected(filter, c.options, recordByRecord))
                kody.push_back(kod.toInt());
            std::sort(kody.begin(), kody.end());
            EXPECT_EQ(kody, c.kody) << (recordByRecord ? "record by record" : "by the engine");
        }
    }
}

// On a server a pattern goes in as a bound value, never as SQL text: the user's '%', '_' and '\' are
// escaped where a LIKE tests a prefix, only '\' where the pattern is the user's own (LIKE); a prefix
// with case and an equality compare the text itself.
TEST(FilterOnServer, PatternsAreBoundWithTheUsersTextEscaped)
{
    const struct
    {
        const char *name;
        const char *filter;
        TFilterOptions options;
        const char *bound;
    } cases[] = {
        {"prefix without case", "Jmeno = '50%_\\x*'", foCaseInsensitive, "50\\%\\_\\\\x%"},
        {"prefix with case", "Jmeno = '50%_*'", {}, "50%_"},
        {"equality without case", "Jmeno = '50%_'", foCaseInsensitive, "50%_"},
        {"LIKE without case", "Jmeno LIKE 'a\\_%'", foCaseInsensitive, "a\\\\_%"},
        {"LIKE with case", "Jmeno LIKE 'a\\_%'", {}, "a\\\\_%"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TFilterExpression expression =
            TFilterExpression::parse(QString::fromUtf8(c.filter), c.options.testFlag(foCaseInsensitive), false);
        QString sql;
        QVariantList params;
        ASSERT_TRUE(expression.toSql(
            [](const QString &name) {
                return std::optional(
                    TFilterExpression::SqlColumn{QuoteIdentifier(name), TFilterExpression::SqlColumn::Kind::Text});
            },
            1, sql, params, TFilterExpression::SqlEngine::Server));
        EXPECT_EQ(params, QVariantList{QString::fromUtf8(c.bound)});
        EXPECT_FALSE(sql.contains(QLatin1String("50"))) << sql.toStdString();
        EXPECT_FALSE(sql.contains(QLatin1String("a\\"))) << sql.toStdString();
    }
}

namespace {
// A condition of count terms joined by joiner, each term made from its number by term.
QString joined(int count, const char *joiner, const std::function<QString(int)> &term)
{
    QStringList terms;
    for (int i = 0; i < count; ++i)
        terms << term(i);
    return terms.join(QString::fromLatin1(joiner));
}

struct LongFilterRow
{
    const char *name;
    QString filter;
    bool inSql;
    std::vector<int> kody; // empty: every record but 7
};
} // namespace

// A filter of hundreds or tens of thousands of terms (a list of picked records) or of deeply nested
// terms selects its records: beyond what the engines take well it is tested record by record, and no
// failure shows SQL.
TEST_F(FilterInSql, LongFiltersSelectTheirRecords)
{
    const auto kodIs = [](int i) { return QStringLiteral("Kod = %1").arg(i % 20 == 0 ? 7 : 1000 + i); };
    const auto castkaOr = [](int i) { return QStringLiteral("(Castka = %1 or Mesto = 'Praha')").arg(i); };
    const LongFilterRow rows[] = {
        {"AHundredOrs", joined(100, " or ", kodIs), true, {7}},
        {"FiveHundredOrs", joined(500, " or ", kodIs), false, {7}},
        {"FiveThousandOrs", joined(5000, " or ", kodIs), false, {7}},
        {"TwentyThousandOrs", joined(20000, " or ", kodIs), false, {7}},
        {"FiveThousandAndsOfOrs", joined(5000, " and ", castkaOr), false, {3, 6, 9, 12}},
        {"TwentyNots", QStringLiteral("not ").repeated(19) + QStringLiteral("Kod = 7"), true, {}},
        {"NotsAsDeepAsTheFilterParserTakes",
         QStringLiteral("not ").repeated(99) + QStringLiteral("Kod = 7"),
         false,
         {}},
    };
    std::vector<int> notSeven;
    for (int kod = 1; kod <= 12; ++kod)
        if (kod != 7)
            notSeven.push_back(kod);
    for (const LongFilterRow &row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<int> expected = row.kody.empty() ? notSeven : row.kody;
        EXPECT_EQ(hasSqlForm(row.filter, {}, engineOf(*db)), row.inSql);
        for (const bool recordByRecord : {false, true}) {
            std::vector<int> kody;
            try {
                for (const QString &kod : selected(row.filter, {}, recordByRecord))
                    kody.push_back(kod.toInt());
            } catch (const Exception &e) {
                ADD_FAILURE() << e.Message().left(300).toStdString();
                EXPECT_FALSE(e.Message().contains(QLatin1String("SELECT"), Qt::CaseInsensitive));
            }
            std::sort(kody.begin(), kody.end());
            EXPECT_EQ(kody, expected) << (recordByRecord ? "record by record" : "by the engine");
        }
    }
}

namespace {
struct FoldCase
{
    const char *name;
    const char *filter; // without case
    std::vector<int> kody;
};
} // namespace

// Letters beyond Czech fold as the record-by-record test folds them, also where the folded letter takes
// more or fewer bytes than the stored one or lies beyond the first 65,536 characters.
TEST_F(FilterInSql, LettersOfOtherScriptsFoldAsRecordByRecord)
{
    {
        auto t = makeTable();
        t->Open();
        addPerson(*t, 20, QString::fromUtf8("ȺKCE"));        // Ⱥ folds to ⱥ, one byte longer
        addPerson(*t, 21, QString::fromUtf8("\u212Aelvin")); // the Kelvin sign folds to k
        addPerson(*t, 22, QString::fromUtf8("𐐀sa"));         // beyond the basic plane
        addPerson(*t, 23, QString::fromUtf8("ΣΟΦΙΑ"));
        addPerson(*t, 24, QString::fromUtf8("Straße"));
    }
    const FoldCase cases[] = {
        {"longer when folded", "Jmeno = 'ⱥkce'", {20}},
        {"shorter when folded", "Jmeno = 'k*'", {21}},
        {"beyond the basic plane", "Jmeno = '𐐨SA'", {22}},
        {"Greek capitals", "Jmeno = 'σοφια'", {23}},
        {"sharp s is not ss", "Jmeno = 'STRASSE'", {}},
        {"sharp s equals itself", "Jmeno = 'STRAßE'", {24}},
    };
    for (const FoldCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString filter = QString::fromUtf8(c.filter);
        EXPECT_TRUE(hasSqlForm(filter, foCaseInsensitive, engineOf(*db)));
        for (const bool recordByRecord : {false, true}) {
            std::vector<int> kody;
            for (const QString &kod : selected(filter, foCaseInsensitive, recordByRecord))
                kody.push_back(kod.toInt());
            std::sort(kody.begin(), kody.end());
            EXPECT_EQ(kody, c.kody) << (recordByRecord ? "record by record" : "by the engine");
        }
    }
}

namespace {
struct FoldedLikeRow
{
    const char *name;
    std::string text; // bytes as stored, not always UTF-8
    const char *pattern;
    bool matches;
};
} // namespace

// Local files test a pattern without case by CS_LIKE(text, pattern), which must answer exactly as the
// folded text under the engine's LIKE with the escape '\' did (and the record-by-record test does),
// also where a prefix lets it fold only the start of the text.
TEST_F(FilterInSql, FoldedLikeAnswersAsTheFoldedTextUnderLike)
{
    if (TestServer::Active())
        GTEST_SKIP() << "a function of the local engine";
    const FoldedLikeRow rows[] = {
        {"prefix", "Nová objednávka", "nov%", true},
        {"prefix of carons in capitals", "ČENĚK", "čen%", true},
        {"c is not č", "Čáp", "c%", false},
        {"prefix longer than the text", "No", "nov%", false},
        {"prefix as long as the text", "Nov", "nov%", true},
        {"prefix of several percent signs", "Nov", "no%%", true},
        {"percent inside is no prefix", "Nová objednávka služeb", "nov%slu%", true},
        {"percent inside, the end differs", "Nová objednávka", "nov%slu%", false},
        {"one character after a caron", "Čáp", "č_p", true},
        {"one character taken by a caron", "Čáp", "_áp", true},
        {"one character before a prefix", "Čáp", "_á%", true},
        {"one character too few", "Čá", "č_p%", false},
        {"inside", "Nákup spotřebního materiálu", "%spo%", true},
        {"inside, capital Š is š", "SPOTŘEBA", "%spotř%", true},
        {"s is not š", "Šárka", "%s%", false},
        {"escaped percent sign", "50% sleva", "50\\%%", true},
        {"escaped percent sign is no wildcard", "50 sleva", "50\\%%", false},
        {"escaped underscore", "A_B", "a\\_b", true},
        {"escaped underscore is no wildcard", "AxB", "a\\_b", false},
        {"escaped backslash", "C:\\Data", "c:\\\\d%", true},
        {"backslash at the end", "ab\\", "ab\\", false},
        {"capital ASCII in the pattern", "Nová", "NOV%", true},
        {"empty text", "", "%", true},
        {"empty text against a prefix", "", "a%", false},
        {"empty pattern", "a", "", false},
        {"longer when folded", "ȺKCE", "ⱥk%", true},
        {"beyond the basic plane", "𐐀sa", "𐐨s%", true},
        {"bytes not UTF-8 after the prefix", std::string("ab\xff\xfe"), "ab%", true},
        {"bytes not UTF-8 inside the prefix", std::string("a\xff" "b"), "a%", true},
        {"bytes not UTF-8 against the whole text", std::string("a\xff" "b"), "a_b", true},
        {"a NUL inside", std::string("ab\0cd", 5), "ab%", true},
        {"a NUL inside ends the text", std::string("ab\0cd", 5), "%cd", false},
    };
    // The layer's own connection, which has the function as every filter uses it.
    sqlite3 *h = EngineHandle(*db);
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h, "SELECT CS_LIKE(?1, ?2), CS_FOLD(?1) LIKE ?2 ESCAPE '\\', CS_LIKE(NULL, ?2)", -1,
                                 &st, nullptr),
              SQLITE_OK);
    for (const FoldedLikeRow &row : rows) {
        SCOPED_TRACE(row.name);
        sqlite3_bind_text(st, 1, row.text.data(), int(row.text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, row.pattern, -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0) != 0, row.matches);
        EXPECT_EQ(sqlite3_column_int(st, 0), sqlite3_column_int(st, 1));
        EXPECT_EQ(sqlite3_column_type(st, 2), SQLITE_NULL);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

// A filter of many chosen values of one field (an OR of equalities) goes to SQL as one list however many
// values it has, and selects what the record-by-record test selects, with and without case.
TEST_F(FilterInSql, ManyValuesOfOneFieldSelectAsOneList)
{
    const auto orOf = [](const QStringList &values, const char *field = "Jmeno") {
        QStringList terms;
        for (const QString &v : values)
            terms << QStringLiteral("%1 = '%2'").arg(QLatin1String(field), v);
        return terms.join(QStringLiteral(" or "));
    };
    QStringList many;
    for (int i = 0; i < 5000; ++i)
        many << QStringLiteral("Nikdo %1").arg(i);
    const QStringList names{QStringLiteral("Čáp"), QStringLiteral("Hana"), QStringLiteral("A_B"),
                            QStringLiteral("C:\\Data"), QStringLiteral("Nikdo")};
    struct TCase
    {
        const char *name;
        QString filter;
        TFilterOptions options;
        bool inSql;
    };
    const TCase cases[] = {
        {"a few names with case", orOf(names + QStringList{QStringLiteral("cap"), QStringLiteral("X"), QStringLiteral("Y")}),
         {}, true},
        {"a few names without case", orOf(names + QStringList{QStringLiteral("CAP"), QStringLiteral("čEněK"),
                                                              QStringLiteral("Y")}),
         foCaseInsensitive, true},
        {"five thousand names and some that are there", orOf(many + names), {}, true},
        {"five thousand names without case", orOf(many + names + QStringList{QStringLiteral("CAP")}), foCaseInsensitive,
         true},
        {"a star taken as itself", orOf(many + QStringList{QStringLiteral("h*")}), foNoPartialCompare, true},
        {"a prefix among them is no list", orOf(names + QStringList{QStringLiteral("c*"), QStringLiteral("X"),
                                                                    QStringLiteral("Y"), QStringLiteral("Z")}),
         {}, true},
        {"two fields are no list", orOf(names) + QStringLiteral(" or ") + orOf({QStringLiteral("Brno"),
                                                                                QStringLiteral("Ostrava")}, "Mesto"),
         {}, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto engine : {TFilterExpression::SqlEngine::Local, TFilterExpression::SqlEngine::Server})
            EXPECT_EQ(hasSqlForm(c.filter, c.options, engine), c.inSql);
        const QStringList engine = selected(c.filter, c.options, false);
        EXPECT_EQ(engine, selected(c.filter, c.options, true));
    }
}

// A long list of values set while a unit of work is open stays readable after the unit is rolled back:
// nothing the rollback takes back carries it.
TEST_F(FilterInSql, AManyValuesFilterSetInsideAUnitOfWorkOutlivesItsRollback)
{
    QStringList terms;
    for (int i = 0; i < 3000; ++i)
        terms << QStringLiteral("Jmeno = 'Nikdo %1'").arg(i);
    terms << QStringLiteral("Jmeno = 'Hana'") << QStringLiteral("Jmeno = 'Čáp'");
    auto t = makeTable();
    t->SetIndexName("ixJmeno");
    t->SetFilter(terms.join(QStringLiteral(" or ")));
    t->SetFiltered(true);
    db->StartTransaction();
    t->Open();
    EXPECT_EQ(column(*t, "Kod"), (QStringList{QStringLiteral("1"), QStringLiteral("6")}));
    db->Rollback();
    t->Refresh();
    EXPECT_EQ(column(*t, "Kod"), (QStringList{QStringLiteral("1"), QStringLiteral("6")}));
    EXPECT_EQ(t->RecordCount(), 2);
}

// A stop asked while a filter of many values is read, written as SQL, or while its values are written into
// their keyed table, ends the work there as it ends a statement; the table is left unwritten.
TEST_F(FilterInSql, AStopWhileAFilterOfManyValuesIsReadOrWrittenEndsTheWork)
{
    QStringList values;
    QStringList terms;
    for (int i = 0; i < 5000; ++i) {
        values << QStringLiteral("Nikdo %1").arg(i);
        terms << QStringLiteral("Jmeno = '%1'").arg(values.back());
    }
    const QString text = terms.join(QStringLiteral(" or "));
    const TFilterExpression expression = TFilterExpression::parse(text, false, false);
    struct TCase
    {
        const char *name;
        bool local; // of the local engine only
        std::function<void()> work;
    };
    const TCase cases[] = {
        {"its text", false, [&] { TFilterExpression::parse(text, false, false); }},
        {"its SQL", false,
         [&] {
             QString sql;
             QVariantList params;
             expression.toSql(columnOf, 1, sql, params, engineOf(*db));
         }},
        {"its keyed table", true, [&] { TemporaryKeySet(*db, values); }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.local && db->OnServer())
            continue;
        TStatementWatch watch(*db, [] { return true; }, -1);
        QThread::msleep(150); // past the tenth of a second the watch lets pass before it first asks
        EXPECT_THROW(c.work(), EDatabaseError);
        EXPECT_TRUE(watch.Interrupted());
    }
    if (db->OnServer())
        return;
    EXPECT_TRUE(sqlite3_get_autocommit(EngineHandle(*db)));
    const std::optional<QString> keys = TemporaryKeySet(*db, values);
    ASSERT_TRUE(keys);
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(*keys)).toInt(), 5000);
}
