#pragma once

#include <QVariant>

#include <memory>
#include <vector>

class TStoredRowBlocks;

// One row as the engine gave it: each column's value in its storage form (null, integer, real, text or
// blob). Read from a local file, the row keeps the engine's own bytes, after the other rows of its read in
// their block, and makes a column's QVariant only when that column is read, so that a walk reading three of
// a table's thirty columns converts three; otherwise it holds the values already made. Copies share the
// block.
class TStoredRow
{
public:
    TStoredRow() = default;
    explicit TStoredRow(QVariantList values)
        : m_values(std::move(values))
    {}
    // A row of count columns kept as the engine's bytes (copied) in the block of the read under way:
    // column(i) gives the i-th.
    template <typename Read>
    static TStoredRow fromColumns(int count, TStoredRowBlocks &blocks, Read &&column);

    bool isEmpty() const { return !m_row && m_values.isEmpty(); }
    int count() const;
    // A read may take only some columns: the layout gives each column's entry in the row, -1 for a column
    // left out, which reads as null but is not known (has() tells). No layout: every column, in order.
    using Layout = std::shared_ptr<const std::vector<int>>;
    void setLayout(Layout layout) { m_layout = std::move(layout); }
    bool has(int column) const
    {
        return !m_layout || (column >= 0 && size_t(column) < m_layout->size() && (*m_layout)[size_t(column)] >= 0);
    }
    bool complete() const { return !m_layout; }
    QVariant value(int column) const;
    QVariantList values() const;

    // A column's storage value as the engine holds it; text and blob point into the engine's memory,
    // valid until its next step.
    struct Column
    {
        enum Type : quint8
        {
            Null,
            Integer,
            Real,
            Text, // UTF-8
            Blob
        } type = Null;
        qint64 integer = 0;
        double real = 0;
        const char *bytes = nullptr;
        int size = 0;
    };

private:
    struct Entry
    {
        Column::Type type;
        quint32 size;
        union {
            qint64 integer;
            double real;
            quint32 offset; // of the bytes, from the start of the row
        };
    };
    static TStoredRow encode(const Column *columns, int count, TStoredRowBlocks &blocks);

    // The row's bytes in their block, which the pointer shares: the count, the entries, then the bytes of
    // texts and blobs. Null when the values were made already.
    std::shared_ptr<const char> m_row;
    QVariantList m_values; // when the values were made already
    Layout m_layout;
    QVariant entry(int index) const;
};

// The memory of a connection's row blocks that no block uses any more, kept for the next: a window's
// table is opened, walked and closed again and again, and each opening's blocks take the chunks of the one
// before instead of the allocator giving them back to the system and faulting them in again.
class TStoredRowChunks
{
public:
    static constexpr size_t ChunkSize = size_t(64) << 10;
    std::unique_ptr<char[]> take();
    void give(std::unique_ptr<char[]> chunk);

private:
    std::vector<std::unique_ptr<char[]>> m_kept;
};

// The blocks a cursor reads its rows into: the rows of one read (a page) share one block, and a new read
// takes a block no row holds any more, emptied but keeping its memory, so that a walk's pages reuse it
// (with a block a row, freed with its page, the allocator gave the memory back to the system at one page
// and faulted it in again at the next). Two are kept: a walk still holds the page before, the record shown
// among it, while it reads the next one. Their chunks come from the connection's and go back to it.
class TStoredRowBlocks
{
public:
    TStoredRowBlocks() = default;
    explicit TStoredRowBlocks(std::shared_ptr<TStoredRowChunks> chunks)
        : m_chunks(std::move(chunks))
    {}
    // The rows stored from now on go into a block of their own.
    void start();
    // Room for size bytes in the block of the read under way, aligned for a row's count and entries; the
    // pointer shares the block.
    std::shared_ptr<char> take(size_t size);

private:
    // A block grows by chunks, which stay where they are: a row's bytes never move.
    struct Chunk
    {
        std::unique_ptr<char[]> bytes;
        size_t size;
    };
    struct Block
    {
        std::weak_ptr<TStoredRowChunks> from;
        std::vector<Chunk> chunks;
        size_t chunk = 0; // the one filled now
        size_t used = 0;  // of it
        ~Block();
    };
    std::shared_ptr<TStoredRowChunks> m_chunks;
    std::shared_ptr<Block> m_blocks[2];
    size_t m_current = 0;
};

template <typename Read>
TStoredRow TStoredRow::fromColumns(int count, TStoredRowBlocks &blocks, Read &&column)
{
    constexpr int onStack = 64;
    TStoredRow::Column stack[onStack];
    std::vector<TStoredRow::Column> heap;
    TStoredRow::Column *columns = stack;
    if (count > onStack) {
        heap.resize(size_t(count));
        columns = heap.data();
    }
    for (int i = 0; i < count; ++i)
        columns[i] = column(i);
    return encode(columns, count, blocks);
}
