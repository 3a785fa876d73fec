// Values bound to statements reach the engine with their type: the same rows and values on both engines,
// and on the server no statement is refused for a parameter whose type it could not tell.
#include "DbTestSupport.h"

#include "platform/db/EngineAccess.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/TSqlStatement.h"

#include <QDate>

#include <limits>

namespace {

// Fixture for the three table-driven tests below. Each case goes through selectOne() with its
// values bound, and the count of refused prepares is compared across the whole test, so a case
// that returned the right value after a refusal still fails in TearDown().
class TypedBinding : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        // The table is made before the counter is read, so a prepare refused during set-up is not
        // charged to the test.
        createPeople();
        if (const ServerConnection *server = TDatabaseEngine::serverOf(*db))
            refusedBefore = server->refusedPrepares();
    }
    void TearDown() override
    {
        if (const ServerConnection *server = TDatabaseEngine::serverOf(*db)) {
            // The check is on the difference: 3 before and 3 after gives 0 and passes, 4 after
            // fails. When serverOf() gives null there is no counter to compare and the check is
            // skipped.
            EXPECT_EQ(server->refusedPrepares() - refusedBefore, 0u) << "the server refused a prepare";
        }
    }
    // Binds the values in order, steps once and returns the first column of the first row. A
    // statement without a row fails the test through EXPECT_TRUE but does not stop it, since a
    // fatal ASSERT cannot be used in a function that returns a value.
    QVariant selectOne(const QString &sql, const QVariantList &values)
    {
        TSqlStatement st(*db, sql);
        st.bindAll(values);
        EXPECT_TRUE(st.step());
        const QVariant value = st.column(0);
        st.reset();
        return value;
    }

    // Stays 0 when serverOf() gives null; TearDown() then never reads it.
    quint64 refusedBefore = 0;
};

// A value bound where the statement gives it no type: tested for null, as a blank field is.
TEST_F(TypedBinding, TestsEachKindOfValueForNull)
{
    // Blank text and an invalid date must count as null just like the typed nulls, while false
    // must not be mistaken for one.
    const struct
    {
        const char *name;
        QVariant value;
        bool null;
    } cases[] = {
        {"no value", QVariant(), true},
        {"null integer", QVariant(QMetaType::fromType<int>()), true},
        {"null number", QVariant(QMetaType::fromType<double>()), true},
        {"null text", QVariant(QMetaType::fromType<QString>()), true},
        {"null date", QVariant(QMetaType::fromType<QDate>()), true},
        {"blank text", QStringLiteral(""), true},
        {"invalid date", QDate(), true},
        {"integer", 7, false},
        {"large integer", qlonglong(9007199254740993LL), false},
        {"number", 0.01, false},
        {"text", QStringLiteral("Kůň"), false},
        {"date", QDate(2026, 2, 28), false},
        {"false", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(selectOne(QStringLiteral("SELECT CASE WHEN ? IS NULL THEN 1 ELSE 0 END"), {c.value}).toInt(),
                  c.null ? 1 : 0);
        // The opposite question must give the opposite answer: a null gives 1 and then 0, the
        // integer 7 gives 0 and then 1.
        EXPECT_EQ(selectOne(QStringLiteral("SELECT CASE WHEN ? IS NOT NULL THEN 1 ELSE 0 END"), {c.value}).toInt(),
                  c.null ? 0 : 1);
    }
}

// Written into a column of each kind and read back: exact, also beyond a double's integers, to the haléř,
// with Czech letters; a null or blank writes a null whatever its kind.
TEST_F(TypedBinding, WritesAndFindsEachKindOfValue)
{
    // The value bound and the value read back may differ in type: the int -42 returns as a 64-bit
    // integer, a date as its ISO text, a blank as null.
    const struct
    {
        const char *name;
        const char *column;
        QVariant value;
        // Its type also picks the comparison made after reading.
        QVariant stored; // null: a null is stored
    } cases[] = {
        {"large integer", "Kod", qlonglong(9007199254740993LL), qlonglong(9007199254740993LL)},
        {"largest integer", "Kod", std::numeric_limits<qlonglong>::max(), std::numeric_limits<qlonglong>::max()},
        {"negative integer", "Kod", -42, qlonglong(-42)},
        {"amount in haléře", "Castka", 1234567.89, 1234567.89},
        {"one haléř", "Castka", 0.01, 0.01},
        {"negative amount", "Castka", -0.05, -0.05},
        {"whole amount", "Castka", 100.0, 100.0},
        {"Czech letters", "Jmeno", QStringLiteral("Žluťoučký kůň úpěl"), QStringLiteral("Žluťoučký kůň úpěl")},
        {"capital Czech letters", "Mesto", QStringLiteral("ČESKÉ BUDĚJOVICE"), QStringLiteral("ČESKÉ BUDĚJOVICE")},
        {"date", "Datum", QDate(2024, 2, 29), QStringLiteral("2024-02-29")},
        {"null text", "Jmeno", QVariant(QMetaType::fromType<QString>()), QVariant()},
        {"blank text", "Mesto", QStringLiteral(""), QVariant()},
        {"null number", "Castka", QVariant(QMetaType::fromType<double>()), QVariant()},
        {"null date", "Datum", QVariant(QMetaType::fromType<QDate>()), QVariant()},
        {"invalid date", "Datum", QDate(), QVariant()},
        {"no value", "Castka", QVariant(), QVariant()},
    };
    // Rows stay in the table throughout the loop, so each case needs its own key and each query
    // names it. Only cases outside Kod advance the counter: "amount in haléře" gets key 1, "one
    // haléř" key 2.
    int row = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString column = QString::fromLatin1(c.column);
        const bool key = column == QLatin1String("Kod");
        const QVariant kod = key ? c.value : QVariant(++row);
        // A column name cannot be bound, so it is put into the text, while the values always go
        // through placeholders. A case on Kod inserts the key alone, as naming the column twice
        // would be an error.
        db->ExecSQL(key ? QStringLiteral("INSERT INTO main.OSOBY (Kod) VALUES (?)")
                        : QStringLiteral("INSERT INTO main.OSOBY (Kod, %1) VALUES (?, ?)").arg(column),
                    key ? QVariantList{kod} : QVariantList{kod, c.value});
        const QVariant read = selectOne(QStringLiteral("SELECT %1 FROM main.OSOBY WHERE Kod = ?").arg(column), {kod});
        // Has to come before the comparisons by type: as text, a null and a stored blank would
        // look equal.
        if (c.stored.isNull()) {
            EXPECT_TRUE(read.isNull()) << read.toString().toStdString();
            EXPECT_EQ(selectOne(QStringLiteral("SELECT COUNT(*) FROM main.OSOBY WHERE Kod = ? AND %1 IS NULL")
                                    .arg(column),
                                {kod})
                          .toInt(),
                      1);
            // An optional condition left out by a null, whatever the column's kind.
            EXPECT_EQ(selectOne(QStringLiteral("SELECT COUNT(*) FROM main.OSOBY WHERE Kod = :k AND (:v IS NULL OR %1 = :v)")
                                    .arg(column),
                                {kod, c.value})
                          .toInt(),
                      1);
            // The search by equality below cannot serve a null, because a column = NULL is never
            // true and would count 0.
            continue;
        }
        // Large integers are compared as 64-bit: through a double, 9007199254740993 would become
        // 9007199254740992 and hide a loss.
        if (c.stored.typeId() == QMetaType::Double)
            EXPECT_EQ(read.toDouble(), c.stored.toDouble());
        else if (c.stored.typeId() == QMetaType::LongLong)
            EXPECT_EQ(read.toLongLong(), c.stored.toLongLong());
        else
            EXPECT_EQ(read.toString(), c.stored.toString());
        // The bound value finds its row again, also where it may be null.
        EXPECT_EQ(
            selectOne(QStringLiteral("SELECT COUNT(*) FROM main.OSOBY WHERE Kod = ? AND %1 = ?").arg(column), {kod, c.value})
                .toInt(),
            1);
        // Two values serve three placeholders, since :v stands twice under one name. The same
        // parameter must therefore work both in a null test, which gives it no type, and against
        // the column.
        EXPECT_EQ(selectOne(QStringLiteral("SELECT COUNT(*) FROM main.OSOBY WHERE Kod = :k AND (:v IS NULL OR %1 = :v)")
                                .arg(column),
                            {kod, c.value})
                      .toInt(),
                  1);
    }
}

// Parameters whose only company is other parameters: each takes its value's type.
TEST_F(TypedBinding, ComputesWithParametersAlone)
{
    // The large sum ends in an odd number that a double cannot hold, so adding as doubles would
    // show. In the last case the two nulls switch the date condition off and leave Castka < 5.5 to
    // decide.
    const struct
    {
        const char *name;
        const char *sql;
        QVariantList values;
        QVariant result;
    } cases[] = {
        {"sum of integers", "SELECT ? + ?", {2, 3}, qlonglong(5)},
        {"sum of large integers", "SELECT ? + ?", {qlonglong(9007199254740993LL), 2}, qlonglong(9007199254740995LL)},
        {"sum of amounts", "SELECT ? + ?", {0.5, 0.25}, 0.75},
        {"joined texts", "SELECT ? || ?", {QStringLiteral("Kůň "), QStringLiteral("úpěl")}, QStringLiteral("Kůň úpěl")},
        {"negated amount", "SELECT -?", {12.5}, -12.5},
        {"negated integer", "SELECT 1 + -?", {4}, qlonglong(-3)},
        {"null in a sum", "SELECT CASE WHEN ? + ? IS NULL THEN 1 ELSE 0 END", {QVariant(), 1}, qlonglong(1)},
        {"either bound or the column",
         "SELECT COUNT(*) FROM main.OSOBY WHERE (? IS NULL OR Datum >= ?) AND (? IS NULL OR Castka < ?)",
         {QVariant(), QVariant(), 5.5, 5.5},
         qlonglong(0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant result = selectOne(QString::fromUtf8(c.sql), c.values);
        // Doubles are compared exactly, which the chosen amounts allow: 0.5, 0.25 and 12.5 have
        // exact binary forms.
        if (c.result.typeId() == QMetaType::Double)
            EXPECT_EQ(result.toDouble(), c.result.toDouble());
        else if (c.result.typeId() == QMetaType::LongLong)
            EXPECT_EQ(result.toLongLong(), c.result.toLongLong());
        else
            EXPECT_EQ(result.toString(), c.result.toString());
    }
}

} // namespace
