#include "import/paradox/ParadoxTable.h"

#include "tests/support/ParadoxTestFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString czechText(int length)
{
    const QString pattern = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy. ");
    QString text;
    while (text.size() < length)
        text += pattern;
    return text.left(length);
}

} // namespace

// Each kind of field written by the layout and read back: its value, and null for a blank field. A number
// or a logical that is zero or false is a value, not a blank.
TEST(ParadoxTable, FieldKinds)
{
    QByteArray picture(6000, '\0');
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<char>(i * 7);
    struct Case
    {
        const char *name;
        TPxTestField field;
        QVariant value;
        TPxTestOptions options = {};
    } cases[] = {
        {"alpha in code page 1250", {"Nazev", TPxFieldKind::Alpha, 20}, QStringLiteral("Žluťoučký kůň")},
        {"alpha in code page 852", {"Nazev", TPxFieldKind::Alpha, 20}, QStringLiteral("Čeřovka ďábel"), {852}},
        {"alpha of a level 3 table, code page 852", {"Nazev", TPxFieldKind::Alpha, 10}, QStringLiteral("Úhoř"), {1250, 3}},
        {"alpha filling its field", {"Kod", TPxFieldKind::Alpha, 5}, QStringLiteral("ABCDE")},
        {"date", {"Datum", TPxFieldKind::Date}, QDate(2026, 12, 15)},
        {"date of 1 January 1900", {"Datum", TPxFieldKind::Date}, QDate(1900, 1, 1)},
        {"short", {"Pocet", TPxFieldKind::Short}, -1234},
        {"long", {"Klic", TPxFieldKind::Long}, -123456789},
        {"long zero", {"Klic", TPxFieldKind::Long}, 0},
        {"autoincrement", {"UID", TPxFieldKind::AutoInc}, 42},
        {"number", {"Mnozstvi", TPxFieldKind::Number}, 1234.5678},
        {"negative number", {"Mnozstvi", TPxFieldKind::Number}, -0.5},
        {"number zero", {"Mnozstvi", TPxFieldKind::Number}, 0.0},
        {"money", {"Cena", TPxFieldKind::Money}, 99.99},
        {"logical true", {"Prijem", TPxFieldKind::Logical}, true},
        {"logical false", {"Prijem", TPxFieldKind::Logical}, false},
        {"time", {"Cas", TPxFieldKind::Time}, QTime(13, 45, 30, 250)},
        {"time at midnight", {"Cas", TPxFieldKind::Time}, QTime(0, 0)},
        {"timestamp", {"Zmeneno", TPxFieldKind::Timestamp}, QDateTime(QDate(2026, 12, 15), QTime(14, 39, 15, 500))},
        {"memo within its leader", {"Poznamka", TPxFieldKind::Memo, 30}, QStringLiteral("krátká poznámka")},
        {"memo in a block of small memos", {"Poznamka", TPxFieldKind::Memo, 20}, czechText(300)},
        {"memo in a block of its own", {"Poznamka", TPxFieldKind::Memo, 20}, czechText(5000)},
        {"memo in code page 852", {"Poznamka", TPxFieldKind::Memo, 11}, czechText(100), {852}},
        {"graphic in blocks of its own", {"Obrazek", TPxFieldKind::Graphic, 10}, picture},
        {"binary blob", {"Data", TPxFieldKind::Blob, 10}, picture.left(40)},
        {"bytes", {"Otisk", TPxFieldKind::Bytes, 4}, QByteArray("\x01\x00\xff\x7f", 4)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TABULKA.DB"));
        TParadoxTestFile file({c.field}, c.options);
        file.Append({{c.field.Name, c.value}});
        file.Append({});
        file.Write(path);
        const QByteArray before = fileBytes(path);

        TParadoxTable table(path);
        ASSERT_EQ(table.Fields().size(), 1u);
        EXPECT_EQ(table.Fields()[0].Name, c.field.Name);
        EXPECT_EQ(table.Fields()[0].Kind, c.field.Kind);
        EXPECT_EQ(table.FieldIndex(c.field.Name.toUpper()), 0);
        ASSERT_EQ(table.RecordCount(), 2);
        ASSERT_FALSE(table.Eof());
        EXPECT_EQ(table.Value(0), c.value);
        EXPECT_EQ(table.Value(0).typeId(), c.value.typeId());
        table.Next();
        EXPECT_TRUE(table.Value(0).isNull());
        table.Next();
        EXPECT_TRUE(table.Eof());
        EXPECT_EQ(fileBytes(path), before); // only ever read
    }
}

// Records over many blocks are read in the order of the block chain, whatever order the blocks lie in the
// file; First starts again.
TEST(ParadoxTable, RecordsFollowTheBlockChain)
{
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "chain backwards through the file" : "chain in file order");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SPOHYBY.DB"));
        TPxTestOptions options;
        options.ChainBackwards = backwards;
        TParadoxTestFile file({{"Klic", TPxFieldKind::Long}, {"Text", TPxFieldKind::Alpha, 40}}, options);
        for (int i = 1; i <= 200; ++i)
            file.Append({{"Klic", i}, {"Text", QStringLiteral("Pohyb %1").arg(i)}});
        ASSERT_GT(200 / file.RecordsPerBlock(), 5);
        file.Write(path);
        TParadoxTable table(path);
        for (int pass = 0; pass < 2; ++pass) {
            table.First();
            int expected = 1;
            for (; !table.Eof(); table.Next(), ++expected) {
                ASSERT_EQ(table.Value(0).toInt(), expected);
                ASSERT_EQ(table.Value(1).toString(), QStringLiteral("Pohyb %1").arg(expected));
            }
            EXPECT_EQ(expected, 201);
        }
    }

    // a table without records has no block
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("PRAZDNA.DB"));
    TParadoxTestFile({{"Klic", TPxFieldKind::Long}}).Write(empty);
    TParadoxTable table(empty);
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_TRUE(table.Eof());
    EXPECT_TRUE(table.Value(0).isNull());
}

// A file that does not fit its header is refused with a Czech text naming the file and the fault, before
// any record is read; a memo that lies outside its file is refused when it is reached.
TEST(ParadoxTable, FilesThatDoNotFitTheirHeader)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &db, const TParadoxTestFile &file)> damage;
        const char *fault;
    } cases[] = {
        {"more records in the header than in the blocks",
         [](const QString &db, const TParadoxTestFile &) { PatchTestFile(db, 6, LittleEndianBytes(31, 4)); },
         "počet záznamů v blocích (30) neodpovídá hlavičce (31)"},
        {"a block chain that loops",
         [](const QString &db, const TParadoxTestFile &f) {
             PatchTestFile(db, f.HeaderSize() + 1024, LittleEndianBytes(2, 2)); // block 2 points to itself
         },
         "řetěz datových bloků je porušen u bloku 2"},
        {"a block beyond the file's blocks",
         [](const QString &db, const TParadoxTestFile &f) {
             PatchTestFile(db, f.HeaderSize(), LittleEndianBytes(9, 2));
         },
         "řetěz datových bloků je porušen u bloku 9"},
        {"a file cut short",
         [](const QString &db, const TParadoxTestFile &f) { QFile(db).resize(f.HeaderSize() + 1500); },
         "blok 2 leží mimo soubor"},
        {"a record size that the fields do not give",
         [](const QString &db, const TParadoxTestFile &) { PatchTestFile(db, 0, LittleEndianBytes(17, 2)); },
         "délka záznamu 17 neodpovídá polím (54)"},
        {"a block whose last record is not at a record's place",
         [](const QString &db, const TParadoxTestFile &f) {
             PatchTestFile(db, f.HeaderSize() + 4, LittleEndianBytes(7, 2));
         },
         "blok 1 neodpovídá délce záznamu"},
        {"an unknown field kind",
         [](const QString &db, const TParadoxTestFile &) { PatchTestFile(db, 120, QByteArray(1, char(0x33))); },
         "pole Klic má neznámý typ 51"},
        {"a long field of another size",
         [](const QString &db, const TParadoxTestFile &) { PatchTestFile(db, 121, QByteArray(1, char(3))); },
         "pole Klic má neplatnou délku 3"},
        {"an unknown code page",
         [](const QString &db, const TParadoxTestFile &) { PatchTestFile(db, 106, LittleEndianBytes(437, 2)); },
         "neznámá kódová stránka 437"},
        {"a protected table",
         [](const QString &db, const TParadoxTestFile &) { PatchTestFile(db, 92, LittleEndianBytes(0x1234, 4)); },
         "tabulka je chráněna heslem"},
        {"an unknown block size",
         [](const QString &db, const TParadoxTestFile &) { PatchTestFile(db, 5, QByteArray(1, char(5))); },
         "neznámá velikost bloku (5)"},
        {"a header whose parts disagree",
         [](const QString &db, const TParadoxTestFile &) { PatchTestFile(db, 81, LittleEndianBytes(300, 2)); },
         "soubor neodpovídá své hlavičce"},
        {"no table at all",
         [](const QString &db, const TParadoxTestFile &) {
             QFile file(db);
             file.open(QIODevice::WriteOnly | QIODevice::Truncate);
             file.write("Toto není tabulka.");
         },
         "soubor neodpovídá své hlavičce"},
        {"the memo file missing",
         [](const QString &db, const TParadoxTestFile &) { QFile::remove(QFileInfo(db).dir().filePath("SCENIK.MB")); },
         "chybí soubor poznámek SCENIK.MB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("SCENIK.DB"));
        TParadoxTestFile file({{"Klic", TPxFieldKind::Long}, {"Nazev", TPxFieldKind::Alpha, 40},
                               {"Poznamka", TPxFieldKind::Memo, 10}});
        for (int i = 1; i <= 30; ++i)
            file.Append({{"Klic", i}, {"Nazev", QStringLiteral("Karta %1").arg(i)}});
        ASSERT_GT(file.RecordsPerBlock(), 10);
        ASSERT_LT(file.RecordsPerBlock(), 30);
        file.Write(db);
        c.damage(db, file);
        try {
            TParadoxTable table(db);
            ADD_FAILURE() << "a damaged file was opened";
        } catch (const EParadoxTableError &e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Tabulka %1: %2.").arg(QDir::toNativeSeparators(db), QString::fromUtf8(c.fault)));
        }
    }
}

// A memo whose pointer leads outside the memo file or does not fit its block is refused when the record
// that holds it is read; the records before it read as they are. A kind the reader does not read is
// refused by name when its value is asked for.
TEST(ParadoxTable, MemosThatDoNotFitTheirBlock)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("SPFH.DB"));
    TParadoxTestFile file({{"Klic", TPxFieldKind::Long}, {"Poznamka", TPxFieldKind::Memo, 12},
                           {"Castka", TPxFieldKind::Bcd}});
    file.Append({{"Klic", 1}, {"Poznamka", czechText(100)}});
    file.Append({{"Klic", 2}, {"Poznamka", czechText(3000)}});
    file.Write(db);
    const QString mb = dir.filePath(QStringLiteral("SPFH.MB"));
    const int pointerAt = file.HeaderSize() + 6 + 4 + 2; // the first record's memo pointer after its leader
    struct Case
    {
        const char *name;
        qint64 at;
        QByteArray bytes;
        int record;
    } cases[] = {
        {"a pointer beyond the memo file", pointerAt, LittleEndianBytes(0x100000, 4), 1},
        {"a small memo's entry with too little room", 4096 + 12 + 1, QByteArray(1, char(2)), 1},
        {"a memo of its own block in a block of another kind", 8192, QByteArray(1, char(3)), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        file.Write(db);
        if (c.at == pointerAt)
            PatchTestFile(db, c.at, c.bytes);
        else
            PatchTestFile(mb, c.at, c.bytes);
        TParadoxTable table(db);
        if (c.record == 2) {
            EXPECT_EQ(table.Value(1).toString(), czechText(100));
            table.Next();
        }
        try {
            table.Value(1);
            ADD_FAILURE() << "a memo outside its block was read";
        } catch (const EParadoxTableError &e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("poznámka pole Poznamka záznamu %1").arg(c.record)))
                << e.Message().toStdString();
        }
    }
    file.Write(db);
    PatchTestFile(db, pointerAt + 10 + 3, QByteArray(1, char(0x42))); // a value in the first record's BCD field
    TParadoxTable table(db);
    EXPECT_EQ(table.Value(0).toInt(), 1);
    try {
        table.Value(2);
        ADD_FAILURE() << "a BCD field was read";
    } catch (const EParadoxTableError &e) {
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("pole Castka je typu, který převod nečte.")));
    }
}
