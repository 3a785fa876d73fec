/*
 * Answers whether a record with the given key values exists, in one of two ways. While the table
 * is being edited, inserted into or given a search key, a second table object does the search;
 * otherwise the table itself is searched with its master link and filter lifted for a moment.
 */
#include "lib/util/RecExists.h"

#include "lib/util/ELocateEx.h"
#include "platform/db/TTable.h"

namespace {
// The clone has no master source or filter set, and moving it leaves the caller's pending record
// alone. It goes away on return.
bool existsInClone(TTable &table, const QString &keyFields, const QVariant &keyValues, TLocateOptions options)
{
    TTable clone(table.Database());
    clone.SetDatabaseName(table.DatabaseName());
    clone.SetTableName(table.TableName());
    clone.Open();
    return clone.Locate(keyFields, keyValues, options);
}

// Puts back what the search had to lift, also when the search fails.
class TSearchState
{
public:
    explicit TSearchState(TTable &table)
        : m_table(table)
        , m_bookmark(table.GetBookmark())
        , m_master(table.MasterSource())
        , m_filtered(table.Filtered())
    {
        // The old state is already saved by the initializers above, which must run before these
        // calls change it.
        m_table.DisableControls();
        m_table.SetMasterSource(nullptr);
        m_table.SetFiltered(false);
    }
    ~TSearchState()
    {
        try {
            // Filter and master come back before the bookmark, so that it is checked against the
            // records the user sees. An exception must not leave a destructor, hence the catch;
            // EnableControls stands after it to match DisableControls in either case.
            m_table.SetFiltered(m_filtered);
            m_table.SetMasterSource(m_master);
            if (!m_bookmark.isEmpty() && m_table.BookmarkValid(m_bookmark))
                m_table.GotoBookmark(m_bookmark);
        } catch (...) {
            // the table stays usable; only the position may be lost
        }
        m_table.EnableControls();
    }

private:
    TTable &m_table;
    TBookmark m_bookmark;
    TDataSource *m_master;
    bool m_filtered;
};
} // namespace

bool RecExists(TTable &table, const QString &keyFields, const QVariant &keyValues, TLocateOptions options)
{
    if (!table.Active())
        throw ELocateEx(QStringLiteral("Nelze provést RecExists nad zavřenou tabulkou (%1).").arg(table.TableName()));
    const TDataSetState state = table.State();
    if (state == dsEdit || state == dsInsert || state == dsSetKey)
        return existsInClone(table, keyFields, keyValues, options);
    // Needs a name: an unnamed object would restore the table before Locate runs.
    TSearchState saved(table);
    return table.Locate(keyFields, keyValues, options);
}
