#include "lib/datasets/MarkedKeyTexts.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/RecordKeys.h"
#include "platform/sys/SysErrors.h"

namespace {

// The whole table for the length of a scope: filter and master link off, controls still; position,
// filter and link come back at the end.
class WholeTableScope
{
public:
    explicit WholeTableScope(TFTable &table)
        : m_table(table)
    {
        Assert(table.State() == dsBrowse, QStringLiteral("ATable.State<>dsBrowse"), QStringLiteral("RecordKeys"));
        m_table.DisableControls();
        m_bookmark = m_table.GetBookmark();
        m_filtered = m_table.Filtered();
        m_masterSource = m_table.MasterSource();
        try {
            m_table.SetFiltered(false);
            m_table.SetMasterSource(nullptr);
        } catch (...) {
            restore();
            throw;
        }
    }
    ~WholeTableScope()
    {
        try {
            restore();
        } catch (...) {
        }
    }
    WholeTableScope(const WholeTableScope &) = delete;
    WholeTableScope &operator=(const WholeTableScope &) = delete;

private:
    void restore()
    {
        if (m_restored)
            return;
        m_restored = true;
        struct Enable
        {
            TFTable &table;
            ~Enable() { table.EnableControls(); }
        } enable{m_table};
        m_table.SetMasterSource(m_masterSource);
        m_table.SetFiltered(m_filtered);
        if (!m_bookmark.isEmpty() && m_table.BookmarkValid(m_bookmark))
            m_table.GotoBookmark(m_bookmark);
    }

    TFTable &m_table;
    TBookmark m_bookmark;
    bool m_filtered = false;
    TDataSource *m_masterSource = nullptr;
    bool m_restored = false;
};

} // namespace

bool GetMarkedKeyTexts(TFTable &table, QStringList &list)
{
    WholeTableScope scope(table);
    list.clear();
    TMarkedRows &marks = table.MarkedRows();
    try {
        QList<TBookmark> bookmarks;
        for (int i = 0; i < marks.Count(); ++i)
            bookmarks << marks.GetBookmarkStr(i);
        for (const TBookmark &bookmark : bookmarks) {
            table.GotoBookmark(bookmark);
            list << GetRecordKeyText(table);
        }
        return true;
    } catch (...) {
        marks.Clear();
        list.clear();
        return false;
    }
}

int MarkRecordsByKeyTexts(TFTable &table, const QStringList &list)
{
    WholeTableScope scope(table);
    int found = 0;
    for (const QString &keyText : list) {
        if (!GotoRecordKeyText(table, keyText))
            continue;
        table.MarkedRows().SetCurrentMarked(true);
        ++found;
    }
    return found;
}
