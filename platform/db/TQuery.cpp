/*
 * Runs SQL text with named parameters and keeps the whole result in memory, from where the data
 * set reads it by position. SetSQL finds the parameters, ParamByName gives access to their values,
 * and run binds and steps the statement, either the one kept by Prepare or one made for that run
 * alone. Opening and refreshing store the rows and then apply the filter, which only builds a list
 * of row numbers over them. Positions count the visible rows, while bookmarks hold the row number
 * in the full result.
 */
#include "platform/db/TQuery.h"

#include "platform/db/EngineAccess.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"

namespace {
// The ":Name" parameters of SQL text, outside quotes and comments.
QStringList parameterNames(const QString &sql)
{
    // Each name is listed once, in order of first appearance and without regard to case: "A = :Id
    // OR B = :id" gives just "Id". The position in this list is also the index of the value in
    // m_params.
    QStringList names;
    const int n = int(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = int(QuotedEnd(sql, i)) - 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            for (; i < n && sql[i] != QLatin1Char('\n'); ++i) {
            }
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int end = sql.indexOf(QStringLiteral("*/"), i + 2);
            // Stops on the closing slash, since the loop's own step moves past it; an unclosed
            // comment runs to the end of the text.
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char(':') && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))) {
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            if (!names.contains(name, Qt::CaseInsensitive))
                names << name;
            i = j - 1;
        }
    }
    return names;
}

// Whether SQL text is one INSERT, UPDATE or DELETE: such a statement that changed no row changed nothing.
// Anything else (schema changes, transaction control, a WITH before a write) may change data without
// counting changed rows.
bool plainWrite(const QString &sql)
{
    // Skips leading blanks and comments, then compares the whole first word, so empty text is no
    // plain write. REPLACE counts as one too.
    int i = 0;
    const int n = int(sql.size());
    while (i < n) {
        if (sql[i].isSpace()) {
            ++i;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const int end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    int j = i;
    while (j < n && sql[j].isLetter())
        ++j;
    const QStringView word = QStringView(sql).mid(i, j - i);
    for (const char *keyword : {"INSERT", "UPDATE", "DELETE", "REPLACE"})
        if (word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Ten digits hold any non-negative int, so bookmarks have one length and sort as bytes in row
// order: row 42 gives "0000000042".
TBookmark bookmarkOf(int row)
{
    return QByteArray::number(row).rightJustified(10, '0');
}
} // namespace

TQuery::TQuery(TDatabase *database)
    : m_database([this] { closeForGoneDatabase(); })
{
    m_database = database;
}

// A query of a window outlives the database of a company that is closed: it closes with it.
void TQuery::closeForGoneDatabase()
{
    try {
        Close();
    } catch (const std::exception &e) {
        qWarning("TQuery: %s", e.what());
    }
    // Done even when Close threw, because the statement belongs to the database that is going
    // away.
    m_statement.reset();
    m_prepared = false;
}

TQuery::~TQuery()
{
    // Closed here because a virtual call made from the base class destructor would no longer reach
    // this class's InternalClose.
    Close();
}

// A prepared statement belongs to its database, so it is dropped; the SQL text and the parameter
// values stay. Until Prepare is called again, each run makes its own statement.
void TQuery::SetDatabase(TDatabase *database)
{
    Close();
    m_database = database;
    m_prepared = false;
    m_statement.reset();
}

void TQuery::SetSQL(const QString &sql)
{
    Close();
    const QStringList oldNames = m_paramNames;
    // The old values are taken out before m_params is refilled, so that a parameter found in both
    // texts keeps its value, whatever the case of its name. Going from ":Year, :Id" to ":ID" keeps
    // the value of Id; new parameters start as null.
    std::vector<QVariant> oldValues = std::move(m_params);
    m_sql = sql;
    m_prepared = false;
    m_statement.reset();
    m_paramNames = parameterNames(sql);
    m_params.assign(size_t(m_paramNames.size()), QVariant());
    for (int i = 0; i < m_paramNames.size(); ++i)
        for (int k = 0; k < oldNames.size(); ++k)
            if (oldNames[k].compare(m_paramNames[i], Qt::CaseInsensitive) == 0)
                m_params[size_t(i)] = oldValues[size_t(k)];
    m_plainWrite = plainWrite(sql);
}

// The reference points into m_params, so it must not be kept across SetSQL, which refills that
// vector.
QVariant &TQuery::ParamByName(const QString &name)
{
    for (int i = 0; i < m_paramNames.size(); ++i)
        if (m_paramNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return m_params[size_t(i)];
    throw EDatabaseError(QStringLiteral("Parametr '%1' nenalezen").arg(name));
}

// Which value each parameter of a statement takes: the engine numbers them in its own way.
std::vector<int> TQuery::bindSlots(DbStatement &st) const
{
    // Entry i belongs to the engine's parameter i + 1 and holds an index into m_params. With the
    // names A and B, an engine parameter ":b" gets slot 1; one without a match gets -1, which run
    // binds as null.
    std::vector<int> slots;
    for (int i = 1; i <= st.parameterCount(); ++i) {
        const QString name = st.parameterName(i).mid(1);
        int slot = -1;
        for (int k = 0; k < m_paramNames.size() && slot < 0; ++k)
            if (m_paramNames[k].compare(name, Qt::CaseInsensitive) == 0)
                slot = k;
        slots.push_back(slot);
    }
    return slots;
}

void TQuery::Prepare()
{
    if (!m_database)
        throw EDatabaseError(QStringLiteral("Dotaz nemá databázi"));
    m_statement = PrepareStatement(*m_database, m_sql); // reports a bad statement now
    // The slots are valid only for this statement, so the two are always replaced together.
    m_slots = bindSlots(*m_statement);
    m_prepared = true;
}

void TQuery::describeColumns(DbStatement &st)
{
    FieldDefs().Clear();
    for (int c = 0; c < st.columnCount(); ++c) {
        const TFieldDef def = TFieldDef::fromColumn(st.columnName(c), st.columnDeclType(c));
        FieldDefs().Add(def.Name, def.DataType, def.Size);
    }
}

void TQuery::run(bool keepRows)
{
    if (!m_database)
        throw EDatabaseError(QStringLiteral("Dotaz nemá databázi"));
    std::unique_ptr<DbStatement> own;
    std::vector<int> ownSlots;
    if (!m_statement) {
        own = PrepareStatement(*m_database, m_sql);
        ownSlots = bindSlots(*own);
    }
    DbStatement &st = m_statement ? *m_statement : *own;
    const std::vector<int> &slots = m_statement ? m_slots : ownSlots;
    // Resets the statement on every way out, exceptions included, so a prepared one can be run
    // again. It is declared after own and therefore destroyed before it, while the statement still
    // exists.
    struct ResetAfter
    {
        DbStatement &st;
        ~ResetAfter() { st.reset(); }
    } resetAfter{st};
    for (size_t i = 0; i < slots.size(); ++i)
        st.bind(int(i) + 1, slots[i] >= 0 ? m_params[size_t(slots[i])] : QVariant());
    m_rows.clear();
    // A write has no result columns: its run leaves the (empty) definitions as they are.
    if (st.columnCount() > 0 || FieldDefs().Count() > 0)
        describeColumns(st);
    const bool writes = !st.readOnly();
    qint64 bytes = 0;
    // On a server the rows come from the server whole before the first step: the connection itself
    // stops receiving them at the bounds.
    ServerConnection *server = keepRows && (m_maxRows > 0 || m_maxBytes > 0) ? TDatabaseEngine::serverOf(*m_database)
                                                                             : nullptr;
    // Takes the bounds off the connection however the run ends, so they do not apply to later
    // statements on it.
    struct BoundWhileRunning
    {
        ServerConnection *server;
        ~BoundWhileRunning()
        {
            if (server)
                server->resultBound = {};
        }
    } bound{server};
    if (server)
        server->resultBound = {m_maxRows, m_maxBytes, false};
    // Turns the error of a result cut off at the bounds into the same exception as the local check
    // below; other errors pass through unchanged.
    const auto step = [&st, server] {
        try {
            return st.step();
        } catch (const EDatabaseError &) {
            if (server && server->resultBound.cutOff)
                throw EQueryResultTooLarge(QStringLiteral("Výsledek dotazu je příliš velký"));
            throw;
        }
    };
    while (step()) {
        // The statement is still stepped to its end, only its rows are not kept.
        if (!keepRows)
            continue;
        QVariantList row;
        for (int c = 0; c < st.columnCount(); ++c) {
            row << st.column(c);
            const QVariant &value = row.constLast();
            // An estimate of the size: two bytes for each UTF-16 unit, so ten characters count as
            // 20, the real length for binary data and a flat size for the rest.
            bytes += value.typeId() == QMetaType::QString      ? 2 * qint64(value.toString().size())
                     : value.typeId() == QMetaType::QByteArray ? qint64(value.toByteArray().size())
                                                               : qint64(sizeof(QVariant));
        }
        m_rows.push_back(std::move(row));
        // Reaching a limit is allowed, passing it is not: with 100 rows allowed, the 101st throws.
        // The rows are cleared first, so no partial result remains.
        if ((m_maxRows > 0 && qint64(m_rows.size()) > m_maxRows) || (m_maxBytes > 0 && bytes > m_maxBytes)) {
            m_rows.clear();
            throw EQueryResultTooLarge(QStringLiteral("Výsledek dotazu je příliš velký"));
        }
    }
    m_rowsAffected = writes ? st.changes() : 0;
    // An UPDATE that met no row is not reported, but a CREATE TABLE run by ExecSQL is, although it
    // counts no changed rows.
    if (m_rowsAffected > 0 || (!keepRows && !m_plainWrite))
        m_database->TablesWrittenBy(st);
    // A column of an expression has no declared type: judge it by its first value that is not null (a
    // sum over no rows, or a code list's empty budget, says nothing of the column).
    if (keepRows && !m_rows.empty()) {
        TFieldDefs defs;
        for (int c = 0; c < FieldDefs().Count(); ++c) {
            TFieldDef def = FieldDefs().Items(c);
            if (st.columnDeclType(c).isEmpty()) {
                QVariant first;
                for (const QVariantList &row : m_rows)
                    if (!row.value(c).isNull()) {
                        first = row.value(c);
                        break;
                    }
                switch (first.typeId()) {
                case QMetaType::LongLong:
                    def.DataType = ftInteger;
                    break;
                case QMetaType::Double:
                    def.DataType = ftFloat;
                    break;
                case QMetaType::QByteArray:
                    def.DataType = ftBlob;
                    break;
                // With only nulls, or a value of another type such as text, the type from
                // describeColumns stays.
                default:
                    break;
                }
            }
            defs.Add(def.Name, def.DataType, def.Size);
        }
        FieldDefs() = defs;
    }
}

// Zero or less means no limit. The limits take effect at the next run that keeps rows, not on rows
// already read.
void TQuery::SetResultLimit(qint64 maxRows, qint64 maxBytes)
{
    m_maxRows = maxRows;
    m_maxBytes = maxBytes;
}

void TQuery::ExecSQL()
{
    run(false);
    m_rows.clear();
}

// Row numbers are added in ascending order, which the binary search in InternalBookmarkPosition
// relies on.
void TQuery::applyFilter()
{
    m_useVisible = HasFilterCondition();
    m_visible.clear();
    if (m_useVisible)
        for (int i = 0; i < int(m_rows.size()); ++i)
            if (RecordAccepted(m_rows[size_t(i)]))
                m_visible.push_back(i);
}

void TQuery::InternalOpen()
{
    run(true);
    applyFilter();
}

void TQuery::InternalClose()
{
    // The prepared statement and the parameter values are kept, so the query can be opened again
    // without preparing it.
    m_rows.clear();
    m_visible.clear();
}

int TQuery::InternalRecordCount()
{
    return m_useVisible ? int(m_visible.size()) : int(m_rows.size());
}

bool TQuery::InternalReadRecord(int position, QVariantList &columns)
{
    if (position < 0 || position >= InternalRecordCount())
        return false;
    // If the filter lets through rows 2 and 5, position 1 reads row 5.
    columns = m_rows[size_t(m_useVisible ? m_visible[size_t(position)] : position)];
    return true;
}

// The bookmark holds the row in the full result, so it still means the same record after the
// filter changes. The position must be valid, as it is not checked here.
TBookmark TQuery::InternalBookmark(int position)
{
    return bookmarkOf(m_useVisible ? m_visible[size_t(position)] : position);
}

// Gives -1 for a malformed bookmark, a row beyond the result or a row the filter hides. With rows
// 2 and 5 visible, row 5 is at position 1 and row 3 gives -1.
int TQuery::InternalBookmarkPosition(const TBookmark &bookmark)
{
    bool ok = false;
    const int row = bookmark.toInt(&ok);
    if (!ok || row < 0 || row >= int(m_rows.size()))
        return -1;
    if (!m_useVisible)
        return row;
    const auto it = std::lower_bound(m_visible.begin(), m_visible.end(), row);
    return it != m_visible.end() && *it == row ? int(it - m_visible.begin()) : -1;
}

int TQuery::InternalCompareBookmarks(const TBookmark &a, const TBookmark &b)
{
    const int ra = a.toInt();
    const int rb = b.toInt();
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

void TQuery::InternalDelete()
{
    throw EDatabaseError(QStringLiteral("Výsledek dotazu nelze měnit"));
}

// Runs the SQL again with the current parameter values. Bookmarks taken before are plain row
// numbers, so they may then point to a different record.
void TQuery::InternalRefresh()
{
    run(true);
    applyFilter();
}

void TQuery::InternalFilterChanged()
{
    // The full result is still in m_rows, so a new filter needs no new run of the SQL.
    applyFilter();
}
