#include "DbTestSupport.h"

#include "tests/support/QueryRows.h"

#include "platform/db/DbErrors.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TTableAppender.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace {

// A table of every kind of field the appender converts.
void createKinds(TDatabase &db, const QString &name)
{
    TTable t(&db);
    t.SetTableName(name);
    t.FieldDefs().Add(QStringLiteral("Kod"), ftString, 5);
    t.FieldDefs().Add(QStringLiteral("Nazev"), ftString, 12);
    t.FieldDefs().Add(QStringLiteral("Pocet"), ftInteger);
    t.FieldDefs().Add(QStringLiteral("Castka"), ftFloat);
    t.FieldDefs().Add(QStringLiteral("Plati"), ftBoolean);
    t.FieldDefs().Add(QStringLiteral("Datum"), ftDate);
    t.FieldDefs().Add(QStringLiteral("Cas"), ftDateTime);
    t.FieldDefs().Add(QStringLiteral("Text"), ftMemo);
    t.CreateTable();
}

const QStringList kNamed{QStringLiteral("Kod"),   QStringLiteral("Nazev"), QStringLiteral("Pocet"),
                         QStringLiteral("Castka"), QStringLiteral("Plati"), QStringLiteral("Datum"),
                         QStringLiteral("Cas"),    QStringLiteral("Text")};

struct AppendCase
{
    const char *name;
    QVariantList values; // in the order of kNamed
};

// Every row of the table as stored, each value with its kind, in the order written (it has no index).
QStringList storedRows(TDatabase &db, const QString &table)
{
    return StoredRows(db, QStringLiteral("SELECT * FROM %1").arg(QuoteIdentifier(table)));
}

} // namespace

// A row appended by the prepared insert stores what the dataset stores when its fields are set to the
// same values and the record is posted: texts cut to the field's size, blanks as null, numbers, flags,
// dates and times in their stored forms.
TEST_F(DbFixture, AnAppendedRowStoresWhatAPostedRecordStores)
{
    const AppendCase cases[] = {
        {"texts that fit", {QStringLiteral("ABC"), QStringLiteral("Kovo Brno"), 3, 12.5, true, QDate(2026, 3, 1),
                            QDateTime(QDate(2026, 3, 1), QTime(8, 30)), QStringLiteral("poznámka")}},
        {"texts longer than their fields are cut",
         {QStringLiteral("ABCDEFGH"), QStringLiteral("Příliš žluťoučký kůň"), 0, 0.0, false, QVariant(), QVariant(),
          QString(200, QLatin1Char('x'))}},
        {"blank texts and missing values are null",
         {QString(), QStringLiteral(""), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QString()}},
        {"amounts to the haléř, negative and fractional",
         {QStringLiteral("Z"), QStringLiteral("x"), -7, -1234.56, true, QDate(2000, 1, 1), QVariant(), QVariant()}},
        {"a sum not exact in binary keeps its double", {QStringLiteral("S"), QVariant(), 1, 0.1 + 0.2, false,
                                                        QDate(2026, 12, 31), QVariant(), QVariant()}},
        {"numbers and dates given as texts", {QStringLiteral("12345"), QStringLiteral("1,5"), QStringLiteral("42"),
                                              QStringLiteral("1 234,50"), QStringLiteral("True"),
                                              QStringLiteral("31.03.2026"), QVariant(), QVariant()}},
        {"a whole number given for a text and a double for a count",
         {123456789, 7, 2.0, 3, 1, QDateTime(QDate(2026, 3, 5), QTime(23, 59)), QDate(2026, 3, 5), 5}},
    };
    createKinds(*db, QStringLiteral("Posted.DB"));
    createKinds(*db, QStringLiteral("Appended.DB"));
    auto posted = makeTable(QStringLiteral("Posted.DB"));
    auto appended = makeTable(QStringLiteral("Appended.DB"));
    posted->Open();
    appended->Open();
    TTableAppender appender(*appended, kNamed);
    for (const AppendCase &c : cases) {
        SCOPED_TRACE(c.name);
        posted->Append();
        for (int i = 0; i < kNamed.size(); ++i)
            posted->FieldByName(kNamed[i])->SetValue(c.values[i]);
        posted->Post();
        appender.Append(c.values);
    }
    const QStringList expected = storedRows(*db, QStringLiteral("POSTED"));
    EXPECT_EQ(storedRows(*db, QStringLiteral("APPENDED")), expected);
    // The open cursor of the table sees the rows appended.
    EXPECT_EQ(appended->RecordCount(), int(std::size(cases)));
    appended->Last();
    EXPECT_EQ(appended->FieldByName(QStringLiteral("Kod"))->AsString(), QStringLiteral("12345"));
}

// What the dataset refuses, the appender refuses with the same message, and writes nothing.
TEST_F(DbFixture, AnAppendedValueTheFieldRefusesIsNotWritten)
{
    createKinds(*db, QStringLiteral("Kinds.DB"));
    auto t = makeTable(QStringLiteral("Kinds.DB"));
    t->Open();
    TTableAppender appender(*t, {QStringLiteral("Kod"), QStringLiteral("Castka")});
    QString posted;
    t->Append();
    try {
        t->FieldByName(QStringLiteral("Castka"))->SetValue(std::nan(""));
    } catch (const EDatabaseError &e) {
        posted = e.Message();
    }
    t->Cancel();
    ASSERT_FALSE(posted.isEmpty());
    try {
        appender.Append({QStringLiteral("A"), std::nan("")});
        FAIL() << "a number that is not finite was written";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message(), posted);
    }
    EXPECT_THROW(appender.Append({QStringLiteral("A")}), EDatabaseError); // a value short
    EXPECT_TRUE(storedRows(*db, QStringLiteral("KINDS")).isEmpty());
    appender.Append({QStringLiteral("B"), 1e3});
    EXPECT_EQ(storedRows(*db, QStringLiteral("KINDS")).size(), 1);
}

TEST_F(DbFixture, AnAppenderNeedsAnOpenTableAndItsStoredFields)
{
    createKinds(*db, QStringLiteral("Kinds.DB"));
    auto t = makeTable(QStringLiteral("Kinds.DB"));
    EXPECT_THROW(TTableAppender(*t, {QStringLiteral("Kod")}), EDatabaseError); // closed
    t->Open();
    EXPECT_THROW(TTableAppender(*t, {QStringLiteral("Neni")}), EDatabaseError);
    t->Close();
    t->SetReadOnly(true);
    t->Open();
    EXPECT_THROW(TTableAppender(*t, {QStringLiteral("Kod")}), EDatabaseError);
}
