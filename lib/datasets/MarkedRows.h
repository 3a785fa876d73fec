#pragma once

#include "platform/db/TDataSet.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

class TFTable;

// A condition over the marked records for a WHERE clause: the values stay out of the text as the named
// parameters :Mark1, :Mark2, … in text order, Values[0] being :Mark1.
struct TMarkedSqlCondition
{
    QString Text;
    QVariantList Values;
};

// The marked records of one table, kept as bookmarks in the order of the table's current index. The list
// follows the table when it is re-sorted, so walks always go in the order the user sees.
class TMarkedRows
{
public:
    explicit TMarkedRows(TFTable &table);
    ~TMarkedRows();
    TMarkedRows(const TMarkedRows &) = delete;
    TMarkedRows &operator=(const TMarkedRows &) = delete;

    int Count() const { return int(m_list.size()); }
    bool IsCurrentMarked();
    void SetCurrentMarked(bool value);
    void ToggleCurrent();
    void Clear();

    // Each moves the table to a reachable marked record; records deleted meanwhile are skipped.
    bool First();
    bool Last();
    bool Next();
    bool Prior();
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof || m_list.isEmpty(); }

    // The grid's mouse rules: a click (Ctrl toggles) and a Shift+click from an anchor.
    void ClickMark(Qt::KeyboardModifiers shift);
    void MarkRange(const TBookmark &anchor, const TBookmark &target);
    void DeleteMarked();

    TBookmark GetBookmarkStr(int index);
    QString GetMarkedFilterText();
    TMarkedSqlCondition GetMarkedSqlCondition(const QString &tableAlias);

    bool Find(const TBookmark &bookmark, int &index);
    int CompareBookmarks(const TBookmark &a, const TBookmark &b) const;

    const QColor &MarkColor() const { return m_markColor; }
    void SetMarkColor(const QColor &color) { m_markColor = color; }

private:
    void listChanged();
    void followTableOrder();
    bool moveTo(const TBookmark &bookmark);
    // the first mark past the current row in the direction (+1 or -1)
    bool moveFromCurrent(int direction);
    void repaint();
    // Joins one condition per marked record over the primary index's fields; empty without that index.
    QString markedCondition(const QString &separator, const std::function<QString(const QString &)> &term);

    TFTable &m_table;
    QList<TBookmark> m_list;
    quint64 m_sortedFor = 0; // the table's order version the list was sorted for
    TBookmark m_cachedBookmark;
    int m_cachedIndex = -1;
    bool m_cachedFound = false;
    bool m_bof = false;
    bool m_eof = false;
    QColor m_markColor = Qt::yellow;
};
