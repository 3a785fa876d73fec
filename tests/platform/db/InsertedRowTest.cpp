#include "DbTestSupport.h"

#include "platform/db/EngineAccess.h"
#include "platform/db/StoredAffinity.h"
#include "platform/db/TDataSource.h"

#include <QDate>

#include <cmath>
#include <limits>

namespace {
struct StoredFormCase
{
    const char *name;
    const char *declaredType;
    QVariant bound;
    bool certain; // the stored form follows from the value and the type without asking the engine
};

QString storedFormText(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("null");
    QString text = QString::fromLatin1(v.typeName()) + QLatin1Char(' ');
    if (v.typeId() == QMetaType::Double)
        return text + QString::number(v.toDouble(), 'g', 17) + (std::signbit(v.toDouble()) ? "(-)" : "");
    return text + v.toString();
}
} // namespace

// What a bound value becomes in a column of each declared type, foretold without the engine, is what
// the engine itself stores and gives back: the same type of value (a whole number, a double, a text, a
// blob, null) and the same value; where it cannot be foretold for certain it is not guessed.
TEST_F(DbFixture, TheStoredFormOfABoundValueIsTheEnginesOwn)
{
    if (db->OnServer())
        GTEST_SKIP() << "the server gives its rows back with each write";
    const QString surrogate = QString(QChar(0xd800)) + QStringLiteral("x");
    const StoredFormCase cases[] = {
        {"a whole number in an integer column", "INTEGER", 42, true},
        {"a whole number in a real column reads back as a double", "REAL", 3, true},
        {"a whole number in a money column", "MONEY REAL", qlonglong(1) << 62, true},
        {"a whole double in an integer column is kept as an integer", "INTEGER", 3.0, true},
        {"a fraction in an integer column stays a double", "INTEGER", 2.5, true},
        {"a whole double in a real column", "REAL", 7.0, true},
        {"negative zero in a real column", "REAL", -0.0, true},
        {"negative zero in a numeric column", "NUMERIC", -0.0, true},
        {"a whole double beyond the integers stays a double", "INTEGER", 1e19, true},
        {"two to the 63rd stays a double", "INTEGER", 9223372036854775808.0, true},
        {"minus two to the 63rd stays a double", "INTEGER", -9223372036854775808.0, true},
        {"a double in a column of no type", "", 3.0, true},
        {"a whole number in a blob column", "BLOB", 5, true},
        {"a truth value in a logical column", "LOGICAL INTEGER", true, true},
        {"a whole double in a decimal column", "DECIMAL(10,2)", 12.0, true},
        {"a fraction in a small-integer column", "SMALLINT", 0.25, true},
        {"Czech text in a text column", "TEXT(20)", QStringLiteral("Příliš žluťoučký"), true},
        {"a text of digits in a text column", "TEXT(20)", QStringLiteral("0012"), true},
        {"a text beyond the basic plane", "MEMO TEXT", QStringLiteral("𐐀 kůň"), true},
        {"a date in a date column", "DATE TEXT", QDate(2024, 2, 29), true},
        {"an empty text is null", "TEXT(20)", QString(QLatin1String("")), true},
        {"null in an integer column", "INTEGER", QVariant(), true},
        {"a word in an integer column", "INTEGER", QStringLiteral("abc"), true},
        {"a date's text in a numeric column is not guessed", "DATE", QStringLiteral("2024-02-29"), false},
        {"a word in a numeric column", "DATE", QStringLiteral("únor"), true},
        {"a blob in an integer column", "INTEGER", QByteArray("\x01\x00\x02", 3), true},
        {"a blob in a text column", "TEXT", QByteArray("ab"), true},
        {"digits in an integer column are not guessed", "INTEGER", QStringLiteral("12"), false},
        {"a number's text with spaces in a real column is not guessed", "REAL", QStringLiteral(" 1e5 "), false},
        {"a whole number in a text column is not guessed", "TEXT(10)", 5, false},
        {"a double in a text column is not guessed", "TEXT", 0.1, false},
        {"NaN is not guessed", "REAL", std::numeric_limits<double>::quiet_NaN(), false},
        {"a lone surrogate is not guessed", "TEXT", surrogate, false},
    };
    int table = 0;
    for (const StoredFormCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("FORM%1").arg(++table);
        db->ExecSQL(QStringLiteral("CREATE TABLE main.%1 (v %2)").arg(name, QString::fromLatin1(c.declaredType)));
        const auto insert =
            PrepareStatement(*db, QStringLiteral("INSERT INTO main.%1 (v) VALUES (?) RETURNING v").arg(name));
        insert->bind(1, c.bound);
        ASSERT_TRUE(insert->step());
        const QVariant engine = insert->column(0);
        insert->reset();
        const std::optional<QVariant> foretold = StoredValue(AffinityOf(QString::fromLatin1(c.declaredType)), c.bound);
        ASSERT_EQ(foretold.has_value(), c.certain) << storedFormText(engine).toStdString();
        if (foretold)
            EXPECT_EQ(storedFormText(*foretold).toStdString(), storedFormText(engine).toStdString());
    }
}

namespace {
// HLAV (ID I, primary) and POL (ID I, Radek I, Castka $, Text A20, Datum D, Hotovo L, Kusy N; primary
// ID;Radek): a header and its lines.
class InsertedRow : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        auto hlav = makeTable(QStringLiteral("HLAV"));
        hlav->FieldDefs().AddCode(QStringLiteral("ID"), QStringLiteral("I"));
        hlav->IndexDefs().Add(QString(), QStringLiteral("ID"), ixPrimary);
        hlav->CreateTable();
        auto pol = makeTable(QStringLiteral("POL"));
        pol->FieldDefs().AddCode(QStringLiteral("ID"), QStringLiteral("I"));
        pol->FieldDefs().AddCode(QStringLiteral("Radek"), QStringLiteral("I"));
        pol->FieldDefs().AddCode(QStringLiteral("Castka"), QStringLiteral("$"));
        pol->FieldDefs().AddCode(QStringLiteral("Text"), QStringLiteral("A20"));
        pol->FieldDefs().AddCode(QStringLiteral("Datum"), QStringLiteral("D"));
        pol->FieldDefs().AddCode(QStringLiteral("Hotovo"), QStringLiteral("L"));
        pol->FieldDefs().AddCode(QStringLiteral("Kusy"), QStringLiteral("N"));
        pol->IndexDefs().Add(QString(), QStringLiteral("ID;Radek"), ixPrimary);
        pol->CreateTable();
    }
    // Every field of the current record, as text with its kind of value.
    static QStringList record(TTable &t)
    {
        QStringList values;
        for (int i = 0; i < t.FieldCount(); ++i)
            values << storedFormText(t.Fields(i)->Value());
        return values;
    }
};

struct LineCase
{
    const char *name;
    int header;
    int radek;
    QVariant castka;
    QVariant text;
    QVariant datum;
    QVariant hotovo;
    QVariant kusy;
};
} // namespace

// Lines appended through a master link, in and out of the order of their keys: after each post the
// record shown is the row as stored (a cursor opened afresh on it reads the same values and the same
// bookmark), and each header's lines read afterwards come in the order of their keys.
TEST_F(InsertedRow, ALineAppendedThroughTheMasterLinkIsTheRowAsStored)
{
    const LineCase lines[] = {
        {"a plain line", 1, 1, 10.5, QStringLiteral("první"), QDate(2024, 1, 31), true, 2.0},
        {"a whole amount", 1, 2, 7, QStringLiteral("druhý"), QDate(2024, 2, 1), false, 3},
        {"a line before the others", 1, 0, -0.0, QStringLiteral("Žádný"), QVariant(), QVariant(), 0.125},
        {"empty text and no date", 1, 5, 0.0, QString(QLatin1String("")), QVariant(), false, QVariant()},
        {"a text of digits", 2, 1, 9e13, QStringLiteral("00123"), QDate(1999, 12, 31), true, -4.5},
        {"a text of a number with exponent", 2, 2, 0.1, QStringLiteral("1e5"), QDate(2000, 1, 1), true, -9e13},
        {"a line between two", 1, 3, 99.99, QStringLiteral("mezi"), QDate(2024, 3, 1), true, 1.0},
    };
    auto hlav = makeTable(QStringLiteral("HLAV"));
    TDataSource source(hlav.get());
    auto pol = makeTable(QStringLiteral("POL"));
    pol->SetMasterSource(&source);
    pol->SetMasterFields(QStringLiteral("ID"));
    hlav->Open();
    pol->Open();
    for (const int id : {1, 2}) {
        hlav->Append();
        hlav->FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
        hlav->Post();
    }
    for (const LineCase &c : lines) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(hlav->Locate(QStringLiteral("ID"), c.header, {}));
        pol->Append();
        pol->FieldByName(QStringLiteral("Radek"))->SetAsInteger(c.radek);
        pol->FieldByName(QStringLiteral("Castka"))->SetValue(c.castka);
        pol->FieldByName(QStringLiteral("Text"))->SetValue(c.text);
        pol->FieldByName(QStringLiteral("Datum"))->SetValue(c.datum);
        pol->FieldByName(QStringLiteral("Hotovo"))->SetValue(c.hotovo);
        pol->FieldByName(QStringLiteral("Kusy"))->SetValue(c.kusy);
        pol->Post();
        EXPECT_EQ(pol->FieldByName(QStringLiteral("ID"))->AsInteger(), c.header);
        const QStringList shown = record(*pol);
        auto fresh = makeTable(QStringLiteral("POL"));
        fresh->Open();
        ASSERT_TRUE(fresh->FindKey({c.header, c.radek}));
        EXPECT_EQ(record(*fresh), shown);
        EXPECT_EQ(fresh->GetBookmark(), pol->GetBookmark());
    }
    const std::map<int, QStringList> expected{{1, {"0", "1", "2", "3", "5"}}, {2, {"1", "2"}}};
    for (const auto &[id, radky] : expected) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(hlav->Locate(QStringLiteral("ID"), id, {}));
        EXPECT_EQ(column(*pol, QStringLiteral("Radek")), radky);
        EXPECT_EQ(pol->RecordCount(), radky.size());
    }
}

namespace {
struct FilledColumnCase
{
    const char *name;
    const char *table;  // created by plain SQL
    const char *filled; // the column the engine fills
    const char *given;  // the column the record sets
};
} // namespace

// Tables made by plain SQL whose engine fills a column on insert: the record shown after the post has
// the value the engine stored, not the null the record gave it.
TEST_F(DbFixture, AColumnTheEngineFillsIsShownAfterThePost)
{
    if (db->OnServer())
        GTEST_SKIP() << "tables of SQLite's own declarations";
    const FilledColumnCase cases[] = {
        {"a key that stands for the row id", "CREATE TABLE main.AUTO1 (ID INTEGER PRIMARY KEY, Nazev TEXT)", "ID",
         "Nazev"},
        {"a key that stands for the row id, counted up",
         "CREATE TABLE main.AUTO2 (ID INTEGER PRIMARY KEY AUTOINCREMENT, Nazev TEXT)", "ID", "Nazev"},
    };
    for (const FilledColumnCase &c : cases) {
        SCOPED_TRACE(c.name);
        db->ExecSQL(QString::fromLatin1(c.table));
        const QString name = QString::fromLatin1(c.table).section(QLatin1Char('.'), 1).section(QLatin1Char(' '), 0, 0);
        auto t = makeTable(name);
        t->Open();
        for (int i = 0; i < 2; ++i) {
            t->Append();
            t->FieldByName(QString::fromLatin1(c.given))->SetAsString(QStringLiteral("řádek %1").arg(i));
            t->FieldByName(QString::fromLatin1(c.filled))->SetValue(QVariant());
            t->Post();
            const QVariant shown = t->FieldByName(QString::fromLatin1(c.filled))->Value();
            EXPECT_FALSE(shown.isNull());
            auto fresh = makeTable(name);
            fresh->Open();
            ASSERT_TRUE(fresh->Locate(QString::fromLatin1(c.given), QStringLiteral("řádek %1").arg(i), {}));
            EXPECT_EQ(fresh->FieldByName(QString::fromLatin1(c.filled))->Value(), shown);
            EXPECT_EQ(fresh->GetBookmark(), t->GetBookmark());
        }
    }
}
