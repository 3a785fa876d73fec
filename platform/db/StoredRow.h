#pragma once

#include <QByteArray>
#include <QVariant>

#include <memory>
#include <vector>

// One row as the engine gave it: each column's value in its storage form (null, integer, real, text or
// blob). Read from a local file, the row keeps the engine's own bytes in one block and makes a column's
// QVariant only when that column is read, so that a walk reading three of a table's thirty columns
// converts three; otherwise it holds the values already made. Copies share the block.
class TStoredRow
{
public:
    TStoredRow() = default;
    explicit TStoredRow(QVariantList values)
        : m_values(std::move(values))
    {}
    // A row of count columns kept as the engine's bytes (copied): column(i) gives the i-th.
    template <typename Read>
    static TStoredRow fromColumns(int count, Read &&column);

    bool isEmpty() const { return m_block.isNull() && m_values.isEmpty(); }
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
            quint32 offset; // of the bytes, from the start of the block
        };
    };
    static TStoredRow encode(const Column *columns, int count);

    QByteArray m_block;     // the count, the entries, then the bytes of texts and blobs
    QVariantList m_values; // when the values were made already
    Layout m_layout;
    QVariant entry(int index) const;
};

template <typename Read>
TStoredRow TStoredRow::fromColumns(int count, Read &&column)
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
    return encode(columns, count);
}
