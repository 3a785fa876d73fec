/*
 * Runs the CSV export on a small real table in a temporary directory and checks what comes out.
 * The fixture creates the table, fills it through add with three records and rewinds it; exported
 * then writes it to a memory buffer that the tests compare with golden files or count by records.
 * Booleans are checked on a second, plain table, and stopping is checked with a callback. Each
 * test gets a fresh fixture, so changes to marks, filter or cursor do not reach the next one.
 */
#include "exchange/csv/CsvExport.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/sys/Cp1250Codec.h"

#include "tests/support/GoldenFile.h"
#include "tests/support/KeyedTable.h"
#include "tests/support/ScriptedMessages.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A small table holding the awkward values a bookkeeper's data have: separators in texts, quotes,
// line breaks in a note, decimal commas, Czech letters, empty and Boolean values.
class CsvExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp at once and gtest skips the test body, so no test runs
        // on a null table.
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("data")));
        table = std::make_unique<TFTable>(db.get());
        DefineKeyedTable(*table, QStringLiteral("Adresy.DB"),
                         {{QStringLiteral("Kod"), QStringLiteral("I")},
                          {QStringLiteral("Nazev"), QStringLiteral("A40")},
                          {QStringLiteral("Castka"), QStringLiteral("N")},
                          {QStringLiteral("Datum"), QStringLiteral("D")},
                          {QStringLiteral("Platce"), QStringLiteral("L")},
                          {QStringLiteral("Pozn"), QStringLiteral("M")}});
        table->ConfirmUsrPost = false;
        table->CreateTable();
        table->Open();
        // The label holds a semicolon, so the header row too has to cope with a separator inside a
        // text.
        table->FieldByName(QStringLiteral("Nazev"))->SetDisplayLabel(QStringLiteral("Název; firma"));
        add(1, QStringLiteral("Novák, s.r.o."), 12.5, QDate(2026, 3, 2), true, QStringLiteral("první\r\ndruhý"));
        add(2, QStringLiteral("\"Kovo\" a.s."), -1000, QDate(), false, QString());
        add(3, QStringLiteral("Žluťoučký kůň"), 0.333, QDate(2026, 12, 31), false, QStringLiteral("a;b"));
        table->First();
    }

    void add(int kod, const QString &nazev, double castka, QDate datum, bool platce, const QString &pozn)
    {
        table->Append();
        table->FieldByName(QStringLiteral("Kod"))->SetAsInteger(kod);
        table->FieldByName(QStringLiteral("Nazev"))->SetAsString(nazev);
        table->FieldByName(QStringLiteral("Castka"))->SetAsFloat(castka);
        // An invalid date is not written at all, so record 2 keeps what Append gave the field.
        if (datum.isValid())
            table->FieldByName(QStringLiteral("Datum"))->SetValue(datum);
        table->FieldByName(QStringLiteral("Platce"))->SetAsBoolean(platce);
        table->FieldByName(QStringLiteral("Pozn"))->SetAsString(pozn);
        table->Post();
    }

    QList<TField *> allFields() const
    {
        QList<TField *> fields;
        for (int i = 0; i < table->FieldCount(); ++i)
            fields << table->Fields(i);
        return fields;
    }

    QByteArray exported(const TCsvFormat &format, TCsvRecordScope scope = TCsvRecordScope::All)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The ASSERT macros need a function returning void; here a failed export is only recorded
        // and the bytes written so far are still returned.
        EXPECT_TRUE(WriteCsvExport(*table, allFields(), format, scope, buffer));
        return buffer.data();
    }

    // Members are destroyed in reverse order: the table goes before the database it points to, and
    // both before the directory with their files.
    ScriptedMessages messages;
    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TFTable> table;
};

} // namespace

TEST_F(CsvExportTest, EachDelimiterUseByteForByte)
{
    struct Row
    {
        const char *name;
        TCsvFormat format;
        const char *golden;
    } rows[] = {
        {"SemicolonNotUsed", {u';', u'"', TCsvDelimitUse::None}, "semicolon_none.csv"},
        {"CommaTextOnly", {u',', u'"', TCsvDelimitUse::TextOnly}, "comma_text.csv"},
        {"TabAllApostrophe", {u'\t', u'\'', TCsvDelimitUse::All}, "tab_all.csv"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ExpectGolden(QStringLiteral("tests/exchange/csv/golden/") + QLatin1String(row.golden), exported(row.format));
    }
}

TEST_F(CsvExportTest, BooleanNullIsEmptyNotFalse)
{
    // The program's tables fill a new record's Booleans, so a null comes from a plain table.
    TTable plain(db.get());
    DefineKeyedTable(plain, QStringLiteral("Priznaky.DB"),
                     {{QStringLiteral("Kod"), QStringLiteral("I")}, {QStringLiteral("Platce"), QStringLiteral("L")}});
    plain.CreateTable();
    plain.Open();
    TField &platce = *plain.FieldByName(QStringLiteral("Platce"));
    const std::pair<QVariant, QString> rows[] = {
        {QVariant(), QString()}, {true, QStringLiteral("PRAVDA")}, {false, QStringLiteral("NEPRAVDA")}};
    int kod = 0;
    for (const auto &[value, text] : rows) {
        plain.Append();
        plain.FieldByName(QStringLiteral("Kod"))->SetAsInteger(++kod);
        platce.SetValue(value);
        plain.Post();
        // Kod in the failure text tells the case: 1 is null, 2 true, 3 false. A null QString
        // equals an empty one, so either passes for null.
        EXPECT_EQ(CsvFieldText(platce), text) << kod;
    }
}

TEST_F(CsvExportTest, ScopesAndTheTableRestored)
{
    table->MarkedRows().Clear();
    table->First();
    table->Next();
    // The mark goes on record 2 while the cursor later rests on record 3, so exporting marked rows
    // cannot be mistaken for exporting the current one.
    table->MarkedRows().SetCurrentMarked(true);
    table->SetFilter(QStringLiteral("Kod >= 2"));
    table->SetFiltered(true);
    table->Last();
    const int kodBefore = table->FieldByName(QStringLiteral("Kod"))->AsInteger();

    struct Row
    {
        const char *name;
        TCsvRecordScope scope;
        // Counts include the header: one marked record gives 2, records 2 and 3 passing the filter
        // give 3, all three records give 4.
        int lines;
    } rows[] = {
        {"MarkedOnly", TCsvRecordScope::Marked, 2},
        {"ByFilter", TCsvRecordScope::ByFilter, 3},
        {"AllSwitchesTheFilterOff", TCsvRecordScope::All, 4},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray file = exported({u';', u'"', TCsvDelimitUse::None}, row.scope);
        // The bytes are CP1250 and the first note contains a line break, so records are parsed
        // rather than line ends counted.
        EXPECT_EQ(CsvRecords(FromCp1250(file), u';', u'"').size(), row.lines);
        // Checked after each scope, because the next one starts from the state this export left
        // behind.
        EXPECT_TRUE(table->Filtered());
        EXPECT_EQ(table->FieldByName(QStringLiteral("Kod"))->AsInteger(), kodBefore);
    }
}

TEST_F(CsvExportTest, StopAskedBeforeARecordEndsTheWalk)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The callback gets the number of records already written: 0 lets the first through, 1 stops
    // before the second. The export then returns false, and the header and the finished record
    // stay in the buffer.
    EXPECT_FALSE(WriteCsvExport(*table, {table->FieldByName(QStringLiteral("Kod"))}, {}, TCsvRecordScope::All,
                                buffer, [](int done) { return done < 1; }));
    EXPECT_EQ(buffer.data(), QByteArray("Kod\r\n1\r\n"));
}
