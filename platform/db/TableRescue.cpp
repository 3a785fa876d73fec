#include "platform/db/TableRescue.h"

#include "platform/db/DataFilePages.h"
#include "platform/db/DbErrors.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

// Named rather than anonymous: a unity build puts this file together with others.
namespace tablerescue {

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
    void bind(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, const QVariant &value)
    {
        if (!value.isValid()) {
            sqlite3_bind_null(m_stmt, index);
            return;
        }
        switch (value.typeId()) {
        case QMetaType::LongLong:
            sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            bind(index, value.toString());
        }
    }
    // SQLITE_ROW, SQLITE_DONE or the error.
    int step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    void reset() { sqlite3_reset(m_stmt); }
    sqlite3_stmt *handle() const { return m_stmt; }
    qint64 rowId() const { return sqlite3_column_int64(m_stmt, 0); }
    QString text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)));
    }
    // A column's value as it is stored: null (invalid), qint64, double, QString for a text, QByteArray for a blob.
    QVariant value(int column) const
    {
        switch (sqlite3_column_type(m_stmt, column)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_stmt, column));
        case SQLITE_TEXT: {
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
            return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)));
        }
        case SQLITE_BLOB: {
            const char *bytes = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
            return QVariant(QByteArray(bytes, sqlite3_column_bytes(m_stmt, column)));
        }
        default:
            return QVariant();
        }
    }
    // The values of the columns from `first` on.
    QVariantList values(int first) const
    {
        QVariantList row;
        for (int i = first; i < sqlite3_column_count(m_stmt); ++i)
            row << value(i);
        return row;
    }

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

bool isNumber(const QVariant &value)
{
    return value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double;
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    if (isNumber(a) && isNumber(b))
        return a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong ? a.toLongLong() == b.toLongLong()
                                                                                      : a.toDouble() == b.toDouble();
    return a.typeId() == b.typeId() && a == b;
}

// A value as a key names it ("Kod=5").
QString keyText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.typeId() == QMetaType::QByteArray ? QStringLiteral("?") : value.toString();
}

// A value as a report shows it beside another.
QString shownValue(const QVariant &value)
{
    if (!value.isValid())
        return QStringLiteral("prázdná");
    if (value.typeId() == QMetaType::QByteArray)
        return QStringLiteral("binární data");
    if (isNumber(value))
        return keyText(value);
    const QString text = value.toString();
    constexpr int Longest = 40;
    return QLatin1Char('"') + (text.size() > Longest ? text.left(Longest) + QStringLiteral("…") : text) +
           QLatin1Char('"');
}

enum class Affinity
{
    Text,
    Number,
    Any
};

// The kind of values a column keeps, by the engine's rules for its declared type.
Affinity affinityOf(const QString &declaredType)
{
    const QString type = declaredType.toUpper();
    if (type.contains(QLatin1String("INT")))
        return Affinity::Number;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) ||
        type.contains(QLatin1String("TEXT")))
        return Affinity::Text;
    if (type.isEmpty() || type.contains(QLatin1String("BLOB")))
        return Affinity::Any;
    return Affinity::Number;
}

// What the rows of a table look like on its pages.
struct Shape
{
    QList<Affinity> columns;
    int rowIdColumn = -1; // the column that is the row id and is stored empty
};

Shape shapeOf(sqlite3 *engine, const QString &table)
{
    Shape shape;
    RescueStatement info(engine, QStringLiteral("PRAGMA main.table_info(%1)").arg(QuoteIdentifier(table)));
    int keys = 0;
    int keyColumn = -1;
    bool integerKey = false;
    while (info.step() == SQLITE_ROW) {
        const QString type = info.text(2);
        if (sqlite3_column_int(info.handle(), 5) > 0) {
            ++keys;
            keyColumn = int(shape.columns.size());
            integerKey = type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        }
        shape.columns << affinityOf(type);
    }
    if (keys == 1 && integerKey)
        shape.rowIdColumn = keyColumn;
    return shape;
}

// Whether a record read from a page can be a row of the table: as many values as its columns (fewer
// when a column was added after the row was written), each of a kind the column keeps.
bool fits(const Shape &shape, const QVariantList &values, bool allColumns)
{
    if (values.size() > shape.columns.size() || (allColumns && values.size() != shape.columns.size()))
        return false;
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        if (!value.isValid() || shape.columns.at(i) == Affinity::Any)
            continue;
        const bool text = value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
        if (text != (shape.columns.at(i) == Affinity::Text))
            return false;
    }
    return true;
}

bool allFit(const Shape &shape, const QList<TPageRow> &rows)
{
    return std::all_of(rows.cbegin(), rows.cend(), [&](const TPageRow &row) { return fits(shape, row.Values, true); });
}

// What the indexes of a table hold of its rows, each index read from its own pages alone, unique indexes
// first: they name the rows, lead to rows a walk of the table misses, and show the rows whose values
// changed under them. An index is walked from both ends, so that one damaged page of it hides only the
// entries on that page.
class IndexedRows
{
public:
    IndexedRows(TDatabase &db, sqlite3 *engine, const QString &table, const QStringList &columns)
    {
        QList<TIndexInfo> indexes = db.Indexes(QStringLiteral("main"), table);
        std::stable_sort(indexes.begin(), indexes.end(),
                         [](const TIndexInfo &a, const TIndexInfo &b) { return a.unique && !b.unique; });
        for (const TIndexInfo &info : std::as_const(indexes)) {
            Index index;
            index.name = info.name;
            for (const TIndexInfo::Part &part : info.parts) {
                const auto found = std::find_if(columns.cbegin(), columns.cend(), [&](const QString &column) {
                    return column.compare(part.column, Qt::CaseInsensitive) == 0;
                });
                if (found == columns.cend())
                    break;
                const int position = int(found - columns.cbegin());
                index.positions << position;
                index.columns << part.column;
            }
            if (index.positions.isEmpty() || index.positions.size() != info.parts.size())
                continue;
            index.whole = read(engine, table, info, index, false);
            if (!index.whole)
                read(engine, table, info, index, true);
            for (auto it = index.entries.cbegin(); it != index.entries.cend(); ++it)
                if (!m_keys.contains(it.key()))
                    m_keys.insert(it.key(), keyOf(index, it.value()));
            m_indexes << index;
        }
    }

    // Row id → key, for every row some index knows.
    const QMap<qint64, QString> &Keys() const { return m_keys; }
    // Whether an index was read whole, and so lists every row of the table.
    bool Complete() const
    {
        return std::any_of(m_indexes.cbegin(), m_indexes.cend(), [](const Index &index) { return index.whole; });
    }

    // How the report names a row: by its key as the indexes know it, else by its own key values, else by
    // its place.
    QString NameOf(qint64 rowId, const QVariantList &values) const
    {
        if (const auto it = m_keys.constFind(rowId); it != m_keys.cend())
            return *it;
        if (!m_indexes.isEmpty()) {
            QVariantList key;
            for (const int position : m_indexes.first().positions)
                key << values.value(position);
            return keyOf(m_indexes.first(), key);
        }
        return QStringLiteral("záznam v pořadí %1").arg(rowId);
    }

    // Where a row's values differ from the entries its indexes hold for it; empty when they agree.
    QString Differences(qint64 rowId, const QVariantList &values) const
    {
        QStringList found;
        for (const Index &index : m_indexes) {
            const auto entry = index.entries.constFind(rowId);
            if (entry == index.entries.cend()) {
                if (index.whole)
                    found << QStringLiteral("chybí v indexu %1").arg(index.name);
                continue;
            }
            for (int i = 0; i < index.positions.size(); ++i) {
                const QVariant own = values.value(index.positions.at(i));
                if (sameValue(own, entry->at(i)))
                    continue;
                const QString text = QStringLiteral("%1 %2, v indexu %3")
                                         .arg(index.columns.at(i), shownValue(own), shownValue(entry->at(i)));
                if (!found.contains(text))
                    found << text;
            }
        }
        return found.join(QStringLiteral("; "));
    }

private:
    struct Index
    {
        QString name;
        QList<int> positions; // of the index's columns among the table's
        QStringList columns;
        QHash<qint64, QVariantList> entries; // row id → the index's values
        bool whole = false;
    };

    static QString keyOf(const Index &index, const QVariantList &values)
    {
        QStringList parts;
        for (int i = 0; i < index.columns.size(); ++i)
            parts << QStringLiteral("%1=%2").arg(index.columns.at(i), keyText(values.value(i)));
        return parts.join(QStringLiteral(", "));
    }

    // Reads the index's entries (a covering read: the table's pages are not touched); true when it
    // read to its end.
    static bool read(sqlite3 *engine, const QString &table, const TIndexInfo &info, Index &index, bool backwards)
    {
        QStringList columns;
        QStringList order;
        for (const TIndexInfo::Part &part : info.parts) {
            columns << QuoteIdentifier(part.column);
            QString term = QuoteIdentifier(part.column);
            if (!part.collation.isEmpty())
                term += QStringLiteral(" COLLATE ") + part.collation;
            term += part.descending != backwards ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
            order << term;
        }
        RescueStatement st(engine, QStringLiteral("SELECT rowid, %1 FROM main.%2 INDEXED BY %3 ORDER BY %4")
                                       .arg(columns.join(QLatin1Char(',')), QuoteIdentifier(table),
                                            QuoteIdentifier(info.name), order.join(QLatin1Char(','))));
        if (!st.prepared())
            return false;
        int rc;
        while ((rc = st.step()) == SQLITE_ROW)
            if (!index.entries.contains(st.rowId()))
                index.entries.insert(st.rowId(), st.values(1));
        return rc == SQLITE_DONE;
    }

    QList<Index> m_indexes;
    QMap<qint64, QString> m_keys;
};

class Rescue
{
public:
    Rescue(TDatabase &db, const QString &table, const std::function<void(int)> &progress)
        : m_db(db)
        , m_engine(EngineHandle(db))
        , m_progress(progress)
    {
        storedName(table);
        for (const TColumnInfo &column : db.Columns(QStringLiteral("main"), m_name)) {
            m_columnNames << column.name;
            m_columns << QuoteIdentifier(column.name);
        }
    }

    TTableRescue run()
    {
        m_indexed.emplace(m_db, m_engine, m_name, m_columnNames);
        exec(m_engine, QStringLiteral("DROP TABLE IF EXISTS %1").arg(HoldingTable));
        // untyped: every value is kept as it was stored
        QStringList holding{QStringLiteral("tovrel_rowid"), QStringLiteral("tovrel_differs")};
        for (int i = 0; i < m_columns.size(); ++i)
            holding << QStringLiteral("c%1").arg(i);
        exec(m_engine, QStringLiteral("CREATE TABLE %1 (%2)").arg(HoldingTable, holding.join(QLatin1Char(','))));
        try {
            scan();
            readKnownRows();
            if (!m_gaps.isEmpty() || m_kept.size() < m_indexed->Keys().size())
                readPages();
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
        st.bind(1, ident);
        if (st.step() != SQLITE_ROW)
            throw EDatabaseError(QStringLiteral("Tabulka %1 neexistuje").arg(ident));
        m_name = st.text(0);
    }

    QString tableSql() const { return QStringLiteral("main.") + QuoteIdentifier(m_name); }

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
                keep(walk.rowId(), walk.values(1));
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
        const QMap<qint64, QString> &keys = m_indexed->Keys();
        for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
            if (m_kept.contains(it.key()))
                continue;
            one.reset();
            one.bind(1, it.key());
            if (one.step() == SQLITE_ROW)
                keep(one.rowId(), one.values(1));
            one.reset();
        }
    }

    // The rows behind pages the engine cannot pass, read from the file's pages: the leaves the table's
    // tree still leads to, and the leaves no tree of the file reaches whose rows can be this table's only.
    void readPages()
    {
        TDatabaseEngine::endReadSnapshot(m_db); // no checkpoint inside a read transaction
        int logged = -1;
        int copied = -1;
        if (sqlite3_wal_checkpoint_v2(m_engine, "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) != SQLITE_OK ||
            logged != copied)
            return; // pages still in the log would be read as they were before it
        const char *file = sqlite3_db_filename(m_engine, "main");
        if (!file || !*file)
            return;
        TDataFilePages pages(QString::fromUtf8(file));
        if (!pages.Valid())
            return;
        const Shape own = shapeOf(m_engine, m_name);
        QList<Shape> others;
        QSet<quint32> ownReached;
        QSet<quint32> othersReached;
        QList<quint32> ownLeaves;
        int damaged = 0;
        {
            RescueStatement trees(
                m_engine, QStringLiteral("SELECT type, name, rootpage FROM main.sqlite_master WHERE rootpage > 0"));
            while (trees.step() == SQLITE_ROW) {
                const QString type = trees.text(0);
                const QString name = trees.text(1);
                const auto root = quint32(sqlite3_column_int64(trees.handle(), 2));
                if (type == QLatin1String("table") && name == m_name) {
                    ownLeaves = pages.TreeLeaves(root, ownReached, &damaged);
                    continue;
                }
                pages.TreeLeaves(root, othersReached);
                if (type == QLatin1String("table") && !name.startsWith(QLatin1String("sqlite_")))
                    others << shapeOf(m_engine, name);
            }
        }
        // A leaf another tree reaches too is that tree's: a damaged page of ours points at it.
        for (const quint32 page : std::as_const(ownLeaves))
            if (!othersReached.contains(page))
                for (const TPageRow &row : pages.Rows(page, &damaged))
                    if (fits(own, row.Values, false))
                        keepPageRow(own, row);
        const QSet<quint32> free = pages.FreePages();
        for (const quint32 page : pages.TableLeafPages()) {
            if (ownReached.contains(page) || othersReached.contains(page) || free.contains(page))
                continue;
            const QList<TPageRow> rows = pages.Rows(page);
            if (rows.isEmpty() || !allFit(own, rows) ||
                std::any_of(others.cbegin(), others.cend(), [&](const Shape &shape) { return allFit(shape, rows); }))
                continue;
            for (const TPageRow &row : rows)
                keepPageRow(own, row);
        }
        m_pagesWhole = damaged == 0;
    }

    void keepPageRow(const Shape &shape, const TPageRow &row)
    {
        QVariantList values = row.Values;
        while (values.size() < m_columns.size())
            values << QVariant();
        if (shape.rowIdColumn >= 0 && !values.at(shape.rowIdColumn).isValid())
            values[shape.rowIdColumn] = row.RowId;
        keep(row.RowId, values);
    }

    void keep(qint64 rowId, const QVariantList &values)
    {
        if (m_kept.contains(rowId))
            return;
        if (!m_insert) {
            QStringList marks(m_columns.size() + 2, QStringLiteral("?"));
            m_insert = std::make_unique<RescueStatement>(
                m_engine, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(HoldingTable, marks.join(QLatin1Char(','))));
            if (!m_insert->prepared())
                throwSqliteError(m_engine);
        }
        const QString differences = m_indexed->Differences(rowId, values);
        m_insert->bind(1, rowId);
        m_insert->bind(2, qint64(differences.isEmpty() ? 0 : 1));
        for (int i = 0; i < m_columns.size(); ++i)
            m_insert->bind(i + 3, values.value(i));
        const int rc = m_insert->step();
        m_insert->reset();
        if (rc != SQLITE_DONE)
            throwSqliteError(m_engine);
        m_kept.insert(rowId);
        if (!differences.isEmpty())
            m_differing.insert(rowId, m_indexed->NameOf(rowId, values) + QStringLiteral(": ") + differences);
        const qint64 known = m_indexed->Keys().size();
        if (m_progress && m_kept.size() % 500 == 0)
            m_progress(known == 0 ? 0 : int(qMin<qint64>(99, qint64(m_kept.size()) * 100 / known)));
    }

    // The damaged table leaves the schema without its pages being walked (freeing them would read them);
    // the new table and its indexes take its name, all in one transaction. The rows that agree with the
    // indexes go in first, so that a row whose key changed under its index cannot push out the row that
    // rightly holds that key; a row the new table refuses is lost.
    void replace()
    {
        m_insert.reset();
        QStringList statements;
        {
            RescueStatement st(m_engine, QStringLiteral("SELECT sql FROM main.sqlite_master WHERE tbl_name = ?1 AND "
                                                        "sql IS NOT NULL ORDER BY type = 'index', rowid"));
            st.bind(1, m_name);
            while (st.step() == SQLITE_ROW)
                statements << st.text(0);
        }
        QStringList holding;
        for (int i = 0; i < m_columns.size(); ++i)
            holding << QStringLiteral("c%1").arg(i);
        m_db.StartTransaction();
        try {
            exec(m_engine, QStringLiteral("PRAGMA writable_schema=ON"));
            RescueStatement drop(m_engine, QStringLiteral("DELETE FROM main.sqlite_master WHERE tbl_name = ?1"));
            drop.bind(1, m_name);
            const int rc = drop.step();
            const QString failure = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(m_engine));
            exec(m_engine, QStringLiteral("PRAGMA writable_schema=RESET"));
            if (rc != SQLITE_DONE)
                throw EDatabaseError(QStringLiteral("Poškozenou tabulku %1 nelze nahradit: %2").arg(m_name, failure));
            for (const QString &sql : std::as_const(statements))
                exec(m_engine, sql); // stored without a schema: they create in the main file
            exec(m_engine,
                 QStringLiteral("INSERT OR IGNORE INTO %1 (rowid,%2) SELECT tovrel_rowid,%3 FROM %4 "
                                "ORDER BY tovrel_differs, tovrel_rowid")
                     .arg(tableSql(), m_columns.join(QLatin1Char(',')), holding.join(QLatin1Char(',')), HoldingTable));
            refused(holding);
            m_db.Commit();
        } catch (...) {
            m_db.Rollback();
            throw;
        }
        m_db.TableChanged(QStringLiteral("main"), m_name);
        m_db.AnyTableChanged();
    }

    // The rows the new table did not take: they are lost after all.
    void refused(const QStringList &holding)
    {
        RescueStatement st(m_engine, QStringLiteral("SELECT tovrel_rowid,%1 FROM %2 WHERE tovrel_rowid NOT IN "
                                                    "(SELECT rowid FROM %3)")
                                         .arg(holding.join(QLatin1Char(',')), HoldingTable, tableSql()));
        if (!st.prepared())
            throwSqliteError(m_engine);
        while (st.step() == SQLITE_ROW) {
            m_kept.remove(st.rowId());
            m_differing.remove(st.rowId());
            m_refused << m_indexed->NameOf(st.rowId(), st.values(1));
        }
    }

    // What a stretch the engine could not read still lacks after the rows found in it on the pages.
    QStringList gapTexts(const Gap &gap, const QList<qint64> &kept) const
    {
        const qint64 last = gap.to.value_or(LastRowId);
        auto it = std::lower_bound(kept.cbegin(), kept.cend(), gap.from);
        if (it == kept.cend() || *it > last)
            return {gapText(gap)};
        QStringList texts;
        qint64 start = gap.from;
        for (; it != kept.cend() && *it <= last; ++it) {
            // the engine numbers rows from 1
            if (*it > start && !(start == FirstRowId && *it <= 1))
                texts << gapText(Gap{start, *it - 1});
            start = *it + 1;
        }
        if (gap.to ? start <= *gap.to : !m_pagesWhole)
            texts << gapText(Gap{start, gap.to});
        return texts;
    }

    TTableRescue result() const
    {
        TTableRescue rescue;
        rescue.Kept = m_kept.size();
        const QMap<qint64, QString> &keys = m_indexed->Keys();
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            if (!m_kept.contains(it.key()) && !m_refused.contains(it.value()))
                rescue.Lost << it.value();
        rescue.Lost << m_refused;
        if (!m_indexed->Complete()) {
            QList<qint64> kept = m_kept.values();
            std::sort(kept.begin(), kept.end());
            for (const Gap &gap : m_gaps)
                rescue.Lost << gapTexts(gap, kept);
        }
        rescue.Differing = m_differing.values();
        return rescue;
    }

    TDatabase &m_db;
    sqlite3 *m_engine;
    const std::function<void(int)> &m_progress;
    QString m_name;
    QStringList m_columnNames;
    QStringList m_columns; // quoted
    std::optional<IndexedRows> m_indexed;
    QSet<qint64> m_kept;
    QMap<qint64, QString> m_differing; // row id → what differs
    QStringList m_refused;
    QList<Gap> m_gaps;
    bool m_pagesWhole = false; // the table's pages were read to their last row
    std::unique_ptr<RescueStatement> m_insert;
};

} // namespace tablerescue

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
    return tablerescue::Rescue(db, table, progress).run();
}
