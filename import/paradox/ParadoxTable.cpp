#include "import/paradox/ParadoxTable.h"

#include "import/vuvo/VuvoData.h"

#include "data/maintenance/TPxHeader.h"
#include "lib/util/FileNames.h"
#include "platform/sys/Cp1250Codec.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <optional>
#include <set>

namespace {

constexpr int kBlockHeaderSize = 6;  // next block, previous block, offset of the last record
constexpr int kBlobPointerSize = 10; // position in the memo file, length, modification number
constexpr int kMemoChunk = 4096;     // the memo file's blocks are multiples of it
constexpr int kSubIndexAt = 12;      // a block of small memos: its index of 64 entries of 5 bytes
constexpr int kSubEntries = 64;

bool isBlobKind(TPxFieldKind kind)
{
    switch (kind) {
    case TPxFieldKind::Memo:
    case TPxFieldKind::Blob:
    case TPxFieldKind::FmtMemo:
    case TPxFieldKind::Ole:
    case TPxFieldKind::Graphic:
        return true;
    default:
        return false;
    }
}

// The size a kind of fixed size has; 0 for the kinds whose size the descriptor gives.
int fixedSize(TPxFieldKind kind)
{
    switch (kind) {
    case TPxFieldKind::Date:
    case TPxFieldKind::Long:
    case TPxFieldKind::Time:
    case TPxFieldKind::AutoInc:
        return 4;
    case TPxFieldKind::Short:
        return 2;
    case TPxFieldKind::Money:
    case TPxFieldKind::Number:
    case TPxFieldKind::Timestamp:
        return 8;
    case TPxFieldKind::Logical:
        return 1;
    case TPxFieldKind::Bcd:
        return 17;
    default:
        return 0;
    }
}

bool knownKind(int code)
{
    switch (static_cast<TPxFieldKind>(code)) {
    case TPxFieldKind::Alpha:
    case TPxFieldKind::Date:
    case TPxFieldKind::Short:
    case TPxFieldKind::Long:
    case TPxFieldKind::Money:
    case TPxFieldKind::Number:
    case TPxFieldKind::Logical:
    case TPxFieldKind::Memo:
    case TPxFieldKind::Blob:
    case TPxFieldKind::FmtMemo:
    case TPxFieldKind::Ole:
    case TPxFieldKind::Graphic:
    case TPxFieldKind::Time:
    case TPxFieldKind::Timestamp:
    case TPxFieldKind::AutoInc:
    case TPxFieldKind::Bcd:
    case TPxFieldKind::Bytes:
        return true;
    }
    return false;
}

bool allZero(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (c)
            return false;
    return true;
}

// Values in the records are stored high byte first with the sign bit flipped, so that they sort as bytes.
quint64 bigEndian(const QByteArray &bytes)
{
    quint64 value = 0;
    for (const char c : bytes)
        value = value << 8 | static_cast<quint8>(c);
    return value;
}

qint32 flipped32(const QByteArray &bytes)
{
    return static_cast<qint32>(static_cast<quint32>(bigEndian(bytes)) ^ 0x80000000u);
}

// A positive number has its sign bit set; a negative one is stored with every bit inverted.
double storedDouble(const QByteArray &bytes)
{
    quint64 bits = bigEndian(bytes);
    bits = (bits & 0x8000000000000000ull) ? bits ^ 0x8000000000000000ull : ~bits;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Days counted from 1 January 0001 as day 1.
QDate dayNumber(qint64 days)
{
    return QDate(1, 1, 1).addDays(days - 1);
}

// The memo file beside the table: the same name with ".MB", in any case of its letters.
QString memoPath(const QString &path)
{
    const QFileInfo info(path);
    return FindPathIgnoringCase(info.absolutePath(), info.completeBaseName() + QStringLiteral(".MB"));
}

} // namespace

TParadoxTable::TParadoxTable(const QString &path)
    : m_path(path)
    , m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("soubor nelze otevřít (%1)").arg(m_file.errorString()));
    readHeader();
    First();
}

void TParadoxTable::fail(const QString &fault) const
{
    throw EParadoxTableError(QStringLiteral("Tabulka %1: %2.").arg(QDir::toNativeSeparators(m_path), fault));
}

QByteArray TParadoxTable::readAt(QFile &file, qint64 position, qint64 size) const
{
    if (position < 0 || size < 0 || position + size > file.size() || !file.seek(position))
        fail(QStringLiteral("údaje leží mimo soubor %1").arg(QFileInfo(file.fileName()).fileName()));
    const QByteArray bytes = file.read(size);
    if (bytes.size() != size)
        fail(QStringLiteral("soubor %1 nelze přečíst").arg(QFileInfo(file.fileName()).fileName()));
    return bytes;
}

void TParadoxTable::readHeader()
{
    std::optional<TPxHeader> header;
    try {
        header.emplace(m_file);
    } catch (const EInvalidHeader &) {
        fail(QStringLiteral("soubor neodpovídá své hlavičce"));
    }
    const QByteArray &main = header->MainHeader();
    const auto word = [&main](int at) { return int(qFromLittleEndian<quint16>(main.constData() + at)); };
    if (header->Version() < 0)
        fail(QStringLiteral("neznámá verze tabulky"));
    if (header->FileType() != 0 && header->FileType() != 2)
        fail(QStringLiteral("soubor není datovým souborem tabulky"));
    if (header->PasswordChecksum() != 0)
        fail(QStringLiteral("tabulka je chráněna heslem"));

    m_recordSize = word(0);
    m_headerSize = header->HeaderBlockSize();
    m_recordCount = header->RecordCount();
    const int blockKb = quint8(main.at(5));
    if (blockKb != 1 && blockKb != 2 && blockKb != 3 && blockKb != 4 && blockKb != 8 && blockKb != 16 && blockKb != 32)
        fail(QStringLiteral("neznámá velikost bloku (%1)").arg(blockKb));
    m_blockSize = blockKb * 1024;
    if (m_headerSize < word(81) || m_headerSize > m_file.size())
        fail(QStringLiteral("délka hlavičky neodpovídá souboru"));
    if (m_recordCount < 0)
        fail(QStringLiteral("záporný počet záznamů"));

    if (header->Version() >= 40) {
        m_codePage = qFromLittleEndian<quint16>(header->Extension().constData() + 106 - TPxHeader::MainSize);
        if (m_codePage != 852 && m_codePage != 1250)
            fail(QStringLiteral("neznámá kódová stránka %1").arg(m_codePage));
    }

    const QByteArray &descriptors = header->Descriptors();
    int offset = 0;
    bool hasBlobs = false;
    for (int i = 0; i < header->FieldCount(); ++i) {
        const QByteArray &rawName = header->FieldNames().at(i);
        if (rawName.isNull())
            fail(QStringLiteral("název pole %1 není ukončen").arg(i + 1));
        TPxField field;
        field.Name = text(rawName.left(rawName.size() - 1));
        const int code = quint8(descriptors.at(2 * i));
        field.Size = quint8(descriptors.at(2 * i + 1));
        if (!knownKind(code))
            fail(QStringLiteral("pole %1 má neznámý typ %2").arg(field.Name).arg(code));
        field.Kind = static_cast<TPxFieldKind>(code);
        const int expected = fixedSize(field.Kind);
        if (field.Size <= 0 || (expected && field.Size != expected) ||
            (isBlobKind(field.Kind) && field.Size < kBlobPointerSize))
            fail(QStringLiteral("pole %1 má neplatnou délku %2").arg(field.Name).arg(field.Size));
        hasBlobs = hasBlobs || isBlobKind(field.Kind);
        field.Offset = offset;
        offset += field.Size;
        m_fields.push_back(field);
    }
    if (offset != m_recordSize || m_recordSize <= 0 || m_recordSize + kBlockHeaderSize > m_blockSize)
        fail(QStringLiteral("délka záznamu %1 neodpovídá polím (%2)").arg(m_recordSize).arg(offset));

    if (hasBlobs) {
        const QString memo = memoPath(m_path);
        if (memo.isEmpty())
            fail(QStringLiteral("chybí soubor poznámek %1.MB").arg(QFileInfo(m_path).completeBaseName()));
        m_memo.setFileName(memo);
        if (!m_memo.open(QIODevice::ReadOnly))
            fail(QStringLiteral("soubor poznámek nelze otevřít (%1)").arg(m_memo.errorString()));
    }
    readBlocks(word(14), word(12));
}

// The chain of data blocks from the first one: each block inside the file and the chain's records as
// many as the header counts.
void TParadoxTable::readBlocks(int firstBlock, int fileBlocks)
{
    std::set<int> seen;
    qint64 records = 0;
    for (int block = firstBlock; block != 0;) {
        if (block > fileBlocks || !seen.insert(block).second)
            fail(QStringLiteral("řetěz datových bloků je porušen u bloku %1").arg(block));
        const qint64 position = m_headerSize + qint64(block - 1) * m_blockSize;
        if (position + m_blockSize > m_file.size())
            fail(QStringLiteral("blok %1 leží mimo soubor").arg(block));
        const QByteArray head = readAt(m_file, position, kBlockHeaderSize);
        const int next = qFromLittleEndian<quint16>(head.constData());
        const int lastAt = qFromLittleEndian<quint16>(head.constData() + 4);
        int count = 0;
        if (lastAt >= 0x8000) { // negative: an empty block
            count = 0;
        } else if (lastAt % m_recordSize == 0) {
            count = lastAt / m_recordSize + 1;
        } else {
            fail(QStringLiteral("blok %1 neodpovídá délce záznamu").arg(block));
        }
        if (kBlockHeaderSize + qint64(count) * m_recordSize > m_blockSize)
            fail(QStringLiteral("blok %1 přesahuje svou délku").arg(block));
        if (count > 0)
            m_blocks.push_back({position, count});
        records += count;
        block = next;
    }
    if (records != m_recordCount)
        fail(QStringLiteral("počet záznamů v blocích (%1) neodpovídá hlavičce (%2)").arg(records).arg(m_recordCount));
}

int TParadoxTable::FieldIndex(const QString &name) const
{
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void TParadoxTable::First()
{
    m_recNo = 0;
    m_block = 0;
    m_inBlock = 0;
    m_blockBytes.clear();
    loadRecord();
}

void TParadoxTable::Next()
{
    if (Eof())
        return;
    ++m_recNo;
    if (++m_inBlock >= m_blocks[m_block].Records) {
        ++m_block;
        m_inBlock = 0;
        m_blockBytes.clear();
    }
    loadRecord();
}

void TParadoxTable::loadRecord()
{
    if (Eof()) {
        m_record.clear();
        return;
    }
    const TBlock &block = m_blocks[m_block];
    if (m_blockBytes.isEmpty())
        m_blockBytes = readAt(m_file, block.Position, kBlockHeaderSize + qint64(block.Records) * m_recordSize);
    m_record = m_blockBytes.mid(kBlockHeaderSize + m_inBlock * m_recordSize, m_recordSize);
}

QString TParadoxTable::text(const QByteArray &bytes) const
{
    const qsizetype end = bytes.indexOf('\0');
    const QByteArray used = end < 0 ? bytes : bytes.left(end);
    return m_codePage == 1250 ? FromCp1250(used) : ConvertVuvoText(used);
}

QByteArray TParadoxTable::blob(const TPxField &field, const QByteArray &bytes) const
{
    const int leader = field.Size - kBlobPointerSize;
    const char *pointer = bytes.constData() + leader;
    const quint32 position = qFromLittleEndian<quint32>(pointer);
    const quint32 length = qFromLittleEndian<quint32>(pointer + 4);
    if (length <= quint32(leader))
        return bytes.left(int(length));
    const auto broken = [&](const QString &why) {
        fail(QStringLiteral("poznámka pole %1 záznamu %2 %3").arg(field.Name).arg(m_recNo + 1).arg(why));
    };
    const qint64 blockAt = position & 0xFFFFFF00u;
    const int index = int(position & 0xFFu);
    if (blockAt == 0 || blockAt + 3 > m_memo.size())
        broken(QStringLiteral("leží mimo soubor poznámek"));
    const QByteArray head = readAt(m_memo, blockAt, 3);
    const int type = quint8(head.at(0));
    const qint64 blockLength = qint64(qFromLittleEndian<quint16>(head.constData() + 1)) * kMemoChunk;
    if (blockLength == 0 || blockAt + blockLength > m_memo.size())
        broken(QStringLiteral("leží mimo soubor poznámek"));
    if (index == 0xFF) { // a block of its own
        if (type != 2 || length > blockLength - 9)
            broken(QStringLiteral("neodpovídá svému bloku"));
        return readAt(m_memo, blockAt + 9, length);
    }
    if (type != 3 || index >= kSubEntries)
        broken(QStringLiteral("neodpovídá svému bloku"));
    const QByteArray entry = readAt(m_memo, blockAt + kSubIndexAt + 5 * index, 5);
    const qint64 dataAt = qint64(quint8(entry.at(0))) * 16;
    const qint64 room = qint64(quint8(entry.at(1))) * 16;
    if (dataAt < kSubIndexAt + 5 * kSubEntries || room < length || dataAt + length > blockLength)
        broken(QStringLiteral("neodpovídá svému bloku"));
    return readAt(m_memo, blockAt + dataAt, length);
}

QVariant TParadoxTable::Value(int index) const
{
    const TPxField &field = m_fields.at(std::size_t(index));
    if (Eof())
        return QVariant();
    const QByteArray bytes = m_record.mid(field.Offset, field.Size);
    if (allZero(bytes))
        return QVariant();
    switch (field.Kind) {
    case TPxFieldKind::Alpha: {
        const QString value = text(bytes);
        return value.isEmpty() ? QVariant() : QVariant(value);
    }
    case TPxFieldKind::Date:
        return dayNumber(flipped32(bytes));
    case TPxFieldKind::Short:
        return int(static_cast<qint16>(quint16(bigEndian(bytes)) ^ 0x8000u));
    case TPxFieldKind::Long:
    case TPxFieldKind::AutoInc:
        return int(flipped32(bytes));
    case TPxFieldKind::Money:
    case TPxFieldKind::Number:
        return storedDouble(bytes);
    case TPxFieldKind::Logical:
        return (quint8(bytes.at(0)) & 0x7F) != 0;
    case TPxFieldKind::Time:
        return QTime::fromMSecsSinceStartOfDay(flipped32(bytes));
    case TPxFieldKind::Timestamp: {
        const auto ms = qint64(std::llround(storedDouble(bytes)));
        constexpr qint64 day = 86400000;
        return QDateTime(dayNumber(ms / day), QTime::fromMSecsSinceStartOfDay(int(ms % day)));
    }
    case TPxFieldKind::Memo: {
        const QByteArray data = blob(field, bytes);
        return data.isEmpty() ? QVariant() : QVariant(text(data));
    }
    case TPxFieldKind::Blob:
    case TPxFieldKind::FmtMemo:
    case TPxFieldKind::Ole:
    case TPxFieldKind::Graphic: {
        const QByteArray data = blob(field, bytes);
        return data.isEmpty() ? QVariant() : QVariant(data);
    }
    case TPxFieldKind::Bytes:
        return bytes;
    case TPxFieldKind::Bcd:
        break;
    }
    fail(QStringLiteral("pole %1 je typu, který převod nečte").arg(field.Name));
}
