#include "platform/db/StoredRow.h"

#include <cstring>

TStoredRow TStoredRow::encode(const Column *columns, int count)
{
    qsizetype bytes = 0;
    for (int i = 0; i < count; ++i)
        if (columns[i].type == Column::Text || columns[i].type == Column::Blob)
            bytes += columns[i].size;
    const qsizetype head = qsizetype(sizeof(qint64) + sizeof(Entry) * size_t(count));
    TStoredRow row;
    row.m_block = QByteArray(head + bytes, Qt::Uninitialized);
    char *block = row.m_block.data();
    const qint64 n = count;
    std::memcpy(block, &n, sizeof n);
    auto *entries = reinterpret_cast<Entry *>(block + sizeof(qint64));
    qsizetype at = head;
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
            e.offset = quint32(at);
            if (c.size > 0)
                std::memcpy(block + at, c.bytes, size_t(c.size));
            at += c.size;
            break;
        case Column::Null:
            break;
        }
    }
    return row;
}

int TStoredRow::count() const
{
    if (m_layout)
        return int(m_layout->size());
    if (m_block.isNull())
        return int(m_values.size());
    qint64 n = 0;
    std::memcpy(&n, m_block.constData(), sizeof n);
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
    if (m_block.isNull())
        return m_values.value(index);
    qint64 n = 0;
    std::memcpy(&n, m_block.constData(), sizeof n);
    if (index < 0 || index >= n)
        return QVariant();
    Entry e;
    std::memcpy(&e, m_block.constData() + sizeof(qint64) + sizeof(Entry) * size_t(index), sizeof e);
    switch (e.type) {
    case Column::Integer:
        return QVariant(qlonglong(e.integer));
    case Column::Real:
        return QVariant(e.real);
    case Column::Text:
        return QVariant(QString::fromUtf8(m_block.constData() + e.offset, qsizetype(e.size)));
    case Column::Blob:
        // An empty blob reads as the engine gives it: no bytes at all.
        return QVariant(e.size > 0 ? QByteArray(m_block.constData() + e.offset, qsizetype(e.size)) : QByteArray());
    case Column::Null:
        break;
    }
    return QVariant();
}

QVariantList TStoredRow::values() const
{
    if (m_block.isNull() && !m_layout)
        return m_values;
    const int n = count();
    QVariantList list;
    list.reserve(n);
    for (int i = 0; i < n; ++i)
        list << value(i);
    return list;
}
