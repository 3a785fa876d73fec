#include "platform/db/SchemaMend.h"

#include "platform/db/DataFilePages.h"
#include "platform/db/DbErrors.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/SqliteStatement.h"

#include <QFile>
#include <QSet>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <optional>

// Named rather than anonymous: a unity build puts this file together with others.
namespace schemamend {

struct Entry
{
    qint64 rowId = 0;
    QString type;
    QString name;
    QString table;
    QByteArray sql;
};

struct Finding
{
    TDamagedDefinition definition;
    qint64 rowId = 0;
    QByteArray mended; // empty when no single text fits
};

class Connection
{
public:
    explicit Connection(const QString &file)
    {
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
        }
    }
    Connection()
    {
        sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // Only whether a definition reads matters here, not how its collation orders.
        sqlite3_collation_needed(m_db, nullptr, [](void *, sqlite3 *db, int, const char *name) {
            sqlite3_create_collation(db, name, SQLITE_UTF8, nullptr,
                                     [](void *, int, const void *, int, const void *) { return 0; });
        });
    }
    ~Connection() { sqlite3_close_v2(m_db); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    sqlite3 *get() const { return m_db; }
    bool exec(const QByteArray &sql) const { return sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3 *m_db = nullptr;
};

bool isDataFile(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
}

// Whether the engine loads the file's list of definitions as it stands.
bool listLoads(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    const int rc = sqlite3_prepare_v2(db, "SELECT 1 FROM main.sqlite_master LIMIT 1", -1, &st, nullptr);
    sqlite3_finalize(st);
    return (rc & 0xFF) != SQLITE_CORRUPT;
}

// The list as stored, read by an engine that leaves out what it cannot read; empty when the list itself
// cannot be read.
std::optional<QList<Entry>> storedList(sqlite3 *db)
{
    sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    const char *sql = "SELECT rowid, type, name, tbl_name, sql FROM main.sqlite_master ORDER BY rowid";
    sqlite3_stmt *st = nullptr;
    // The first statement after a failed load reports the failure; the next one reads what loaded.
    for (int attempt = 0; attempt < 2 && !st; ++attempt)
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            st = nullptr;
        }
    if (!st)
        return std::nullopt;
    QList<Entry> list;
    int rc;
    const auto text = [st](int column) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, column)));
    };
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        list << Entry{sqlite3_column_int64(st, 0), text(1), text(2), text(3),
                      QByteArray(reinterpret_cast<const char *>(sqlite3_column_blob(st, 4)), sqlite3_column_bytes(st, 4))};
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return list;
}

// The columns of a text that reads as a definition of the entry (its kind, name and table), on the
// scratch database holding the sound tables; none for a definition of another kind than a table. The
// scratch database stays as it was.
std::optional<QStringList> readAs(const Connection &scratch, const Entry &entry, const QByteArray &sql)
{
    if (!scratch.exec("SAVEPOINT fit"))
        return std::nullopt;
    std::optional<QStringList> columns;
    if (scratch.exec(sql)) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(scratch.get(),
                           "SELECT tbl_name FROM sqlite_master WHERE type = ?1 AND name = ?2 COLLATE NOCASE", -1, &st,
                           nullptr);
        const QByteArray type = entry.type.toUtf8();
        const QByteArray name = entry.name.toUtf8();
        sqlite3_bind_text(st, 1, type.constData(), int(type.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW &&
            entry.table.compare(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
                                Qt::CaseInsensitive) == 0)
            columns = QStringList();
        sqlite3_finalize(st);
        if (columns && entry.type == QLatin1String("table")) {
            const QByteArray info = QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdentifier(entry.name)).toUtf8();
            sqlite3_prepare_v2(scratch.get(), info.constData(), -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                *columns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
            sqlite3_finalize(st);
        }
    }
    scratch.exec("ROLLBACK TO fit");
    scratch.exec("RELEASE fit");
    return columns;
}

// Whether a text reads as a definition of the entry whose columns, where the program knows them, are
// the program's; answers the number of columns of a table.
std::optional<int> fits(const Connection &scratch, const Entry &entry, const QByteArray &sql, const QStringList &known)
{
    const std::optional<QStringList> columns = readAs(scratch, entry, sql);
    if (!columns)
        return std::nullopt;
    for (const QString &column : *columns)
        if (!known.isEmpty() && !known.contains(column, Qt::CaseInsensitive))
            return std::nullopt;
    return int(columns->size());
}

// A table definition that reads, with one column the program's table does not have in place of one it
// has, the two names a single bit apart: the text with that name mended. Empty otherwise; an older
// table that lacks columns the program added later differs by more than one name.
QByteArray renamedColumn(const Connection &scratch, const Entry &entry, const QStringList &known)
{
    const std::optional<QStringList> present = readAs(scratch, entry, entry.sql);
    if (known.isEmpty() || !present)
        return {};
    QStringList foreign;
    QStringList missing;
    for (const QString &column : *present)
        if (!known.contains(column, Qt::CaseInsensitive))
            foreign << column;
    for (const QString &column : known)
        if (!present->contains(column, Qt::CaseInsensitive))
            missing << column;
    if (foreign.size() != 1 || missing.size() != 1)
        return {};
    const QByteArray from = foreign.first().toUtf8();
    const QByteArray to = missing.first().toUtf8();
    if (from.size() != to.size())
        return {};
    int differing = -1;
    for (int i = 0; i < from.size(); ++i)
        if (from.at(i) != to.at(i)) {
            if (differing >= 0 || std::popcount(quint8(from.at(i) ^ to.at(i))) != 1)
                return {};
            differing = i;
        }
    const qsizetype at = entry.sql.indexOf(from);
    if (differing < 0 || at < 0 || entry.sql.indexOf(from, at + 1) >= 0)
        return {};
    QByteArray candidate = entry.sql;
    candidate[at + differing] = to.at(differing);
    const std::optional<int> columns = fits(scratch, entry, candidate, known);
    return columns && *columns == known.size() ? candidate : QByteArray();
}

// The one text a single bit away from the damaged one that reads as the entry's definition, the one with
// the most columns among tables; empty when none or several do.
QByteArray mended(const Connection &scratch, const Entry &entry, const QStringList &known)
{
    QByteArray best;
    int bestColumns = -1;
    bool several = false;
    for (int i = 0; i < entry.sql.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            QByteArray candidate = entry.sql;
            candidate[i] = char(candidate.at(i) ^ (1 << bit));
            if (candidate.at(i) == 0 || QString::fromUtf8(candidate).toUtf8() != candidate)
                continue;
            const std::optional<int> columns = fits(scratch, entry, candidate, known);
            if (!columns || *columns < bestColumns)
                continue;
            several = *columns == bestColumns && candidate != best;
            best = candidate;
            bestColumns = *columns;
        }
    return several ? QByteArray() : best;
}

QList<Finding> find(sqlite3 *db, const TKnownColumns &known)
{
    const bool loads = listLoads(db);
    if (loads && !known)
        return {};
    const std::optional<QList<Entry>> list = storedList(db);
    if (!list)
        return {};
    Connection scratch;
    QList<Finding> findings;
    QStringList lostTables;
    const auto finding = [](const Entry &entry, bool table) {
        Finding f;
        f.rowId = entry.rowId;
        f.definition.Index = !table;
        f.definition.Name = entry.name;
        f.definition.Table = entry.table;
        return f;
    };
    // the tables first: the other definitions refer to them
    for (const bool tables : {true, false})
        for (const Entry &entry : *list) {
            if ((entry.type == QLatin1String("table")) != tables || entry.sql.isEmpty() ||
                (!tables && lostTables.contains(entry.table, Qt::CaseInsensitive)))
                continue;
            // a text that reads stays as it is, unless a flip inside a column's name made it another name:
            // the program's columns only choose among mended texts
            if (fits(scratch, entry, entry.sql, {})) {
                const QByteArray renamed =
                    tables && known ? renamedColumn(scratch, entry, known(entry.name)) : QByteArray();
                if (!renamed.isEmpty()) {
                    Finding f = finding(entry, tables);
                    f.mended = renamed;
                    f.definition.Mended = true;
                    f.definition.Readable = true;
                    findings << f;
                }
                scratch.exec(renamed.isEmpty() ? entry.sql : renamed);
                continue;
            }
            if (loads)
                continue;
            Finding f = finding(entry, tables);
            f.mended = mended(scratch, entry, tables && known ? known(entry.name) : QStringList());
            f.definition.Mended = !f.mended.isEmpty();
            if (f.definition.Mended)
                scratch.exec(f.mended);
            else if (tables)
                lostTables << entry.name;
            findings << f;
        }
    return findings;
}

} // namespace schemamend

QList<TDamagedDefinition> FindDamagedDefinitions(const QString &file, const TKnownColumns &known)
{
    if (!schemamend::isDataFile(file))
        return {};
    schemamend::Connection db(file);
    if (!db.get())
        return {};
    QList<TDamagedDefinition> found;
    for (const schemamend::Finding &finding : schemamend::find(db.get(), known))
        found << finding.definition;
    if (!found.isEmpty()) // the file alone then holds every page, for a copy of it
        sqlite3_wal_checkpoint_v2(db.get(), "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return found;
}

void MendDamagedDefinitions(const QString &file, const TKnownColumns &known)
{
    if (!schemamend::isDataFile(file))
        return;
    schemamend::Connection db(file);
    if (!db.get())
        throw EDatabaseError(QStringLiteral("Soubor %1 nelze otevřít").arg(file));
    const QList<schemamend::Finding> findings = schemamend::find(db.get(), known);
    if (findings.isEmpty())
        return;
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    if (!db.exec("BEGIN IMMEDIATE"))
        throwSqliteError(db.get());
    const auto run = [&db](const char *sql, const QVariant &first, const QVariant &second = QVariant()) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db.get(), sql, -1, &st, nullptr) != SQLITE_OK)
            throwSqliteError(db.get());
        for (const auto &[index, value] : {std::pair{1, first}, std::pair{2, second}}) {
            if (value.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(st, index, value.toLongLong());
            else if (value.isValid()) {
                const QByteArray bytes = value.toByteArray();
                sqlite3_bind_text(st, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            }
        }
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throwSqliteError(db.get());
    };
    try {
        for (const schemamend::Finding &finding : findings) {
            if (!finding.mended.isEmpty())
                run("UPDATE main.sqlite_master SET sql = ?1 WHERE rowid = ?2", finding.mended, finding.rowId);
            else if (finding.definition.Index)
                run("DELETE FROM main.sqlite_master WHERE rowid = ?1", finding.rowId);
            else
                run("DELETE FROM main.sqlite_master WHERE tbl_name = ?1 COLLATE NOCASE", finding.definition.Name.toUtf8());
        }
        if (!db.exec("COMMIT"))
            throwSqliteError(db.get());
    } catch (...) {
        db.exec("ROLLBACK");
        throw;
    }
    db.exec("PRAGMA writable_schema=RESET");
    if (!schemamend::listLoads(db.get()))
        throw EDatabaseError(QStringLiteral("Seznam tabulek souboru %1 se nepodařilo opravit").arg(file));
}

TListDamage FindListDamage(const QString &file)
{
    if (!schemamend::isDataFile(file))
        return {};
    bool listReads = false;
    {
        schemamend::Connection db(file);
        if (!db.get() || schemamend::listLoads(db.get()))
            return {};
        // the pages read below are then the file's alone
        sqlite3_wal_checkpoint_v2(db.get(), "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        listReads = schemamend::storedList(db.get()).has_value();
    }
    TDataFilePages pages(file);
    if (!pages.Valid())
        return {};
    TListDamage damage;
    damage.MissingPages = pages.MissingPages();
    // where the engine reads the list leniently, its damage lies in the texts of definitions
    if (!listReads)
        damage.UnreadablePages = int(pages.UnreadableTreePages(1).size());
    return damage;
}

void MendListDamage(const QString &file)
{
    const TListDamage damage = FindListDamage(file);
    if (!damage.Any())
        return;
    const auto fail = [&file] {
        throw EDatabaseError(QStringLiteral("Soubor %1 nelze opravit").arg(file));
    };
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite))
        fail();
    if (damage.MissingPages > 0) {
        const TDataFilePages pages(file);
        const qint64 whole = f.size() / pages.PageSize() + damage.MissingPages;
        if (!f.resize(whole * pages.PageSize()))
            fail();
    }
    // The list is written again whole: the engine refuses a list page without rows as damage, so the
    // unreadable pages cannot just be emptied. What reads on its sound pages goes back in its order.
    QList<TPageRow> kept;
    if (damage.UnreadablePages > 0) {
        TDataFilePages pages(file);
        QSet<quint32> reached;
        for (const quint32 leaf : pages.TreeLeaves(1, reached))
            kept << pages.Rows(leaf);
        std::sort(kept.begin(), kept.end(), [](const TPageRow &a, const TPageRow &b) { return a.RowId < b.RowId; });
        // the first page as an empty list, after the file's header
        QByteArray empty(pages.PageSize() - 100, '\0');
        empty[0] = char(0x0D);
        const int content = pages.UsableSize() == 65536 ? 0 : pages.UsableSize();
        empty[5] = char(content >> 8);
        empty[6] = char(content & 0xFF);
        if (!f.seek(100) || f.write(empty) != empty.size())
            fail();
    }
    if (!f.flush())
        fail();
    f.close();
    if (kept.isEmpty())
        return;
    schemamend::Connection db(file);
    if (!db.get())
        fail();
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    db.exec("PRAGMA writable_schema=ON");
    if (!db.exec("BEGIN IMMEDIATE"))
        throwSqliteError(db.get());
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db.get(),
                           "INSERT INTO main.sqlite_master (type, name, tbl_name, rootpage, sql) VALUES (?1, ?2, ?3, ?4, ?5)",
                           -1, &st, nullptr) != SQLITE_OK) {
        db.exec("ROLLBACK");
        throwSqliteError(db.get());
    }
    for (const TPageRow &row : std::as_const(kept)) {
        if (row.Values.size() != 5)
            continue; // no definition
        for (int i = 0; i < 5; ++i) {
            const QVariant &value = row.Values.at(i);
            if (value.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(st, i + 1, value.toLongLong());
            else if (value.isValid()) {
                const QByteArray bytes = value.toString().toUtf8();
                sqlite3_bind_text(st, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            } else
                sqlite3_bind_null(st, i + 1);
        }
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) {
            sqlite3_finalize(st);
            db.exec("ROLLBACK");
            throwSqliteError(db.get());
        }
    }
    sqlite3_finalize(st);
    if (!db.exec("COMMIT"))
        throwSqliteError(db.get());
}
