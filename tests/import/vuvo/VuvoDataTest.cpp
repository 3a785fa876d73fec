/*
 * Feeds hand-made bytes to TVuvoData and checks what it reads. The tests follow the order the
 * reader needs: name the file, describe the fields, open with SetActive(true), then walk the
 * records with First, Next and Eof and read values through FindField. A file that does not fit its
 * layout is reported by Active() alone, while a bad field description or a looping memo text
 * throws EVuvoDataError.
 */
#include "import/vuvo/VuvoData.h"

#include "tests/support/VuvoTestFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// EXPECT is used because a gtest ASSERT cannot return from a function with a result. The QFile
// closes on return, so the bytes are on disk before a reader opens them.
QString vuvoWrite(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// A file of one record of the given bytes.
QByteArray vuvoOneRecord(const QByteArray &record)
{
    // The header has 6 bytes, with the record count from byte 0 and the record size from byte 4.
    // Just the low bytes are set, so a record may have at most 255 bytes. For "abcde" the header
    // is 1,0,0,0,5,0 and the file has 11 bytes.
    QByteArray bytes(6, '\0');
    bytes[0] = 1;
    bytes[4] = static_cast<char>(record.size());
    return bytes + record;
}

// The names read, record by record.
QStringList vuvoNames(TVuvoData &data)
{
    QStringList names;
    // First() rewinds, so the names can be read again from any position. On a closed reader Eof()
    // is true at once and the list stays empty. NAZEV finds the field Nazev because field names
    // ignore case.
    for (data.First(); !data.Eof(); data.Next())
        names << data.FindField(QStringLiteral("NAZEV"))->AsTrimString();
    return names;
}

TVuvoTestFile vuvoNamesFile(bool indexed)
{
    return TVuvoTestFile({{QStringLiteral("Nazev"), TVuvoKind::A, 4}}, indexed);
}

} // namespace

// Whether a file opens depends on its length and record size only; a file that does not fit stays closed
// without a word.
TEST(VuvoData, AFileOpensOnlyWhenItsLengthFitsItsHeader)
{
    QTemporaryDir dir;
    TVuvoTestFile file = vuvoNamesFile(false);
    for (const char *name : {"a", "b", "c"})
        file.Append({{QStringLiteral("Nazev"), QString::fromLatin1(name)}});
    // The length must be exactly 6 + count * size: three records of 4 bytes make 18. One byte more
    // gives 19, and a count of 4 would need 22, so both are refused. The file with the record
    // "abcde" agrees with its own header, but its size 5 is not the layout's 4.
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool active;
        QStringList records;
    } cases[] = {
        {"three records", file.Bytes(), true, {"a", "b", "c"}},
        {"a negative count counts the same", file.Bytes(-3), true, {"a", "b", "c"}},
        {"one byte more than the header says", file.Bytes() + QByteArray(1, 'x'), false, {}},
        {"a count larger than the records", file.Bytes(4), false, {}},
        {"no records", vuvoNamesFile(false).Bytes(), true, {}},
        {"a record size other than the layout's", vuvoOneRecord(QByteArray("abcde")), false, {}},
        {"a header cut short", QByteArray("\x01\x00", 2), false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        vuvoWrite(dir, QStringLiteral("SOUBOR.000"), c.bytes);
        TVuvoData data(dir.path(), QStringLiteral("SOUBOR.000"), false);
        // The fields have to be added before opening, because the header's record size is compared
        // with their sum.
        vuvoNamesFile(false).AddLayoutTo(data);
        data.SetActive(true);
        EXPECT_EQ(data.Active(), c.active);
        EXPECT_EQ(vuvoNames(data), c.records);
        EXPECT_TRUE(data.Eof());
    }
    TVuvoData missing(dir.path(), QStringLiteral("CHYBI.000"), false);
    vuvoNamesFile(false).AddLayoutTo(missing);
    // A missing file is no exception here either; the reader just stays closed.
    missing.SetActive(true);
    EXPECT_FALSE(missing.Active());
}

// In an indexed file a record whose first byte is not 0 is deleted; read without skipping, it is data.
TEST(VuvoData, DeletedRecordsAreSkippedWhenAsked)
{
    QTemporaryDir dir;
    TVuvoTestFile file = vuvoNamesFile(true);
    file.Append({{QStringLiteral("Nazev"), QStringLiteral("jed")}});
    // The second argument marks the record as deleted.
    file.Append({{QStringLiteral("Nazev"), QStringLiteral("dva")}}, true);
    file.Append({{QStringLiteral("Nazev"), QStringLiteral("tri")}});
    file.Write(dir.filePath(QStringLiteral("SKLAD.001")));
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipped" : "read");
        TVuvoData data(dir.path(), QStringLiteral("SKLAD.001"), skip);
        file.AddLayoutTo(data);
        data.SetActive(true);
        ASSERT_TRUE(data.Active());
        EXPECT_EQ(vuvoNames(data), (skip ? QStringList{"jed", "tri"} : QStringList{"jed", "dva", "tri"}));
        // The count includes the deleted record even when reading skips it, so it can be larger
        // than the number of records met in the loop.
        EXPECT_EQ(data.GetRecordCount(), 3);
        // The memo file's name puts T in place of the first character of the extension: .001
        // becomes .T01.
        EXPECT_EQ(data.MemoFileName(), dir.filePath(QStringLiteral("SKLAD.T01")));
    }
}

// Each kind of field from its bytes.
TEST(VuvoData, EachKindOfFieldReadsItsBytes)
{
    QTemporaryDir dir;
    // Numbers are packed two digits to a byte, so 12 30 with three digits is 123 and the last half
    // byte is unused. A fixed point is a big-endian integer: 0x3039 = 12345 with two decimals is
    // 123.45, and FFFFFF9C = -100 is -1. A date is a real count of days from which 693594 is
    // taken, so 693594.5 gives 0.5, noon of 30.12.1899. An empty date becomes -693594 and still
    // counts as not empty.
    struct Case
    {
        const char *name;
        TVuvoKind kind;
        int size, decimals;
        QByteArray bytes;
        QString text;
        double value;
        bool notEmpty;
    } cases[] = {
        {"three digits", TVuvoKind::N, 3, 0, QByteArray("\x12\x30", 2), "123", 123, true},
        {"four digits with a leading zero", TVuvoKind::N, 4, 0, QByteArray("\x01\x20", 2), "0120", 120, true},
        {"a negative fixed point", TVuvoKind::F, 7, 2, QByteArray("\xFF\xFF\xFF\x9C", 4), "-1", -1, true},
        {"a fixed point", TVuvoKind::F, 7, 2, QByteArray("\x00\x00\x30\x39", 4), "123.45", 123.45, true},
        {"an empty date", TVuvoKind::D, 0, 0, QByteArray(6, '\0'), "", -693594, true},
        {"noon of the epoch", TVuvoKind::D, 0, 0, ToVuvoReal48(693594.5), "30.12.1899 12:00:00", 0.5, true},
        {"a real", TVuvoKind::R, 0, 0, ToVuvoReal48(-2.75), "-2.75", -2.75, true},
        {"a zero real", TVuvoKind::R, 0, 0, QByteArray(6, '\0'), "0", 0, false},
        {"a text ended by a 0 byte", TVuvoKind::A, 8, 0, QByteArray("Abc\0xyz!", 8), "Abc", 0, true},
        {"a Czech letter", TVuvoKind::A, 1, 0, QByteArray("\x9C", 1), QStringLiteral("ť"), 0, true},
        {"a box-drawing character", TVuvoKind::A, 1, 0, QByteArray("\xC4", 1), QStringLiteral("¤"), 0, true},
        {"true", TVuvoKind::B, 0, 0, QByteArray("\x02", 1), "True", 2, true},
        {"false", TVuvoKind::B, 0, 0, QByteArray("\x00", 1), "False", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        vuvoWrite(dir, QStringLiteral("POLE"), vuvoOneRecord(c.bytes));
        TVuvoData data(dir.path(), QStringLiteral("POLE"), false);
        switch (c.kind) {
        case TVuvoKind::A:
            data.AddA(QStringLiteral("X"), 0, c.size);
            break;
        case TVuvoKind::N:
            data.AddN(QStringLiteral("X"), 0, c.size);
            break;
        case TVuvoKind::F:
            data.AddF(QStringLiteral("X"), 0, c.size, c.decimals);
            break;
        case TVuvoKind::D:
            data.AddD(QStringLiteral("X"), 0);
            break;
        case TVuvoKind::R:
            data.AddR(QStringLiteral("X"), 0);
            break;
        default:
            data.AddB(QStringLiteral("X"), 0);
        }
        // The record size follows from the field's kind and digits: a number of 3 digits takes 2
        // bytes, a fixed point of 7 digits takes 4, and dates and reals take 6.
        EXPECT_EQ(data.GetRecordSize(), c.bytes.size());
        data.SetActive(true);
        ASSERT_TRUE(data.Active());
        const TVuvoField &f = *data.FindField(QStringLiteral("x"));
        // For the empty date just the number and the flag are compared, not the text.
        if (c.kind != TVuvoKind::D || c.value > 0)
            EXPECT_EQ(f.AsString(), c.text);
        EXPECT_NEAR(f.AsFloat(), c.value, 1e-9);
        EXPECT_EQ(f.IsNotEmpty(), c.notEmpty);
    }
    TVuvoData data(dir.path(), QStringLiteral("POLE"), false);
    // A width of 15 with 4 decimals and a width of 0 are refused when the field is added, before
    // any file is opened.
    EXPECT_THROW(data.AddF(QStringLiteral("X"), 0, 15, 4), EVuvoDataError);
    EXPECT_THROW(data.AddF(QStringLiteral("X"), 0, 0, 0), EVuvoDataError);
}

// A memo text runs on through links; a chain that loops is an error, not an endless read.
TEST(VuvoData, MemoTextsFollowTheirLinks)
{
    QTemporaryDir dir;
    TVuvoTestFile file({{QStringLiteral("Popis"), TVuvoKind::T}});
    // The record holds just the text's position in the memo file; 0 means there is no text.
    file.Append({{QStringLiteral("Popis"), 4}});
    file.Append({{QStringLiteral("Popis"), 0}});
    file.Append({{QStringLiteral("Popis"), 0x2FE}});
    file.Write(dir.filePath(QStringLiteral("TEXTY.000")));
    // at 4: length 5, "AB", then a link to 0x100 where "CDE" follows; at 0x2FE: length 5 and at 0x300 a
    // link to itself
    QByteArray memo(0x310, 'x');
    // The length 5 counts the text without the link: "AB" gives 2, and the other 3 come from
    // 0x100. The literal is split after \x00 because the hex escape would otherwise swallow the
    // letters A and B. The explicit size keeps the zero bytes.
    memo.replace(4, 8, QByteArray("\x05\x00" "AB\x00\x01\x00\x00", 8));
    memo.replace(0x100, 3, QByteArray("CDE"));
    memo.replace(0x2FE, 6, QByteArray("\x05\x00\x00\x03\x00\x00", 6));
    vuvoWrite(dir, QStringLiteral("TEXTY.T00"), memo);

    TVuvoData data(dir.path(), QStringLiteral("TEXTY.000"), false);
    file.AddLayoutTo(data);
    data.SetActive(true);
    ASSERT_TRUE(data.Active());
    EXPECT_EQ(data.FindField(QStringLiteral("Popis"))->AsString(), QStringLiteral("ABCDE"));
    data.Next();
    EXPECT_EQ(data.FindField(QStringLiteral("Popis"))->AsString(), QString());
    data.Next();
    // The error comes from reading the text, not from Next(), so moving over such a record does no
    // harm.
    EXPECT_THROW(data.FindField(QStringLiteral("Popis"))->AsString(), EVuvoDataError);
}

// Pointed at another file of the layout, an open reader stays open on its first record.
TEST(VuvoData, AnotherFileOfTheLayout)
{
    QTemporaryDir dir;
    TVuvoTestFile first = vuvoNamesFile(false), second = vuvoNamesFile(false);
    first.Append({{QStringLiteral("Nazev"), QStringLiteral("jed")}});
    second.Append({{QStringLiteral("Nazev"), QStringLiteral("dva")}});
    second.Append({{QStringLiteral("Nazev"), QStringLiteral("tri")}});
    first.Write(dir.filePath(QStringLiteral("A.000")));
    second.Write(dir.filePath(QStringLiteral("B")));
    TVuvoData data(dir.path(), QStringLiteral("A.000"), false);
    first.AddLayoutTo(data);
    data.SetActive(true);
    // Takes a whole path, unlike the constructor with its folder and name. The layout stays, so
    // the new file must have the same record size.
    data.SetFileName(dir.filePath(QStringLiteral("B")));
    EXPECT_TRUE(data.Active());
    // A name without an extension gets ".T" for its memo file.
    EXPECT_EQ(data.MemoFileName(), dir.filePath(QStringLiteral("B.T")));
    // Read before any First(), this shows that the reader already stands on the new file's first
    // record.
    EXPECT_EQ(data.FindField(QStringLiteral("Nazev"))->AsTrimString(), QStringLiteral("dva"));
    // Two names, where the first file had one record, show that the count comes from the new
    // file's header.
    EXPECT_EQ(vuvoNames(data), (QStringList{"dva", "tri"}));
}
