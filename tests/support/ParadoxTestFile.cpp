#include "tests/support/ParadoxTestFile.h"

#include "tests/support/VuvoTestFile.h"

#include "platform/sys/Cp1250Codec.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

constexpr int kChunk = 4096;
constexpr int kSubDataStart = 336; // after the block head and the index of 64 entries of 5 bytes

int kindSize(const TPxTestField &field)
{
    switch (field.Kind) {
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
        return field.Size;
    }
}

void putLe(QByteArray &b, qint64 at, qint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

QByteArray bigEndian(quint64 value, int bytes)
{
    QByteArray b(bytes, '\0');
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        b[i] = static_cast<char>(value & 0xFF);
    return b;
}

QByteArray storedDouble(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    bits = (bits & 0x8000000000000000ull) ? ~bits : bits | 0x8000000000000000ull;
    return bigEndian(bits, 8);
}

qint64 dayNumber(const QDate &date)
{
    return QDate(1, 1, 1).daysTo(date) + 1;
}

} // namespace

QByteArray LittleEndianBytes(qint64 value, int size)
{
    QByteArray b(size, '\0');
    putLe(b, 0, value, size);
    return b;
}

void PatchTestFile(const QString &path, qint64 position, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(position) || file.write(bytes) != bytes.size())
        throw std::runtime_error("the test file cannot be patched");
}

TParadoxTestFile::TParadoxTestFile(std::vector<TPxTestField> layout, TPxTestOptions options)
    : m_layout(std::move(layout))
    , m_options(options)
{
    for (const TPxTestField &field : m_layout)
        m_recordSize += kindSize(field);
    // the memo file's own header block
    m_memo = QByteArray(kChunk, '\0');
    putLe(m_memo, 1, 1, 2);
    putLe(m_memo, 11, kChunk, 2);
    putLe(m_memo, 13, kChunk, 2);
    m_memo[16] = 0x10;
    putLe(m_memo, 17, 64, 2);
    putLe(m_memo, 19, 2048, 2);
}

QByteArray TParadoxTestFile::storeBlob(const QByteArray &data)
{
    const int chunks16 = int((data.size() + 15) / 16);
    if (data.size() <= 2048) {
        if (!m_subBlock || m_subEntries == 64 || m_subFree + chunks16 * 16 > kChunk) {
            m_subBlock = m_memo.size();
            m_memo.append(QByteArray(kChunk, '\0'));
            m_memo[m_subBlock] = 3;
            putLe(m_memo, m_subBlock + 1, 1, 2);
            m_subEntries = 0;
            m_subFree = kSubDataStart;
        }
        const qint64 entry = m_subBlock + 12 + 5 * m_subEntries;
        m_memo[entry] = static_cast<char>(m_subFree / 16);
        m_memo[entry + 1] = static_cast<char>(chunks16);
        putLe(m_memo, entry + 2, 1, 2);
        m_memo[entry + 4] = static_cast<char>(data.size() % 16);
        m_memo.replace(m_subBlock + m_subFree, data.size(), data);
        m_subFree += chunks16 * 16;
        return LittleEndianBytes(m_subBlock | m_subEntries++, 4);
    }
    const qint64 at = m_memo.size();
    const int chunks = int((9 + data.size() + kChunk - 1) / kChunk);
    m_memo.append(QByteArray(qint64(chunks) * kChunk, '\0'));
    m_memo[at] = 2;
    putLe(m_memo, at + 1, chunks, 2);
    putLe(m_memo, at + 3, data.size(), 4);
    putLe(m_memo, at + 7, 1, 2);
    m_memo.replace(at + 9, data.size(), data);
    return LittleEndianBytes(at | 0xFF, 4);
}

QByteArray TParadoxTestFile::encode(const TPxTestField &field, const QVariant &value)
{
    const int size = kindSize(field);
    if (!value.isValid() || value.isNull())
        return QByteArray(size, '\0');
    const auto text = [this](const QString &s) {
        return m_options.CodePage == 1250 && m_options.FileVersion >= 5 ? ToCp1250(s) : ToVuvoText(s);
    };
    switch (field.Kind) {
    case TPxFieldKind::Alpha:
        return text(value.toString()).leftJustified(size, '\0', true);
    case TPxFieldKind::Date:
        return bigEndian(quint32(dayNumber(value.toDate())) ^ 0x80000000u, 4);
    case TPxFieldKind::Short:
        return bigEndian(quint16(qint16(value.toInt())) ^ 0x8000u, 2);
    case TPxFieldKind::Long:
    case TPxFieldKind::AutoInc:
        return bigEndian(quint32(qint32(value.toInt())) ^ 0x80000000u, 4);
    case TPxFieldKind::Money:
    case TPxFieldKind::Number:
        return storedDouble(value.toDouble());
    case TPxFieldKind::Logical:
        return QByteArray(1, value.toBool() ? char(0x81) : char(0x80));
    case TPxFieldKind::Time:
        return bigEndian(quint32(value.toTime().msecsSinceStartOfDay()) ^ 0x80000000u, 4);
    case TPxFieldKind::Timestamp: {
        const QDateTime dt = value.toDateTime();
        return storedDouble(double(dayNumber(dt.date())) * 86400000.0 + dt.time().msecsSinceStartOfDay());
    }
    case TPxFieldKind::Memo:
    case TPxFieldKind::Blob:
    case TPxFieldKind::FmtMemo:
    case TPxFieldKind::Ole:
    case TPxFieldKind::Graphic: {
        const QByteArray data = field.Kind == TPxFieldKind::Memo ? text(value.toString()) : value.toByteArray();
        const int leader = size - 10;
        QByteArray bytes = data.left(leader).leftJustified(leader, '\0', true);
        bytes += data.size() <= leader ? LittleEndianBytes(0, 4) : storeBlob(data);
        bytes += LittleEndianBytes(data.size(), 4);
        bytes += LittleEndianBytes(1, 2);
        return bytes;
    }
    case TPxFieldKind::Bytes:
        return value.toByteArray().leftJustified(size, '\0', true);
    case TPxFieldKind::Bcd:
        break;
    }
    throw std::runtime_error("the test file writes no such field kind");
}

void TParadoxTestFile::Append(const QVariantMap &values)
{
    QByteArray record;
    for (const TPxTestField &field : m_layout)
        record += encode(field, values.value(field.Name));
    m_records.push_back(record);
}

int TParadoxTestFile::HeaderSize() const
{
    return int(header().size());
}

QByteArray TParadoxTestFile::header() const
{
    const int fields = int(m_layout.size());
    const bool extension = m_options.FileVersion >= 5;
    const int blockSize = m_options.BlockKb * 1024;
    const int perBlock = (blockSize - 6) / m_recordSize;
    const int blocks = int((m_records.size() + perBlock - 1) / perBlock);
    QByteArray h(88, '\0');
    putLe(h, 0, m_recordSize, 2);
    h[4] = 2;
    h[5] = static_cast<char>(m_options.BlockKb);
    putLe(h, 6, qint64(m_records.size()), 4);
    putLe(h, 10, blocks, 2);
    putLe(h, 12, blocks, 2);
    putLe(h, 14, blocks == 0 ? 0 : (m_options.ChainBackwards ? blocks : 1), 2);
    putLe(h, 16, blocks == 0 ? 0 : (m_options.ChainBackwards ? 1 : blocks), 2);
    putLe(h, 33, fields, 2);
    h[57] = static_cast<char>(m_options.FileVersion);
    if (extension) {
        h.append(QByteArray(32, '\0'));
        putLe(h, 92, m_options.Password, 4);
        putLe(h, 100, fields + 1, 2);
        putLe(h, 106, m_options.CodePage, 2);
    } else {
        putLe(h, 37, m_options.Password, 4);
    }
    for (const TPxTestField &field : m_layout) {
        h.append(static_cast<char>(field.Kind));
        h.append(static_cast<char>(kindSize(field)));
    }
    h.append(QByteArray(4 + 4 * fields, '\0'));
    h.append(QByteArrayLiteral("TABULKA").leftJustified(m_options.FileVersion == 12 ? 261 : 79, '\0'));
    for (const TPxTestField &field : m_layout)
        h.append((m_options.CodePage == 1250 && extension ? ToCp1250(field.Name) : ToVuvoText(field.Name)) + '\0');
    if (extension) {
        putLe(h, 102, h.size() - 88, 2);
        for (int i = 0; i < fields; ++i)
            h.append(LittleEndianBytes(i + 1, 2));
        putLe(h, 110, h.size() - 88, 2);
        h.append(QByteArrayLiteral("ANCZECHW") + '\0');
    }
    putLe(h, 81, h.size(), 2);
    const qint64 size = std::max<qint64>(2048, (h.size() + 2047) / 2048 * 2048);
    putLe(h, 2, size, 2);
    return h.leftJustified(size, '\0');
}

QByteArray TParadoxTestFile::Bytes() const
{
    const int blockSize = m_options.BlockKb * 1024;
    const int perBlock = (blockSize - 6) / m_recordSize;
    const int blocks = int((m_records.size() + perBlock - 1) / perBlock);
    // the place of the chain's k-th block (from 1) in the file
    const auto place = [&](int k) { return m_options.ChainBackwards ? blocks - k + 1 : k; };
    QByteArray file = header();
    const qint64 dataAt = file.size();
    file.append(QByteArray(qint64(blocks) * blockSize, '\0'));
    for (int k = 1; k <= blocks; ++k) {
        const qint64 at = dataAt + qint64(place(k) - 1) * blockSize;
        const int first = (k - 1) * perBlock;
        const int count = std::min<int>(perBlock, int(m_records.size()) - first);
        putLe(file, at, k == blocks ? 0 : place(k + 1), 2);
        putLe(file, at + 2, k == 1 ? 0 : place(k - 1), 2);
        putLe(file, at + 4, (count - 1) * m_recordSize, 2);
        for (int i = 0; i < count; ++i)
            file.replace(at + 6 + qint64(i) * m_recordSize, m_recordSize, m_records[std::size_t(first + i)]);
    }
    return file;
}

void TParadoxTestFile::Write(const QString &dbPath) const
{
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            throw std::runtime_error("the test file cannot be written");
    };
    write(dbPath, Bytes());
    bool memos = false;
    for (const TPxTestField &field : m_layout)
        memos = memos || field.Kind == TPxFieldKind::Memo || field.Kind == TPxFieldKind::Blob ||
                field.Kind == TPxFieldKind::FmtMemo || field.Kind == TPxFieldKind::Ole ||
                field.Kind == TPxFieldKind::Graphic;
    if (memos) {
        const QFileInfo info(dbPath);
        write(info.dir().filePath(info.completeBaseName() + QStringLiteral(".MB")), m_memo);
    }
}
