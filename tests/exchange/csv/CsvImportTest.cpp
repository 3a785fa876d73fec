/*
 * Runs CSV text through the import and checks both what the table holds afterwards and what the
 * result lists. The path is the same throughout: text is split into records, the first record is
 * taken off as the header and paired with the table's fields, and the remaining records are stored
 * under a duplicate mode. Tables live in a database inside a temporary directory owned by the
 * fixture, so tests share no stored rows. The cases cover a round trip through the export,
 * colliding and generated keys, refused values, and the two callbacks that can stop a run.
 */
#include "exchange/csv/CsvImport.h"

#include "exchange/csv/CsvExport.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include "tests/support/KeyedTable.h"
#include "tests/support/ScriptedMessages.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CsvImportTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The caller owns the table, which is built on the fixture's database and so must be gone
    // before it; the tests hold it in a local variable. The key is an integer unless keyCode asks
    // for another type, such as A5 for a five-character text key.
    std::unique_ptr<TFTable> makeTable(const QString &name, const QString &keyCode = QStringLiteral("I"))
    {
        auto table = std::make_unique<TFTable>(db.get());
        DefineKeyedTable(*table, name,
                         {{QStringLiteral("Kod"), keyCode},
                          {QStringLiteral("Nazev"), QStringLiteral("A40")},
                          {QStringLiteral("Castka"), QStringLiteral("N")},
                          {QStringLiteral("Datum"), QStringLiteral("D")},
                          {QStringLiteral("Platce"), QStringLiteral("L")},
                          {QStringLiteral("Pozn"), QStringLiteral("M")}});
        table->ConfirmUsrPost = false;
        table->CreateTable();
        table->Open();
        // The separator inside this caption forces the header to be enclosed, so mapping this
        // column also checks that the header is parsed by the same rules as the data. The other
        // fields get no caption and the tests' headers use their field names.
        table->FieldByName(QStringLiteral("Nazev"))->SetDisplayLabel(QStringLiteral("Název; firma"));
        return table;
    }

    // The key is a variant because it may be an integer or a text such as 00042. Castka is set
    // even when the caller gives none, so such a row reads back with 0 in that place, not with an
    // empty one.
    static void add(TFTable &table, const QVariant &kod, const QString &nazev, double castka = 0,
                    const QString &pozn = {})
    {
        table.Append();
        table.FieldByName(QStringLiteral("Kod"))->SetValue(kod);
        table.FieldByName(QStringLiteral("Nazev"))->SetAsString(nazev);
        table.FieldByName(QStringLiteral("Castka"))->SetAsFloat(castka);
        table.FieldByName(QStringLiteral("Pozn"))->SetAsString(pozn);
        table.Post();
    }

    // Gives one string per row in field order, using the export's own text for each value. A row
    // with no date and no note reads like 1|Dobrá|10||NEPRAVDA|, where the last bar precedes the
    // empty note. The walk moves the table's cursor and leaves it at the end.
    static QStringList rowsOf(TFTable &table)
    {
        QStringList rows;
        for (table.First(); !table.Eof(); table.Next()) {
            QStringList values;
            for (int i = 0; i < table.FieldCount(); ++i)
                values << CsvFieldText(*table.Fields(i));
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }

    static QList<QStringList> fileRecords(const QString &text) { return CsvRecords(text, u';', u'"'); }

    // The text must hold at least a header, since takeFirst needs a non-empty list. Taking the
    // header off also keeps it from being imported as data.
    TCsvImportResult import(TFTable &table, const QString &text, TCsvDuplicateMode mode = TCsvDuplicateMode::KeepOld)
    {
        QList<QStringList> records = fileRecords(text);
        const QStringList header = records.takeFirst();
        return RunCsvImport(table, CsvImportPairs(table, header), records, mode);
    }

    ScriptedMessages messages;
    QTemporaryDir dir;
    // Declared after dir because the initializer needs its path, and because members are destroyed
    // in reverse order: the database goes before its directory is removed.
    std::unique_ptr<TDatabase> db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("data")));
};

} // namespace

TEST_F(CsvImportTest, AwkwardValuesExportedReadBackEqual)
{
    auto source = makeTable(QStringLiteral("Zdroj.DB"));
    add(*source, 1, QStringLiteral("Novák, s.r.o."), 12.5, QStringLiteral("první\r\ndruhý"));
    add(*source, 2, QStringLiteral("\"Kovo\"; a.s."), -1000.25, QStringLiteral("5\" disk"));
    add(*source, 3, QStringLiteral("Žluťoučký kůň"), 0.333, QString());
    // Only the first row gets a date and a true Boolean, so the other two carry an empty date and
    // an unset Boolean through the same round trip.
    source->First();
    source->Edit();
    source->FieldByName(QStringLiteral("Datum"))->SetValue(QDate(2026, 3, 2));
    source->FieldByName(QStringLiteral("Platce"))->SetAsBoolean(true);
    source->Post();
    QList<TField *> fields;
    for (int i = 0; i < source->FieldCount(); ++i)
        fields << source->Fields(i);

    for (const TCsvDelimitUse use : {TCsvDelimitUse::None, TCsvDelimitUse::TextOnly, TCsvDelimitUse::All}) {
        SCOPED_TRACE(int(use));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // Separator and delimiter must be the ones fileRecords splits by; only the rule for
        // enclosing values varies between the passes.
        ASSERT_TRUE(WriteCsvExport(*source, fields, {u';', u'"', use}, TCsvRecordScope::All, buffer));
        auto target = makeTable(QStringLiteral("Cil%1.DB").arg(int(use)));
        // The export produced Windows-1250 bytes, so they are decoded before splitting; otherwise
        // the accented texts would not compare equal.
        const TCsvImportResult result = import(*target, FromCp1250(buffer.data()));
        EXPECT_TRUE(result.Completed);
        EXPECT_TRUE(result.Errors.isEmpty()) << result.Errors.join(u'\n').toStdString();
        EXPECT_EQ(rowsOf(*target), rowsOf(*source));
    }
}

// Key 1 collides with the stored row and key 7 does not, so one file shows both outcomes in each
// mode. CreateNew drops the file's keys even where they are free: with 1 already stored, the rows
// keyed 1 and 7 become 2 and 3.
TEST_F(CsvImportTest, DuplicateModes)
{
    const QString enclosed = QStringLiteral("Kod;\"Název; firma\"\r\n1;Nová\r\n7;Sedm\r\n");
    struct Row
    {
        const char *name;
        TCsvDuplicateMode mode;
        QStringList rows;
        // Counts lines, not rows: a refused duplicate adds two, the row with its number and then
        // the reason.
        int errorLines;
    } rows[] = {
        {"KeepOldLeavesTheStoredRecord", TCsvDuplicateMode::KeepOld,
         {QStringLiteral("1|Stará"), QStringLiteral("7|Sedm")}, 2},
        {"OverwriteChangesIt", TCsvDuplicateMode::Overwrite, {QStringLiteral("1|Nová"), QStringLiteral("7|Sedm")}, 0},
        {"CreateNewGivesEveryRowANewKey", TCsvDuplicateMode::CreateNew,
         {QStringLiteral("1|Stará"), QStringLiteral("2|Nová"), QStringLiteral("3|Sedm")}, 0},
    };
    int n = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto table = makeTable(QStringLiteral("Mody%1.DB").arg(++n));
        add(*table, 1, QStringLiteral("Stará"));
        const TCsvImportResult result = import(*table, enclosed, row.mode);
        EXPECT_EQ(result.Errors.size(), row.errorLines) << result.Errors.join(u'\n').toStdString();
        QStringList stored;
        // Keeps Kod and Nazev only: sections 0 to 1 of 1|Stará|0||NEPRAVDA| are 1|Stará.
        for (const QString &r : rowsOf(*table))
            stored << r.section(u'|', 0, 1);
        EXPECT_EQ(stored, row.rows);
    }
}

// The header counts as row 1, so the first data record is reported as row 2. The message quotes
// the record's values with the separator between them, which lets the user find it in the file.
TEST_F(CsvImportTest, SecondImportInKeepOldNamesEveryRowByItsNumber)
{
    auto table = makeTable(QStringLiteral("Dvakrat.DB"));
    const QString text = QStringLiteral("Kod;\"Název; firma\"\r\n1;A\r\n2;B\r\n");
    EXPECT_EQ(import(*table, text).Stored, 2);
    const TCsvImportResult second = import(*table, text);
    EXPECT_EQ(second.Stored, 0);
    EXPECT_EQ(second.Errors,
              (QStringList{QStringLiteral("Řádek 2 nebyl importován \"1;A\""),
                           QStringLiteral("- v tabulce již existuje odpovídající záznam."),
                           QStringLiteral("Řádek 3 nebyl importován \"2;B\""),
                           QStringLiteral("- v tabulce již existuje odpovídající záznam.")}));
}

// The file has no key column, so keys are generated. An empty table starts at 00000; after 00042
// is added by hand the next rows get 00043 and 00044, so the gap from 00001 is not filled and the
// zeros keep the field's width of five.
TEST_F(CsvImportTest, MissingKeyFollowsTheHighestStoredValue)
{
    auto table = makeTable(QStringLiteral("Klice.DB"), QStringLiteral("A5"));
    EXPECT_EQ(import(*table, QStringLiteral("\"Název; firma\"\r\nprvní\r\n")).Stored, 1);
    add(*table, QStringLiteral("00042"), QStringLiteral("ruční"));
    EXPECT_EQ(import(*table, QStringLiteral("\"Název; firma\"\r\nx\r\ny\r\n")).Stored, 2);
    QStringList keys;
    for (const QString &r : rowsOf(*table))
        keys << r.section(u'|', 0, 0);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("00000"), QStringLiteral("00042"), QStringLiteral("00043"),
                                 QStringLiteral("00044")}));
}

TEST_F(CsvImportTest, ValuesTheFieldsRefuseOrTheRulesRefuseAreListed)
{
    auto table = makeTable(QStringLiteral("Pravidla.DB"));
    // Stands in for a rule of the application. The exception thrown here must not end the import:
    // its text follows "- chyba: " in the list and the run goes on with the next row.
    table->BeforePost = [](TDataSet &ds) {
        if (ds.FieldByName(QStringLiteral("Castka"))->AsFloat() < 0)
            throw Exception(QStringLiteral("Částka nesmí být záporná."));
    };
    const TCsvImportResult result =
        import(*table, QStringLiteral("Kod;Castka;Platce\r\n1;12,5;pravda\r\n2;-3;PRAVDA\r\n3;abc;ano\r\n"));
    EXPECT_TRUE(result.Completed);
    EXPECT_EQ(result.Stored, 1);
    // Five lines come from two refused rows: two for the one the rule rejects, three for the one
    // whose amount does not convert. The check is fatal because the lines below index the list.
    ASSERT_EQ(result.Errors.size(), 5);
    EXPECT_EQ(result.Errors.at(0), QStringLiteral("Řádek 3 nebyl importován \"2;-3;PRAVDA\""));
    EXPECT_EQ(result.Errors.at(1), QStringLiteral("- chyba: Částka nesmí být záporná."));
    EXPECT_EQ(result.Errors.at(2), QStringLiteral("Řádek 4 nebyl importován \"3;abc;ano\""));
    EXPECT_TRUE(result.Errors.at(3).endsWith(QStringLiteral(" abc"))) << result.Errors.at(3).toStdString();
    EXPECT_EQ(result.Errors.at(4), QStringLiteral("- záznam nebyl uložen."));
    // The Boolean word is only "PRAVDA", in any case; anything else is false. A row reported as not
    // imported is not stored with the values that did convert.
    EXPECT_EQ(rowsOf(*table), (QStringList{QStringLiteral("1||12,5||PRAVDA|")}));
}

// A value the file holds but its field would not keep as it stands refuses its row, reported with the
// reason: an amount that is not finite or beyond the field, a text longer than the field (never cut without
// a word), a text with control characters or one a spreadsheet would run as a formula.
TEST_F(CsvImportTest, AValueItsFieldWouldNotKeepRefusesTheRow)
{
    // The amounts fail in different ways: twenty-one digits make a valid double that is too large
    // for the field, while 1e309 is above the largest double, about 1.8e308, and so is no number
    // at all.
    const struct
    {
        const char *name;
        QString line;
        QString reason; // what the listed reason contains
    } rows[] = {
        {"twenty-one digits", QStringLiteral("2;Firma;999999999999999999999"), QStringLiteral("příliš velké číslo")},
        {"beyond any double", QStringLiteral("2;Firma;1e309"), QStringLiteral("1e309")},
        {"not a number", QStringLiteral("2;Firma;NaN"), QStringLiteral("NaN")},
        {"infinity", QStringLiteral("2;Firma;inf"), QStringLiteral("inf")},
        {"a name longer than the field", QStringLiteral("2;%1;1").arg(QString(300, u'N')),
         QStringLiteral("nejvýše 40 znaků, text jich má 300")},
        {"a control character", QStringLiteral("2;Fir\u0007ma;1"), QStringLiteral("řídicí znaky")},
        {"a spreadsheet formula", QStringLiteral("2;=cmd|' /C calc'!A0;1"), QStringLiteral("vzorec")},
    };
    int n = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        auto table = makeTable(QStringLiteral("Hranice%1.DB").arg(++n));
        // A good row goes before the refused one to show that the refusal touches its own row only
        // and that the run still counts as completed.
        const TCsvImportResult result = import(*table, QStringLiteral("Kod;\"Název; firma\";Castka\r\n1;Dobrá;10\r\n") +
                                                           row.line + QStringLiteral("\r\n"));
        EXPECT_TRUE(result.Completed);
        EXPECT_EQ(result.Stored, 1);
        ASSERT_EQ(result.Errors.size(), 3);
        EXPECT_TRUE(result.Errors.at(0).startsWith(QStringLiteral("Řádek 3 nebyl importován")));
        EXPECT_TRUE(result.Errors.at(1).contains(row.reason)) << result.Errors.at(1).toStdString();
        EXPECT_EQ(result.Errors.at(2), QStringLiteral("- záznam nebyl uložen."));
        EXPECT_EQ(rowsOf(*table), QStringList{QStringLiteral("1|Dobrá|10||NEPRAVDA|")});
    }
}

// The callback returns true to go on and false to stop. Here it stops the run once done reaches 2
// of the 3 rows, and none of the keys 5, 6 and 7 may remain, including those handled before the
// stop.
TEST_F(CsvImportTest, AStopLeavesTheTableAsBefore)
{
    auto table = makeTable(QStringLiteral("Stop.DB"));
    add(*table, 1, QStringLiteral("Stará"));
    QList<QStringList> records = fileRecords(QStringLiteral("Kod\r\n5\r\n6\r\n7\r\n"));
    const QStringList header = records.takeFirst();
    const TCsvImportResult result = RunCsvImport(*table, CsvImportPairs(*table, header), records,
                                                 TCsvDuplicateMode::KeepOld, [](int done) { return done < 2; });
    EXPECT_FALSE(result.Completed);
    EXPECT_EQ(rowsOf(*table), QStringList{QStringLiteral("1|Stará|0||NEPRAVDA|")});
}

// The first run stores keys 1 to 31, so in the next runs each of the 31 rows is a duplicate and is
// refused. The question comes at 15 and again at 30; the one refusal left over brings no third
// question.
TEST_F(CsvImportTest, EveryFifteenthRefusedRowAsksWhetherToStop)
{
    auto table = makeTable(QStringLiteral("Patnact.DB"));
    QString text = QStringLiteral("Kod\r\n");
    for (int i = 1; i <= 31; ++i)
        text += QStringLiteral("%1\r\n").arg(i);
    QList<QStringList> records = fileRecords(text);
    const QStringList header = records.takeFirst();
    EXPECT_EQ(RunCsvImport(*table, CsvImportPairs(*table, header), records, TCsvDuplicateMode::KeepOld).Stored, 31);

    struct Row
    {
        const char *name;
        bool stopAtFirst;
        QList<int> asked;
        bool completed;
    } rows[] = {{"GoOnIsAskedAgain", false, {15, 30}, true}, {"StopEndsTheRun", true, {15}, false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QList<int> asked;
        // The empty braces pass no progress callback, so only the question about refused rows can
        // end this run. Its return value has the same sense: true goes on, false stops.
        const TCsvImportResult again =
            RunCsvImport(*table, CsvImportPairs(*table, header), records, TCsvDuplicateMode::KeepOld, {}, false,
                         [&](int failed) {
                             asked << failed;
                             return !row.stopAtFirst;
                         });
        EXPECT_EQ(asked, row.asked);
        EXPECT_EQ(again.Completed, row.completed);
        // Holds for both answers, since KeepOld refuses all rows and a stopped run stores nothing.
        EXPECT_EQ(table->RecordCount(), 31);
    }
}
