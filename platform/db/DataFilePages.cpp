#include "platform/db/DataFilePages.h"

#include <QStringDecoder>

#include <algorithm>
#include <bit>
#include <cmath>

namespace filepages {

constexpr char TableLeaf = 0x0D;
constexpr char TableInterior = 0x05;
constexpr char IndexLeaf = 0x0A;
constexpr char IndexInterior = 0x02;
constexpr qint64 LongestValue = 1000000000; // the engine stores nothing longer

quint32 be(const QByteArray &bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// A variable-length integer of the file format at `at`, which moves past it; false when it runs past `end`.
bool varint(const QByteArray &bytes, int &at, int end, quint64 &value)
{
    value = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end)
            return false;
        const quint8 b = quint8(bytes.at(at++));
        if (i == 8) {
            value = (value << 8) | b;
            return true;
        }
        value = (value << 7) | (b & 0x7f);
        if (!(b & 0x80))
            return true;
    }
    return true;
}

// The length of a value of a record by its serial type; -1 for the types the format keeps unused.
qint64 valueLength(quint64 type)
{
    static constexpr int fixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, -1, -1};
    if (type < 12)
        return fixed[type];
    return qint64((type - 12) / 2);
}

} // namespace filepages

TDataFilePages::TDataFilePages(const QString &file)
    : m_file(file)
{
    if (!m_file.open(QIODevice::ReadOnly))
        return;
    const QByteArray header = m_file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3")))
        return;
    int pageSize = int(filepages::be(header, 16, 2));
    if (pageSize == 1)
        pageSize = 65536;
    const int reserved = quint8(header.at(20));
    const quint32 encoding = filepages::be(header, 56, 4);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0 || reserved >= pageSize - 480 ||
        encoding > 1)
        return;
    m_pageSize = pageSize;
    m_usable = pageSize - reserved;
    m_pageCount = quint32(m_file.size() / pageSize);
    // the engine trusts the header's count while the change counter it was written at is the file's
    if (filepages::be(header, 92, 4) == filepages::be(header, 24, 4))
        m_declaredPages = filepages::be(header, 28, 4);
    m_firstFreeTrunk = filepages::be(header, 32, 4);
}

QByteArray TDataFilePages::page(quint32 number)
{
    if (!validPage(number) || !m_file.seek(qint64(number - 1) * m_pageSize))
        return {};
    QByteArray bytes = m_file.read(m_pageSize);
    return bytes.size() == m_pageSize ? bytes : QByteArray();
}

QList<quint32> TDataFilePages::TreeLeaves(quint32 root, QSet<quint32> &reached, int *damaged)
{
    QList<quint32> leaves;
    QList<quint32> pending{root};
    const auto lost = [damaged] {
        if (damaged)
            ++*damaged;
    };
    while (!pending.isEmpty()) {
        const quint32 number = pending.takeLast();
        if (reached.contains(number))
            continue;
        const QByteArray bytes = validPage(number) ? page(number) : QByteArray();
        if (bytes.isEmpty()) {
            lost();
            continue;
        }
        const int h = headerAt(number);
        const char type = bytes.at(h);
        if (type == filepages::TableLeaf || type == filepages::IndexLeaf) {
            reached.insert(number);
            if (type == filepages::TableLeaf)
                leaves << number;
            continue;
        }
        if (type != filepages::TableInterior && type != filepages::IndexInterior) {
            lost(); // a damaged page leads nowhere
            continue;
        }
        reached.insert(number);
        const int cells = int(filepages::be(bytes, h + 3, 2));
        if (h + 12 + 2 * cells > m_usable) {
            lost();
            continue;
        }
        pending << filepages::be(bytes, h + 8, 4);
        for (int i = 0; i < cells; ++i) {
            const int at = int(filepages::be(bytes, h + 12 + 2 * i, 2));
            if (at >= h + 12 + 2 * cells && at + 4 <= m_usable)
                pending << filepages::be(bytes, at, 4);
            else
                lost();
        }
    }
    return leaves;
}

QList<quint32> TDataFilePages::UnreadableTreePages(quint32 root)
{
    QList<quint32> unreadable;
    QSet<quint32> reached;
    QList<quint32> pending{root};
    while (!pending.isEmpty()) {
        const quint32 number = pending.takeLast();
        if (reached.contains(number))
            continue;
        reached.insert(number);
        const QByteArray bytes = validPage(number) ? page(number) : QByteArray();
        const int h = headerAt(number);
        const char type = bytes.isEmpty() ? char(0) : bytes.at(h);
        if (type == filepages::TableLeaf) {
            int lost = 0;
            Rows(number, &lost);
            if (lost > 0)
                unreadable << number;
            continue;
        }
        if (type == filepages::IndexLeaf)
            continue;
        const int cells = bytes.isEmpty() ? 0 : int(filepages::be(bytes, h + 3, 2));
        if ((type != filepages::TableInterior && type != filepages::IndexInterior) || h + 12 + 2 * cells > m_usable) {
            unreadable << number;
            continue;
        }
        QList<quint32> children{filepages::be(bytes, h + 8, 4)};
        for (int i = 0; i < cells; ++i) {
            const int at = int(filepages::be(bytes, h + 12 + 2 * i, 2));
            if (at < h + 12 + 2 * cells || at + 4 > m_usable)
                break;
            children << filepages::be(bytes, at, 4);
        }
        if (children.size() != cells + 1 || !std::all_of(children.cbegin(), children.cend(), [this](quint32 child) {
                return child >= 1 && child <= qMax(m_pageCount, m_declaredPages);
            }))
            unreadable << number; // the page points where no page is
        else
            pending << children;
    }
    return unreadable;
}

QSet<quint32> TDataFilePages::FreePages()
{
    QSet<quint32> free;
    const int perTrunk = m_usable / 4 - 2;
    for (quint32 trunk = m_firstFreeTrunk; validPage(trunk) && !free.contains(trunk);) {
        free.insert(trunk);
        const QByteArray bytes = page(trunk);
        if (bytes.isEmpty())
            break;
        const int count = int(qMin<quint32>(filepages::be(bytes, 4, 4), quint32(perTrunk)));
        for (int i = 0; i < count; ++i)
            if (const quint32 leaf = filepages::be(bytes, 8 + 4 * i, 4); validPage(leaf))
                free.insert(leaf);
        trunk = filepages::be(bytes, 0, 4);
    }
    return free;
}

QList<quint32> TDataFilePages::TableLeafPages()
{
    QList<quint32> leaves;
    for (quint32 number = 2; number <= m_pageCount; ++number) {
        const QByteArray bytes = page(number);
        if (bytes.isEmpty() || bytes.at(0) != filepages::TableLeaf)
            continue;
        const int cells = int(filepages::be(bytes, 3, 2));
        const int content = int(filepages::be(bytes, 5, 2));
        if (8 + 2 * cells <= (content == 0 ? 65536 : content) && content <= m_usable)
            leaves << number;
    }
    return leaves;
}

QList<TPageRow> TDataFilePages::Rows(quint32 number, int *unreadable)
{
    QList<TPageRow> rows;
    const auto lost = [unreadable] {
        if (unreadable)
            ++*unreadable;
    };
    const QByteArray bytes = page(number);
    const int h = headerAt(number);
    if (bytes.isEmpty() || bytes.at(h) != filepages::TableLeaf) {
        lost();
        return rows;
    }
    const int cells = int(filepages::be(bytes, h + 3, 2));
    if (h + 8 + 2 * cells > m_usable) {
        lost();
        return rows;
    }
    for (int i = 0; i < cells; ++i) {
        int at = int(filepages::be(bytes, h + 8 + 2 * i, 2));
        quint64 size = 0;
        quint64 rowId = 0;
        QByteArray data;
        TPageRow row;
        if (at >= h + 8 + 2 * cells && at < m_usable && filepages::varint(bytes, at, m_usable, size) &&
            filepages::varint(bytes, at, m_usable, rowId) &&
            size <= quint64(qMin<qint64>(filepages::LongestValue, qint64(m_pageCount) * m_usable)) &&
            payload(bytes, at, qint64(size), data) && record(data, row.Values)) {
            row.RowId = qint64(rowId);
            rows << row;
        } else {
            lost();
        }
    }
    return rows;
}

// The payload of a cell: its part on the page, then the pages it runs over onto.
bool TDataFilePages::payload(const QByteArray &bytes, int at, qint64 size, QByteArray &out)
{
    const qint64 u = m_usable;
    const qint64 most = u - 35;
    qint64 local = size;
    if (size > most) {
        const qint64 least = (u - 12) * 32 / 255 - 23;
        const qint64 k = least + (size - least) % (u - 4);
        local = k <= most ? k : least;
    }
    if (at + local > u)
        return false;
    out = bytes.mid(at, int(local));
    if (local == size)
        return true;
    if (at + local + 4 > u)
        return false;
    quint32 next = filepages::be(bytes, int(at + local), 4);
    QSet<quint32> visited;
    while (out.size() < size) {
        if (!validPage(next) || visited.contains(next))
            return false;
        visited.insert(next);
        const QByteArray overflow = page(next);
        if (overflow.isEmpty())
            return false;
        out += overflow.mid(4, int(qMin<qint64>(u - 4, size - out.size())));
        next = filepages::be(overflow, 0, 4);
    }
    return true;
}

// The values of a record; false unless its header and its values fill it exactly.
bool TDataFilePages::record(const QByteArray &data, QVariantList &values) const
{
    const int end = int(data.size());
    int at = 0;
    quint64 headerSize = 0;
    if (!filepages::varint(data, at, end, headerSize) || headerSize < quint64(at) || headerSize > quint64(end))
        return false;
    QList<quint64> types;
    while (at < int(headerSize)) {
        quint64 type = 0;
        if (!filepages::varint(data, at, int(headerSize), type) || filepages::valueLength(type) < 0)
            return false;
        types << type;
    }
    int body = int(headerSize);
    for (const quint64 type : std::as_const(types)) {
        const qint64 length = filepages::valueLength(type);
        if (body + length > end)
            return false;
        if (type == 0) {
            values << QVariant();
        } else if (type <= 6) {
            quint64 raw = 0;
            for (int i = 0; i < length; ++i)
                raw = (raw << 8) | quint8(data.at(body + i));
            const int unused = 64 - 8 * int(length); // sign-extend from the value's width
            values << QVariant(qint64(raw << unused) >> unused);
        } else if (type == 7) {
            quint64 raw = 0;
            for (int i = 0; i < 8; ++i)
                raw = (raw << 8) | quint8(data.at(body + i));
            const double value = std::bit_cast<double>(raw);
            if (std::isnan(value))
                return false;
            values << QVariant(value);
        } else if (type == 8 || type == 9) {
            values << QVariant(qint64(type - 8));
        } else if (type % 2 == 0) {
            values << QVariant(data.mid(body, int(length)));
        } else {
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString text = utf8(QByteArrayView(data).sliced(body, length));
            if (utf8.hasError())
                return false;
            values << QVariant(text);
        }
        body += int(length);
    }
    return body == end;
}
