#include "platform/db/ScanGuard.h"

#include "platform/db/EngineAccess.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <stdexcept>

namespace {

// A statement of the guard's own, finalised however it ends.
class OwnStatement
{
public:
    OwnStatement(sqlite3 *db, const QString &sql)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
        }
    }
    ~OwnStatement() { sqlite3_finalize(m_stmt); }
    OwnStatement(const OwnStatement &) = delete;
    OwnStatement &operator=(const OwnStatement &) = delete;
    bool prepared() const { return m_stmt != nullptr; }
    sqlite3_stmt *operator*() const { return m_stmt; }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

QString textOf(sqlite3_stmt *stmt, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                             sqlite3_column_bytes(stmt, column));
}

} // namespace

TScanGuard::TScanGuard(TDatabase &db, qint64 rowLimit)
    : m_db(TDatabaseEngine::of(db))
    , m_rowLimit(rowLimit)
{
    if (!m_db)
        throw std::logic_error("the plans of a server's statements are not looked at");
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &TScanGuard::onTrace, this);
}

TScanGuard::~TScanGuard()
{
    sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
}

int TScanGuard::onTrace(unsigned kind, void *self, void *statement, void *)
{
    auto *guard = static_cast<TScanGuard *>(self);
    if (kind != SQLITE_TRACE_STMT || guard->m_inside)
        return 0;
    const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
    // a trigger's statements are traced as "-- TRIGGER name"; their plans are in their statement's
    if (!sql || sql[0] == '\0' || (sql[0] == '-' && sql[1] == '-'))
        return 0;
    guard->m_inside = true;
    guard->look(QString::fromUtf8(sql));
    guard->m_inside = false;
    return 0;
}

void TScanGuard::look(const QString &sql)
{
    auto it = m_plans.find(sql);
    if (it == m_plans.end())
        it = m_plans.insert(sql, plan(sql));
    Seen &seen = it.value();
    ++seen.Runs;
    if (seen.Reported && seen.Scan < m_scans.size())
        m_scans[seen.Scan].Runs = seen.Runs;
    // A table can grow past the limit while the same statement runs again and again: its rows are counted
    // at the first run and again at every doubling of the runs, so that the counts cost little.
    if (seen.Reported || seen.Tables.empty() || (seen.Runs & (seen.Runs - 1)) != 0)
        return;
    for (const Scanned &table : seen.Tables) {
        const qint64 n = rows(table);
        if (n < 0) {
            m_unplanned << sql; // its table could not be counted
            seen.Reported = true;
            seen.Scan = std::size_t(-1);
            return;
        }
        if (n > m_rowLimit) {
            // the main file's tables by their names alone, as the program names them
            const bool main = table.Schema.isEmpty() || table.Schema.compare(u"main", Qt::CaseInsensitive) == 0;
            m_scans.push_back({sql, seen.Plan, main ? table.Table : table.Schema + u'.' + table.Table, n, seen.Runs});
            seen.Reported = true;
            seen.Scan = m_scans.size() - 1;
            return;
        }
    }
}

TScanGuard::Seen TScanGuard::plan(const QString &sql)
{
    Seen seen;
    OwnStatement explain(m_db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    if (!explain.prepared()) {
        m_unplanned << sql;
        return seen;
    }
    // A whole table read by its rows: "SCAN name", nothing after the name (an index walked says so).
    static const QRegularExpression scan(QStringLiteral("^SCAN ([^ ]+)$"));
    QStringList lines;
    while (sqlite3_step(*explain) == SQLITE_ROW) {
        const QString detail = textOf(*explain, 3);
        lines << detail;
        const QRegularExpressionMatch m = scan.match(detail);
        if (!m.hasMatch())
            continue;
        QString schema;
        QString name = m.captured(1);
        const qsizetype dot = name.indexOf(u'.');
        if (dot > 0) {
            schema = name.left(dot);
            name = name.mid(dot + 1);
        }
        const QString table = tableOf(sql, schema, name);
        if (!table.isEmpty())
            seen.Tables.push_back({schema, table});
    }
    seen.Plan = lines.join(u'\n');
    return seen;
}

// The table a plan's name stands for: the table itself, or the one the statement names under that alias.
// Empty for a subquery or a common table expression.
QString TScanGuard::tableOf(const QString &sql, const QString &schema, const QString &name)
{
    const auto isTable = [&](const QString &candidate) {
        OwnStatement st(m_db, QStringLiteral("SELECT name FROM pragma_table_list WHERE type = 'table' AND "
                                             "name = ?1 COLLATE NOCASE AND (?2 = '' OR schema = ?2)"));
        if (!st.prepared())
            return QString();
        const QByteArray n = candidate.toUtf8(), s = schema.toUtf8();
        sqlite3_bind_text(*st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(*st, 2, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        return sqlite3_step(*st) == SQLITE_ROW ? textOf(*st, 0) : QString();
    };
    const QString direct = isTable(name);
    if (!direct.isEmpty())
        return direct;
    const QRegularExpression aliased(QStringLiteral("([\\w$\"]+)\\s+(?:AS\\s+)?\"?%1\"?(?![\\w$])")
                                         .arg(QRegularExpression::escape(name)),
                                     QRegularExpression::CaseInsensitiveOption);
    for (auto it = aliased.globalMatch(sql); it.hasNext();) {
        QString candidate = it.next().captured(1);
        candidate.remove(u'"');
        const QString table = isTable(candidate);
        if (!table.isEmpty())
            return table;
    }
    return {};
}

qint64 TScanGuard::rows(const Scanned &table)
{
    const QString from = table.Schema.isEmpty() ? QuoteIdentifier(table.Table)
                                                : QuoteIdentifier(table.Schema) + u'.' + QuoteIdentifier(table.Table);
    OwnStatement count(m_db, QStringLiteral("SELECT count(*) FROM ") + from);
    return count.prepared() && sqlite3_step(*count) == SQLITE_ROW ? sqlite3_column_int64(*count, 0) : -1;
}
