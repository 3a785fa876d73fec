#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

// A row as it lies on a leaf page of a table: its row id and its values (null, qint64, double, QString for
// a text, QByteArray for a blob), in the order of the record.
struct TPageRow
{
    qint64 RowId = 0;
    QVariantList Values;
};

// The pages of a local data file read as plain bytes, for the rescue of rows that the engine cannot reach
// any more because a page on their way is damaged. A tree is followed as far as its pages are sound, and
// the leaves of tables that no tree reaches are found by their own pages. Nothing here writes.
class TDataFilePages
{
public:
    // Reads the file's header; Valid() is false when it cannot be read or the file keeps its text other
    // than as UTF-8.
    explicit TDataFilePages(const QString &file);

    bool Valid() const { return m_pageSize > 0; }
    int PageSize() const { return m_pageSize; }
    int UsableSize() const { return m_usable; }
    // The pages the file's header counts beyond its end: a file cut short.
    quint32 MissingPages() const { return m_declaredPages > m_pageCount ? m_declaredPages - m_pageCount : 0; }

    // Every page a tree reaches from its root, as far as sound pages lead, added to `reached`; answers
    // the leaves of a table's tree among them. `damaged` counts the pages on the way that are no pages
    // of a tree.
    QList<quint32> TreeLeaves(quint32 root, QSet<quint32> &reached, int *damaged = nullptr);
    // The pages of a tree that cannot be read: those its sound pages point to that are no pages of a tree
    // (or lie outside the file), an inner page whose cells run off it, and the leaves of a table's tree
    // holding a row that does not decode.
    QList<quint32> UnreadableTreePages(quint32 root);
    // The pages that are free, as the file's list of free pages names them.
    QSet<quint32> FreePages();
    // Every page of the file that is a sound leaf of a table.
    QList<quint32> TableLeafPages();
    // The rows of a leaf page of a table that decode whole; a cell that does not is left out and counted
    // in `unreadable`.
    QList<TPageRow> Rows(quint32 page, int *unreadable = nullptr);

private:
    // The page's bytes; empty when it lies outside the file.
    QByteArray page(quint32 number);
    // Where the page's tree header begins (the first page carries the file's header before it).
    static int headerAt(quint32 number) { return number == 1 ? 100 : 0; }
    bool validPage(quint32 number) const { return number >= 1 && number <= m_pageCount; }
    bool payload(const QByteArray &bytes, int at, qint64 size, QByteArray &out);
    bool record(const QByteArray &payload, QVariantList &values) const;

    QFile m_file;
    int m_pageSize = 0;
    int m_usable = 0;
    quint32 m_pageCount = 0;
    quint32 m_declaredPages = 0; // as the header counts them, where the engine trusts that count
    quint32 m_firstFreeTrunk = 0;
};
