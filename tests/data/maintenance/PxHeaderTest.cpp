/*
 * Builds table headers byte by byte and checks how TPxHeader reads them, refuses them and writes
 * them back. A HeaderLayout goes through makeHeader, and readHeader hands the bytes to the
 * constructor through a memory buffer, so parsing and its exceptions happen there. The refusal
 * rows pass too few bytes, a layout out of range, or a sound header with one word changed. The
 * write tests use a temporary file, because WriteParts takes a file name: the object is read
 * first, and what it then holds is the source of the bytes written.
 */
#include "data/maintenance/TPxHeader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// The defaults give a header that reads without error, so an empty initializer serves as the sound
// starting point. The next field number must stay above the field count.
struct HeaderLayout
{
    int fileVersion = 12;
    int fields = 2;
    int auxCount = 0;
    int nextFieldNumber = 3;
    quint32 checksum = 0;
};

// Keeps the low 16 bits of the value and does not check the offset, so the array must already
// reach offset + 2.
void putWord(QByteArray &bytes, int offset, int value)
{
    qToLittleEndian<quint16>(quint16(value), bytes.data() + offset);
}

void putDword(QByteArray &bytes, int offset, qint32 value)
{
    qToLittleEndian<qint32>(value, bytes.data() + offset);
}

// A header laid out as the format places its parts, each part filled with its own byte so that a
// test can tell them apart.
QByteArray makeHeader(const HeaderLayout &layout)
{
    QByteArray bytes(88, '\0');
    putWord(bytes, 2, 2048);
    bytes[4] = 0;
    putDword(bytes, 6, 1234);
    putWord(bytes, 33, layout.fields);
    bytes[46] = 0x21;
    bytes[57] = char(layout.fileVersion);
    bytes[61] = char(layout.auxCount);
    putDword(bytes, 73, 77);
    const bool extension = layout.fileVersion >= 5 && layout.fileVersion <= 12;
    if (layout.fileVersion > 12) {
        putWord(bytes, 81, 88);
        return bytes;
    }
    // Without the extension the checksum lies in the main header. With it, the 32 bytes must be
    // appended first, since offsets 92 and 100 lie past the 88 bytes present until then.
    if (!extension)
        putDword(bytes, 37, qint32(layout.checksum));
    else {
        bytes.append(QByteArray(32, '\0'));
        putDword(bytes, 92, qint32(layout.checksum));
        putWord(bytes, 100, layout.nextFieldNumber);
    }
    const int n = layout.fields;
    bytes.append(QByteArray(2 * n, 'D'));
    bytes.append(QByteArray(4 + 4 * n, 'P'));
    bytes.append(QByteArray(layout.fileVersion == 12 ? 261 : 79, 'T'));
    for (int i = 0; i < n; ++i)
        bytes.append(QByteArray("F") + QByteArray::number(i + 1) + '\0');
    if (layout.auxCount) {
        // The entries are rounded up to whole 256-byte blocks and n more bytes follow. One entry
        // with two fields: 26 → 256, + 2 = 258.
        const int entries = layout.auxCount * (n + 24);
        bytes.append(QByteArray((entries + 255) / 256 * 256 + n, 'A'));
    }
    if (extension) {
        // Taken before the numbers are appended, so that it is their start, counted from 88 and
        // not from the first byte. In the default layout they start at 403 and the word holds 315;
        // the sort order follows at 407, stored as 319.
        putWord(bytes, 102, int(bytes.size()) - 88);
        for (int i = 0; i < n; ++i) {
            QByteArray number(2, '\0');
            putWord(number, 0, i + 1);
            bytes.append(number);
        }
        putWord(bytes, 110, int(bytes.size()) - 88);
        bytes.append(QByteArrayLiteral("ascii\0"));
    }
    // Must come last, as it records the full length: 413 for the default layout.
    putWord(bytes, 81, int(bytes.size()));
    return bytes;
}

// Takes a copy because QBuffer needs an array it may change. Copy and buffer are gone on return,
// so the header must have read everything it reports inside its constructor.
TPxHeader readHeader(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return TPxHeader(buffer);
}

// Pairs the byte stored at offset 57 with the version expected from it. Several bytes share a
// version, such as 5 and 9 for 40; -1 marks a level the reader does not know.
struct VersionRow
{
    const char *name;
    int fileVersion;
    int version;
    int tableNameSize;
};

class PxHeaderVersion : public ::testing::TestWithParam<VersionRow>
{};

TEST_P(PxHeaderVersion, ReadsEveryPartOfItsLevel)
{
    const VersionRow &row = GetParam();
    HeaderLayout layout;
    layout.fileVersion = row.fileVersion;
    layout.checksum = 0xCAFE;
    const TPxHeader header = readHeader(makeHeader(layout));
    EXPECT_EQ(header.Version(), row.version);
    EXPECT_EQ(header.RecordCount(), 1234);
    EXPECT_EQ(header.AutoIncValue(), 77);
    EXPECT_EQ(header.ValVersion(), 0x21);
    EXPECT_EQ(header.HeaderBlockSize(), 2048);
    // For an unknown level makeHeader stops after 88 bytes, so only values of the main header can
    // be compared.
    if (row.version < 0) {
        EXPECT_TRUE(header.Descriptors().isNull());
        return;
    }
    EXPECT_EQ(header.TableNameSize(), row.tableNameSize);
    EXPECT_EQ(header.TableName().size(), row.tableNameSize);
    EXPECT_EQ(header.FieldCount(), 2);
    ASSERT_EQ(header.FieldNames().size(), 2);
    // The literal is three bytes long: a field name keeps its closing zero byte.
    EXPECT_EQ(header.FieldNames().at(1), QByteArrayLiteral("F2\0"));
    EXPECT_EQ(header.PasswordChecksum(), 0xCAFEu);
    EXPECT_EQ(header.Extension().size(), row.version >= 40 ? 32 : 0);
    EXPECT_EQ(header.SortOrder().isNull(), row.version < 40);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, PxHeaderVersion,
    ::testing::Values(VersionRow{"byte3_level30", 3, 30, 79}, VersionRow{"byte4_level35", 4, 35, 79},
                      VersionRow{"byte5_level40", 5, 40, 79}, VersionRow{"byte9_level40", 9, 40, 79},
                      VersionRow{"byte10_level50", 10, 50, 79}, VersionRow{"byte11_level50", 11, 50, 79},
                      VersionRow{"byte12_level70", 12, 70, 261}, VersionRow{"byte13_unknown", 13, -1, 79}),
    [](const auto &info) { return std::string(info.param.name); });

// The bytes come from a function, so a header is built when its test runs and not while the suite
// is registered.
struct InvalidRow
{
    const char *name;
    std::function<QByteArray()> bytes;
};

class PxHeaderInvalid : public ::testing::TestWithParam<InvalidRow>
{};

TEST_P(PxHeaderInvalid, IsRefused)
{
    EXPECT_THROW(readHeader(GetParam().bytes()), EInvalidHeader);
}

// Sets both numbers so that a row can break one rule alone: 256 fields go with a next number of
// 300, which leaves the count itself as the reason for refusal.
QByteArray withFields(int fields, int next)
{
    HeaderLayout layout;
    layout.fields = fields;
    layout.nextFieldNumber = next;
    return makeHeader(layout);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, PxHeaderInvalid,
    ::testing::Values(InvalidRow{"shorterThanMainHeader", [] { return QByteArray(40, '\0'); }},
                      InvalidRow{"noFields", [] { return withFields(0, 3); }},
                      InvalidRow{"fieldCount256", [] { return withFields(256, 300); }},
                      InvalidRow{"fieldCountNotBelowNextFieldNumber", [] { return withFields(3, 3); }},
                      InvalidRow{"unknownLevelEndingAfter88",
                                 [] {
                                     HeaderLayout layout;
                                     layout.fileVersion = 13;
                                     QByteArray bytes = makeHeader(layout);
                                     putWord(bytes, 81, 120);
                                     return bytes;
                                 }},
                      InvalidRow{"endOfHeaderMisplaced",
                                 [] {
                                     QByteArray bytes = makeHeader({});
                                     // 413 becomes 414, one past the real end.
                                     putWord(bytes, 81, qFromLittleEndian<quint16>(bytes.constData() + 81) + 1);
                                     return bytes;
                                 }},
                      InvalidRow{"fieldNumbersMisplaced",
                                 [] {
                                     QByteArray bytes = makeHeader({});
                                     // 315 becomes 313, which points into the last field name.
                                     putWord(bytes, 102, qFromLittleEndian<quint16>(bytes.constData() + 102) - 2);
                                     return bytes;
                                 }},
                      InvalidRow{"fieldNumberTooHigh",
                                 [] {
                                     QByteArray bytes = makeHeader({});
                                     // The stored offset plus 88 finds the first field number; 9
                                     // replaces 1 while the next field number is 3.
                                     putWord(bytes, qFromLittleEndian<quint16>(bytes.constData() + 102) + 88, 9);
                                     return bytes;
                                 }},
                      InvalidRow{"cutShort", [] { return makeHeader({}).left(200); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PxHeader, AuxiliaryPartIsRoundedToWholeBlocks)
{
    HeaderLayout layout;
    layout.fileVersion = 10;
    layout.fields = 3;
    // Raised along with the field count; with the default 3 the header would be refused.
    layout.nextFieldNumber = 4;
    layout.auxCount = 11; // 11 × 27 = 297 → 512, + 3
    const TPxHeader header = readHeader(makeHeader(layout));
    EXPECT_TRUE(header.HasAux());
    EXPECT_EQ(header.AuxSize(), 515);
    EXPECT_EQ(header.Aux(), QByteArray(515, 'A'));
}

TEST(PxHeader, FieldNameWithoutTerminatorStaysUnset)
{
    HeaderLayout layout;
    layout.fileVersion = 4;
    layout.fields = 1;
    QByteArray bytes = makeHeader(layout);
    // The parts before the name come to 177 bytes. File version 4 puts nothing after the names, so
    // the replacement runs to the end and only the end word must follow, now 433.
    const qsizetype nameAt = 88 + 2 + 8 + 79;
    bytes.replace(nameAt, 3, QByteArray(256, 'N'));
    putWord(bytes, 81, int(bytes.size()));
    const TPxHeader header = readHeader(bytes);
    ASSERT_EQ(header.FieldNames().size(), 1);
    EXPECT_TRUE(header.FieldNames().at(0).isNull());
}

TEST(PxHeader, MissingFileIsAnInvalidHeader)
{
    EXPECT_THROW(TPxHeader(QStringLiteral("/nonexistent/TABLE.DB")), EInvalidHeader);
}

// Writing a part also rewrites the words that describe it, and changedOffsets lists those: for the
// auxiliary part its count, the end of the header and the two offsets of the parts behind it.
struct WriteRow
{
    const char *name;
    int parts;
    QList<int> changedOffsets; // of the main header and extension
    bool auxChanged;
    bool fieldNumbersChanged;
};

class PxHeaderWrite : public ::testing::TestWithParam<WriteRow>
{};

// The file on disk is spoiled in every byte the object holds; writing some parts back must restore
// exactly those bytes and leave the rest as spoiled.
TEST_P(PxHeaderWrite, RestoresOnlyTheChosenParts)
{
    const WriteRow &row = GetParam();
    HeaderLayout layout;
    layout.fields = 2;
    layout.auxCount = 1;
    const QByteArray original = makeHeader(layout);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("TABLE.DB"));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(original);
    file.close();
    const TPxHeader header(fileName);
    // 0xEE occurs in none of the bytes expected back, so a restored byte cannot pass for a spoiled
    // one.
    const QByteArray spoiled(original.size(), '\xEE');
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(spoiled);
    file.close();

    header.WriteParts(fileName, row.parts);

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    ASSERT_EQ(written.size(), original.size());
    // Adds up to 403; with 258 auxiliary bytes the field numbers lie at 661 to 664. Bytes 120 to
    // 402 and the sort order from 665 match no branch below and must stay spoiled.
    const qsizetype auxAt = 88 + 32 + 4 + 12 + 261 + 6;
    const qsizetype auxEnd = auxAt + header.AuxSize();
    const qsizetype numbersEnd = auxEnd + 4;
    for (qsizetype i = 0; i < written.size(); ++i) {
        bool expectOriginal = false;
        if (i < 120) {
            // The count at 61 is a single byte, the other entries are words.
            for (int offset : row.changedOffsets)
                expectOriginal = expectOriginal || (i >= offset && i < offset + (offset == 61 ? 1 : 2));
        } else if (i >= auxAt && i < auxEnd)
            expectOriginal = row.auxChanged;
        else if (i >= auxEnd && i < numbersEnd)
            expectOriginal = row.fieldNumbersChanged;
        SCOPED_TRACE(i);
        EXPECT_EQ(written.at(i), expectOriginal ? original.at(i) : spoiled.at(i));
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, PxHeaderWrite,
                         ::testing::Values(WriteRow{"auxAlone", 32, {61, 81, 102, 110}, true, false},
                                           WriteRow{"fieldNumbersAlone", 64, {100}, false, true},
                                           WriteRow{"nothing", 0, {}, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PxHeader, MainHeaderWrittenBackCarriesNewAutoIncValue)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("TABLE.DB"));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(makeHeader({}));
    file.close();
    TPxHeader header(fileName);
    // The file holds 77 until WriteParts runs, and a fresh object does the final reading.
    header.SetAutoIncValue(5000);
    header.WriteParts(fileName, TPxHeader::phMain);
    EXPECT_EQ(TPxHeader(fileName).AutoIncValue(), 5000);
}

} // namespace
