#include "platform/db/TableRescue.h"

#include "platform/db/DbErrors.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/SqlIdentifier.h"
#include "platform/db/TDatabase.h"

#include <QMap>
#include <QSet>

#include <sqlite3.h>

#include <limits>
#include <optional>
#include <utility>

namespace {

constexpr qint64 FirstRowId = std::numeric_limits<qint64>::min();
constexpr qint64 LastRowId = std::numeric_limits<qint64>::max();
const QString HoldingTable = QStringLiteral("temp.tovrel_rescue");

// A statement on the raw connection whose failures are answers, not exceptions: reading a damaged table
// fails wherever the damage lies, and the rescue reads around it.
class RescueStatement
{
public:
    RescueStatement(sqlite3 *db, const QString &sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        m_ok = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) == SQLITE_OK;
        if (!m_ok)
            sqlite3_finalize(std::exchange(m_stmt, nullptr));
    }
    ~RescueStatement() { sqlite3_finalize(m_stmt); }
    RescueStatement(const RescueStatement &) = delete;
    RescueStatement &operator=(const RescueStatement &) = delete;

    bool prepared() const { return m_ok; }
    void bind(int index, qint64 value) { sqlite3_bind_int64(m_stmt, index, value); }
    // SQLITE_ROW, SQLITE_DONE or the error.
    int step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    void reset() { sqlite3_reset(m_stmt); }
    sqlite3_stmt *handle() const { return m_stmt; }
    qint64 rowId() const { return sqlite3_column_int64(m_stmt, 0); }

private:
    sqlite3_stmt *m_stmt = nullptr;
    bool m_ok = false;
};

void exec(sqlite3 *db, const QString &sql)
{
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throwSqliteError(db, sql);
}

// A stretch of row ids the table could not be read in; `to` empty when it runs to the end of the table.
struct Gap
{
    qint64 from = 0;
    std::optional<qint64> to;
};

QString gapText(const Gap &gap)
{
    if (gap.from == FirstRowId)
        return gap.to ? QStringLiteral("záznamy v pořadí do %1").arg(*gap.to) : QStringLiteral("všechny záznamy");
    return gap.to ? QStringLiteral("záznamy v pořadí %1 až %2").arg(gap.from).arg(*gap.to)
                  : QStringLiteral("záznamy v pořadí od %1").arg(gap.from);
}

class Rescue
{
public:
    Rescue(TDatabase &db, const QString &table, const std::function<void(int)> &progress)
        : m_db(db)
        , m_engine(EngineHandle(db))
        , m_progress(progress)
    {
        storedName(table);
        for (const TColumnInfo &column : db.Columns(QStringLiteral("main"), m_name))
            m_columns << QuoteIdentifier(column.name);
    }

    TTableRescue run()
    {
        readKeys();
        exec(m_engine, QStringLiteral("DROP TABLE IF EXISTS %1").arg(HoldingTable));
        QStringList holding{QStringLiteral("tovrel_rowid")};
        for (int i = 0; i < m_columns.size(); ++i)
            holding << QStringLiteral("c%1").arg(i); // untyped: every value is kept as it was stored
        exec(m_engine, QStringLiteral("CREATE TABLE %1 (%2)").arg(HoldingTable, holding.join(QLatin1Char(','))));
        try {
            scan();
            readKnownRows();
            replace();
        } catch (...) {
            m_insert.reset();
            sqlite3_exec(m_engine, "DROP TABLE IF EXISTS temp.tovrel_rescue", nullptr, nullptr, nullptr);
            throw;
        }
        exec(m_engine, QStringLiteral("DROP TABLE %1").arg(HoldingTable));
        return result();
    }

private:
    void storedName(const QString &table)
    {
        const QString ident = TDatabase::TableIdentifier(table);
        RescueStatement st(m_engine, QStringLiteral("SELECT name FROM main.sqlite_master WHERE type='table' AND "
                                                    "upper(name) = ?1"));
        const QByteArray wanted = ident.toUtf8();
        sqlite3_bind_text(st.handle(), 1, wanted.constData(), int(wanted.size()), SQLITE_TRANSIENT);
        if (st.step() != SQLITE_ROW)
            throw EDatabaseError(QStringLiteral("Tabulka %1 neexistuje").arg(ident));
        m_name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.handle(), 0)));
    }

    QString tableSql() const { return QStringLiteral("main.") + QuoteIdentifier(m_name); }

    // The keys of the rows as the table's indexes know them, unique indexes first: they name the rows that
    // cannot be read, and lead to rows a walk of the table misses. An index is walked from both ends, so
    // that one damaged page of it hides only the keys on that page.
    void readKeys()
    {
        QList<TIndexInfo> indexes = m_db.Indexes(QStringLiteral("main"), m_name);
        std::stable_sort(indexes.begin(), indexes.end(),
                         [](const TIndexInfo &a, const TIndexInfo &b) { return a.unique && !b.unique; });
        for (const TIndexInfo &index : std::as_const(indexes)) {
            QStringList columns;
            for (const TIndexInfo::Part &part : index.parts)
                columns << QuoteIdentifier(part.column);
            if (columns.isEmpty())
                continue;
            const bool whole = readIndex(index, columns, false);
            if (whole)
                m_completeIndex = true;
            else
                readIndex(index, columns, true);
        }
    }

    bool readIndex(const TIndexInfo &index, const QStringList &columns, bool backwards)
    {
        QStringList order;
        for (const TIndexInfo::Part &part : index.parts) {
            QString term = QuoteIdentifier(part.column);
            if (!part.collation.isEmpty())
                term += QStringLiteral(" COLLATE ") + part.collation;
            term += part.descending != backwards ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
            order << term;
        }
        RescueStatement st(m_engine, QStringLiteral("SELECT rowid, %1 FROM %2 INDEXED BY %3 ORDER BY %4")
                                         .arg(columns.join(QLatin1Char(',')), tableSql(), QuoteIdentifier(index.name),
                                              order.join(QLatin1Char(','))));
        if (!st.prepared())
            return false;
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
            const qint64 rowId = st.rowId();
            if (m_keys.contains(rowId))
                continue;
            QStringList key;
            for (int i = 0; i < index.parts.size(); ++i)
                key << QStringLiteral("%1=%2").arg(
                    index.parts.at(i).column,
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.handle(), i + 1))));
            m_keys.insert(rowId, key.join(QStringLiteral(", ")));
        }
        return rc == SQLITE_DONE;
    }

    // Walks the table in row order, stepping over what cannot be read.
    void scan()
    {
        RescueStatement walk(m_engine,
                             QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid >= ? ORDER BY rowid").arg(tableSql()));
        RescueStatement probe(
            m_engine,
            QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid >= ? ORDER BY rowid LIMIT 1").arg(tableSql()));
        if (!walk.prepared() || !probe.prepared())
            throwSqliteError(m_engine);
        qint64 position = FirstRowId;
        for (;;) {
            walk.reset();
            walk.bind(1, position);
            int rc;
            bool atEnd = false;
            while ((rc = walk.step()) == SQLITE_ROW) {
                keep(walk);
                if (walk.rowId() == LastRowId) {
                    atEnd = true;
                    break;
                }
                position = walk.rowId() + 1;
            }
            walk.reset();
            if (atEnd || rc == SQLITE_DONE)
                return;
            const std::optional<qint64> next = nextReadable(probe, position);
            m_gaps << Gap{position, next ? std::optional<qint64>(*next - 1) : std::nullopt};
            if (!next)
                return;
            position = *next;
        }
    }

    // The first row id from `from` on at which the table reads again: doubling steps find a readable
    // place, halving them finds where the damage ends. Empty when nothing after `from` can be read.
    std::optional<qint64> nextReadable(RescueStatement &probe, qint64 from)
    {
        const auto readable = [&probe](qint64 at) {
            probe.reset();
            probe.bind(1, at);
            const int rc = probe.step();
            probe.reset();
            return rc == SQLITE_ROW || rc == SQLITE_DONE;
        };
        qint64 failing = from;
        qint64 step = 1;
        std::optional<qint64> good;
        while (!good) {
            if (failing > LastRowId - step)
                return std::nullopt;
            const qint64 at = failing + step;
            if (readable(at))
                good = at;
            else {
                failing = at;
                step = step > LastRowId / 2 ? LastRowId : step * 2;
            }
        }
        while (*good - failing > 1) {
            const qint64 middle = failing + (*good - failing) / 2;
            if (readable(middle))
                good = middle;
            else
                failing = middle;
        }
        return good;
    }

    // The rows an index knows that the walk did not reach, each read by its own row id.
    void readKnownRows()
    {
        RescueStatement one(m_engine, QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid = ?").arg(tableSql()));
        if (!one.prepared())
            throwSqliteError(m_engine);
        for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it) {
            if (m_kept.contains(it.key()))
                continue;
            one.reset();
            one.bind(1, it.key());
            if (one.step() == SQLITE_ROW)
                keep(one);
            one.reset();
        }
    }

    void keep(RescueStatement &from)
    {
        const qint64 rowId = from.rowId();
        if (m_kept.contains(rowId))
            return;
        if (!m_insert) {
            QStringList marks(m_columns.size() + 1, QStringLiteral("?"));
            m_insert = std::make_unique<RescueStatement>(
                m_engine, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(HoldingTable, marks.join(QLatin1Char(','))));
            if (!m_insert->prepared())
                throwSqliteError(m_engine);
        }
        for (int i = 0; i <= m_columns.size(); ++i)
            sqlite3_bind_value(m_insert->handle(), i + 1, sqlite3_column_value(from.handle(), i));
        const int rc = m_insert->step();
        m_insert->reset();
        if (rc != SQLITE_DONE)
            throwSqliteError(m_engine);
        m_kept.insert(rowId);
        if (m_progress && m_kept.size() % 500 == 0)
            m_progress(m_keys.isEmpty() ? 0 : int(qMin<qint64>(99, qint64(m_kept.size()) * 100 / m_keys.size())));
    }

    // The damaged table leaves the schema without its pages being walked (freeing them would read them);
    // the new table and its indexes take its name, all in one transaction.
    void replace()
    {
        m_insert.reset();
        QStringList statements;
        {
            RescueStatement st(m_engine, QStringLiteral("SELECT sql FROM main.sqlite_master WHERE tbl_name = ?1 AND "
                                                        "sql IS NOT NULL ORDER BY type = 'index', rowid"));
            const QByteArray name = m_name.toUtf8();
            sqlite3_bind_text(st.handle(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            while (st.step() == SQLITE_ROW)
                statements << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.handle(), 0)));
        }
        QStringList holding;
        for (int i = 0; i < m_columns.size(); ++i)
            holding << QStringLiteral("c%1").arg(i);
        m_db.StartTransaction();
        try {
            exec(m_engine, QStringLiteral("PRAGMA writable_schema=ON"));
            RescueStatement drop(m_engine, QStringLiteral("DELETE FROM main.sqlite_master WHERE tbl_name = ?1"));
            const QByteArray name = m_name.toUtf8();
            sqlite3_bind_text(drop.handle(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            const int rc = drop.step();
            const QString failure = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(m_engine));
            exec(m_engine, QStringLiteral("PRAGMA writable_schema=RESET"));
            if (rc != SQLITE_DONE)
                throw EDatabaseError(QStringLiteral("Poškozenou tabulku %1 nelze nahradit: %2").arg(m_name, failure));
            for (const QString &sql : std::as_const(statements))
                exec(m_engine, sql); // stored without a schema: they create in the main file
            exec(m_engine,
                 QStringLiteral("INSERT INTO %1 (rowid,%2) SELECT tovrel_rowid,%3 FROM %4 ORDER BY 1")
                     .arg(tableSql(), m_columns.join(QLatin1Char(',')), holding.join(QLatin1Char(',')), HoldingTable));
            m_db.Commit();
        } catch (...) {
            m_db.Rollback();
            throw;
        }
        m_db.TableChanged(QStringLiteral("main"), m_name);
        m_db.AnyTableChanged();
    }

    TTableRescue result() const
    {
        TTableRescue rescue;
        rescue.Kept = m_kept.size();
        for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it)
            if (!m_kept.contains(it.key()))
                rescue.Lost << it.value();
        if (!m_completeIndex)
            for (const Gap &gap : m_gaps)
                rescue.Lost << gapText(gap);
        return rescue;
    }

    TDatabase &m_db;
    sqlite3 *m_engine;
    const std::function<void(int)> &m_progress;
    QString m_name;
    QStringList m_columns;
    QMap<qint64, QString> m_keys; // row id → key
    bool m_completeIndex = false; // an index read whole lists every row
    QSet<qint64> m_kept;
    QList<Gap> m_gaps;
    std::unique_ptr<RescueStatement> m_insert;
};

} // namespace

bool CanRescueTables(const TDatabase &db)
{
    return !db.OnServer();
}

TTableRescue RescueTable(TDatabase &db, const QString &table, const std::function<void(int percent)> &progress)
{
    if (!CanRescueTables(db))
        throw EDatabaseError(QStringLiteral("Tabulku %1 nelze na serveru obnovit po záznamech.").arg(table));
    if (db.InTransaction())
        throw EDatabaseError(QStringLiteral("Tabulku nelze obnovit během transakce"));
    return Rescue(db, table, progress).run();
}
