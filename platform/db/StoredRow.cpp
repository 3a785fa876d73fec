/*
 * Keeps a row as one run of bytes and turns a single column into a QVariant when it is asked for.
 * encode() measures the columns, takes room from the read's block and writes the count, the
 * entries and the text and blob bytes; value() maps a column through the layout and entry()
 * decodes it. Rows own their block jointly, and when the last owner lets go the block's standard
 * chunks return to the store they came from.
 */
#include "platform/db/StoredRow.h"

#include <algorithm>
#include <cstring>

TStoredRow TStoredRow::encode(const Column *columns, int count, TStoredRowBlocks &blocks)
{
    size_t texts = 0;
    for (int i = 0; i < count; ++i)
        if (columns[i].type == Column::Text || columns[i].type == Column::Blob)
            texts += size_t(columns[i].size);
    // With 16-byte entries, an integer and the text "abc" need 8 + 2 * 16 = 40 bytes of head and
    // 43 in all; the text then starts at offset 40.
    const size_t head = sizeof(qint64) + sizeof(Entry) * size_t(count);
    std::shared_ptr<char> bytes = blocks.take(head + texts);
    char *block = bytes.get();
    const qint64 n = count;
    std::memcpy(block, &n, sizeof n);
    auto *entries = reinterpret_cast<Entry *>(block + sizeof(qint64));
    size_t offset = head;
    for (int i = 0; i < count; ++i) {
        const Column &c = columns[i];
        Entry &e = entries[i];
        e.type = c.type;
        e.size = 0;
        e.integer = 0;
        switch (c.type) {
        case Column::Integer:
            e.integer = c.integer;
            break;
        case Column::Real:
            e.real = c.real;
            break;
        case Column::Text:
        case Column::Blob:
            e.size = quint32(c.size);
            // Counted from the row's own start, so entry() needs nothing but the row pointer to
            // find the bytes.
            e.offset = quint32(offset);
            if (c.size > 0)
                std::memcpy(block + offset, c.bytes, size_t(c.size));
            offset += size_t(c.size);
            break;
        case Column::Null:
            break;
        }
    }
    TStoredRow row;
    row.m_row = std::move(bytes);
    return row;
}

std::unique_ptr<char[]> TStoredRowChunks::take()
{
    if (m_kept.empty())
        return std::make_unique_for_overwrite<char[]>(ChunkSize);
    std::unique_ptr<char[]> chunk = std::move(m_kept.back());
    m_kept.pop_back();
    return chunk;
}

void TStoredRowChunks::give(std::unique_ptr<char[]> chunk)
{
    // As many as a few tables' pages of every column hold; beyond that the memory goes back.
    constexpr size_t most = 64;
    if (m_kept.size() < most)
        m_kept.push_back(std::move(chunk));
}

TStoredRowBlocks::Block::~Block()
{
    // Rows may outlive the store; the chunks are then simply freed with the block.
    const std::shared_ptr<TStoredRowChunks> to = from.lock();
    if (!to)
        return;
    // take() promises ChunkSize bytes, so a chunk made larger for one long row is not handed back
    // but freed.
    for (Chunk &c : chunks)
        if (c.size == TStoredRowChunks::ChunkSize)
            to->give(std::move(c.bytes));
}

void TStoredRowBlocks::start()
{
    // The block of the read before is mostly still held (the page, the record shown): the other one first.
    const size_t other = 1 - m_current;
    for (const size_t i : {other, m_current}) {
        // A count of one means that only this array holds the block: each row's pointer shares the
        // ownership, so resetting it cannot overwrite a row in use.
        if (m_blocks[i] && m_blocks[i].use_count() == 1) {
            m_blocks[i]->chunk = 0;
            m_blocks[i]->used = 0;
            m_current = i;
            return;
        }
    }
    // Both held: the rows holding the one replaced keep it as long as they need it.
    m_current = other;
    m_blocks[other] = std::make_shared<Block>();
    m_blocks[other]->from = m_chunks;
}

std::shared_ptr<char> TStoredRowBlocks::take(size_t size)
{
    constexpr size_t chunkSize = TStoredRowChunks::ChunkSize;
    constexpr size_t align = alignof(qint64);
    if (!m_blocks[m_current])
        start();
    Block &b = *m_blocks[m_current];
    // Rounds up to the next multiple of the alignment: with 8, a row after 43 used bytes starts at
    // 48.
    size_t at = (b.used + align - 1) / align * align;
    while (b.chunk < b.chunks.size() && at + size > b.chunks[b.chunk].size) {
        ++b.chunk; // the rest of a chunk too short for the row stays unused
        at = 0;
    }
    if (b.chunk == b.chunks.size()) {
        // A page of a table's every column fills a few chunks, one of a walk's columns one or two.
        if (size <= chunkSize)
            b.chunks.push_back(
                {m_chunks ? m_chunks->take() : std::make_unique_for_overwrite<char[]>(chunkSize), chunkSize});
        else
            b.chunks.push_back({std::make_unique_for_overwrite<char[]>(size), size});
        at = 0;
    }
    b.used = at + size;
    // The pointer leads to the row's bytes but owns the whole block, which thus lives as long as
    // one of its rows.
    return std::shared_ptr<char>(m_blocks[m_current], b.chunks[b.chunk].bytes.get() + at);
}

int TStoredRow::count() const
{
    if (m_layout)
        return int(m_layout->size());
    if (!m_row)
        return int(m_values.size());
    qint64 n = 0;
    std::memcpy(&n, m_row.get(), sizeof n);
    return int(n);
}

QVariant TStoredRow::value(int column) const
{
    if (!m_layout)
        return entry(column);
    if (column < 0 || size_t(column) >= m_layout->size())
        return QVariant();
    const int at = (*m_layout)[size_t(column)];
    return at < 0 ? QVariant() : entry(at);
}

QVariant TStoredRow::entry(int index) const
{
    if (!m_row)
        return m_values.value(index);
    const char *row = m_row.get();
    qint64 n = 0;
    std::memcpy(&n, row, sizeof n);
    if (index < 0 || index >= n)
        return QVariant();
    Entry e;
    std::memcpy(&e, row + sizeof(qint64) + sizeof(Entry) * size_t(index), sizeof e);
    switch (e.type) {
    case Column::Integer:
        return QVariant(qlonglong(e.integer));
    case Column::Real:
        return QVariant(e.real);
    case Column::Text:
        return QVariant(QString::fromUtf8(row + e.offset, qsizetype(e.size)));
    case Column::Blob:
        // An empty blob reads as the engine gives it: no bytes at all.
        return QVariant(e.size > 0 ? QByteArray(row + e.offset, qsizetype(e.size)) : QByteArray());
    case Column::Null:
        break;
    }
    return QVariant();
}

QVariantList TStoredRow::values() const
{
    // Plain values go back as they are; a layout, even over plain values, has to be applied column
    // by column.
    if (!m_row && !m_layout)
        return m_values;
    const int n = count();
    QVariantList list;
    list.reserve(n);
    for (int i = 0; i < n; ++i)
        list << value(i);
    return list;
}
