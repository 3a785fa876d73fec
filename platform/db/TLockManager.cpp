#include "platform/db/TLockManager.h"

#include "platform/db/BusyWait.h"
#include "platform/db/DbErrors.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/LockKinds.h"
#include "platform/db/ServerLocks.h"
#include "platform/db/TDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSysInfo>

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include <fcntl.h>
#include <unistd.h>

namespace {

const char *const schemaSql = "CREATE TABLE IF NOT EXISTS tovrel_sessions ("
                              " id INTEGER PRIMARY KEY AUTOINCREMENT, station TEXT NOT NULL, user_name TEXT NOT NULL,"
                              " pid INTEGER NOT NULL, started TEXT NOT NULL);"
                              "CREATE TABLE IF NOT EXISTS tovrel_locks ("
                              " session INTEGER NOT NULL, table_name TEXT NOT NULL COLLATE NOCASE,"
                              " record_key TEXT NOT NULL DEFAULT '', kind INTEGER NOT NULL);"
                              "CREATE INDEX IF NOT EXISTS tovrel_locks_table ON tovrel_locks (table_name, kind);";

// Start time of a local process in clock ticks since boot, empty when there is no such process.
QString processStartTime(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return QString();
    // Fields after the command name start with field 3 (state); the start time is field 22.
    // A zombie has died and only waits for its parent to collect it.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() <= 19 || fields.at(0) == "Z")
        return QString();
    return QString::fromLatin1(fields.at(19));
}

} // namespace

// The statements of the lock table, prepared once on the connection: a lock is taken and given back
// around every record write. A statement in use is taken out, so that a nested use of the same text
// prepares one of its own.
class TLockManager::KeptStatements
{
public:
    ~KeptStatements() { clear(); }

    sqlite3_stmt *take(sqlite3 *db, const char *sql)
    {
        if (const auto it = m_statements.find(sql); it != m_statements.end()) {
            sqlite3_stmt *kept = it->second;
            m_statements.erase(it);
            return kept;
        }
        sqlite3_stmt *prepared = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) != SQLITE_OK) {
            sqlite3_finalize(prepared);
            return nullptr;
        }
        return prepared;
    }

    // Reset and kept for the next use of its text.
    void giveBack(const char *sql, sqlite3_stmt *statement)
    {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (!m_statements.emplace(sql, statement).second)
            sqlite3_finalize(statement);
    }

    // Before the connection closes.
    void clear()
    {
        for (const auto &[sql, statement] : m_statements)
            sqlite3_finalize(statement);
        m_statements.clear();
    }

private:
    std::unordered_map<std::string_view, sqlite3_stmt *> m_statements;
};

namespace {

// A statement of the lock table, reset and given back when it goes out of scope.
class Statement
{
public:
    Statement(sqlite3 *db, TLockManager::KeptStatements &kept, const char *sql)
        : m_db(db)
        , m_kept(kept)
        , m_sql(sql)
        , m_stmt(kept.take(db, sql))
    {
        if (!m_stmt)
            throwError();
    }
    ~Statement() { m_kept.giveBack(m_sql, m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &bind(int index, const QString &value)
    {
        const QByteArray utf8 = value.toUtf8();
        sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement &bind(int index, qint64 value)
    {
        sqlite3_bind_int64(m_stmt, index, value);
        return *this;
    }

    // True while a row is available.
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            throwError();
        return false;
    }

    QString text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                                 sqlite3_column_bytes(m_stmt, column));
    }
    qint64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

private:
    [[noreturn]] void throwError() const
    {
        throw EDBEngineError(
            DbErrorCode::EngineFailure,
            QStringLiteral("Chyba při práci se zámky dat: %1").arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
    }

    sqlite3 *m_db;
    TLockManager::KeptStatements &m_kept;
    const char *m_sql;
    sqlite3_stmt *m_stmt;
};

// BEGIN IMMEDIATE takes SQLite's write lock at once, so every check and change of the locks is
// one atomic step among all processes; rolled back unless committed.
class WriteTransaction
{
public:
    WriteTransaction(sqlite3 *db, TLockManager::KeptStatements &kept)
        : m_db(db)
        , m_kept(kept)
    {
        if (const int rc = run("BEGIN IMMEDIATE"); rc != SQLITE_OK) {
            if ((rc & 0xff) == SQLITE_BUSY)
                throw EDBEngineError(
                    DbErrorCode::TableInUse,
                    QStringLiteral("Databáze %1 je právě používána")
                        .arg(QDir::toNativeSeparators(
                            QFileInfo(QString::fromUtf8(sqlite3_db_filename(db, "main"))).absolutePath())));
            throw EDBEngineError(DbErrorCode::EngineFailure,
                                 QStringLiteral("Zámky dat nelze změnit, jiný program je právě mění: %1")
                                     .arg(QString::fromUtf8(sqlite3_errmsg(db))));
        }
    }
    ~WriteTransaction()
    {
        if (!m_done && sqlite3_get_autocommit(m_db) == 0)
            run("ROLLBACK");
    }
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    void commit()
    {
        if (run("COMMIT") != SQLITE_OK)
            throw EDBEngineError(
                DbErrorCode::EngineFailure,
                QStringLiteral("Zámky dat nelze uložit: %1").arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
        m_done = true;
    }

private:
    // The engine's answer, SQLITE_OK for a statement run to its end.
    int run(const char *sql)
    {
        sqlite3_stmt *statement = m_kept.take(m_db, sql);
        if (!statement)
            return sqlite3_errcode(m_db);
        const int rc = sqlite3_step(statement);
        m_kept.giveBack(sql, statement);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    sqlite3 *m_db;
    TLockManager::KeptStatements &m_kept;
    bool m_done = false;
};

struct flock sessionByte(short type, qint64 session)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = off_t(session);
    lock.l_len = 1;
    return lock;
}

} // namespace

TLockManager::TLockManager(const QString &folder, const QString &userName)
    : m_folder(QDir::cleanPath(folder))
    , m_kept(std::make_unique<KeptStatements>())
{
    m_self.station = QSysInfo::machineHostName();
    m_self.userName = userName;
    m_self.pid = QCoreApplication::applicationPid();
    m_self.started = processStartTime(m_self.pid);
    if (const QString server = TDatabase::ServerOf(m_folder); !server.isEmpty()) {
        m_server = std::make_unique<ServerLocks>(server, ServerPlaceOf(m_folder), m_self, [](const Session &s) {
            return !s.started.isEmpty() && processStartTime(s.pid) == s.started;
        });
        // An empty file in the lock file's place, as the server's tables have one in theirs: what asks
        // whether a session was ever kept in the folder finds it was, once this one is registered.
        if (QFile marker(m_folder + QLatin1Char('/') + fileName()); !marker.exists())
            marker.open(QIODevice::WriteOnly);
        return;
    }
    try {
        open();
        registerSession();
    } catch (...) {
        if (m_sessionFile >= 0)
            ::close(m_sessionFile);
        closeLockFile();
        throw;
    }
}

TLockManager::~TLockManager()
{
    if (m_server)
        return;
    try {
        WriteTransaction tx(m_db, *m_kept);
        Statement(m_db, *m_kept, "DELETE FROM tovrel_locks WHERE session = ?").bind(1, m_self.id).step();
        Statement(m_db, *m_kept, "DELETE FROM tovrel_sessions WHERE id = ?").bind(1, m_self.id).step();
        tx.commit();
    } catch (const EDBEngineError &) {
        // Left-over rows of this session are purged as dead by the next process.
    }
    ::close(m_sessionFile);
    closeLockFile();
}

void TLockManager::fail(const QString &what) const
{
    throw EDBEngineError(
        DbErrorCode::EngineFailure,
        QStringLiteral("%1 (složka %2): %3")
            .arg(what, QDir::toNativeSeparators(m_folder), m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString()));
}

void TLockManager::open()
{
    const QByteArray sessions = QFile::encodeName(m_folder + QStringLiteral("/tables.sessions"));
    m_sessionFile = ::open(sessions.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_sessionFile < 0)
        fail(QStringLiteral("Nelze otevřít soubor relací"));
    if (!openLockFile())
        rebuildLockFile();
}

// False when the file is not a readable database; any other failure throws.
bool TLockManager::openLockFile()
{
    const QByteArray path = QFile::encodeName(m_folder + QLatin1Char('/') + fileName());
    if (sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        fail(QStringLiteral("Nelze otevřít data pro zámky"));
    m_busy.installOn(m_db);
    // The locks matter only while their holders live: a lost last change after a power cut is harmless.
    if (sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(m_db, schemaSql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    const int code = sqlite3_errcode(m_db) & 0xff;
    if (code != SQLITE_NOTADB && code != SQLITE_CORRUPT)
        fail(QStringLiteral("Nelze připravit tabulku zámků"));
    closeLockFile();
    return false;
}

void TLockManager::closeLockFile()
{
    m_kept->clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

// The lock file holds only the state of running programs: with none of them left it is made anew.
// Byte 0 of the session file (no session has the id 0) keeps two programs from rebuilding at once.
void TLockManager::rebuildLockFile()
{
    struct flock guard = sessionByte(F_WRLCK, 0);
    if (::fcntl(m_sessionFile, F_OFD_SETLKW, &guard) != 0)
        fail(QStringLiteral("Nelze zamknout soubor relací"));
    const auto release = qScopeGuard([this] {
        struct flock unlock = sessionByte(F_UNLCK, 0);
        ::fcntl(m_sessionFile, F_OFD_SETLK, &unlock);
    });
    if (openLockFile())
        return; // another program has rebuilt it meanwhile
    struct flock holders = sessionByte(F_WRLCK, 1);
    holders.l_len = 0; // every session byte
    const QString file = QDir::toNativeSeparators(m_folder + QLatin1Char('/') + fileName());
    if (::fcntl(m_sessionFile, F_OFD_GETLK, &holders) != 0 || holders.l_type != F_UNLCK)
        throw EDBEngineError(DbErrorCode::EngineFailure,
                             QStringLiteral("Soubor zámků %1 je poškozen a pracuje s daty jiný program. "
                                            "Ukončete program na všech stanicích a spusťte jej znovu.")
                                 .arg(file));
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(m_folder + QLatin1Char('/') + fileName() + suffix);
    if (!openLockFile())
        throw EDBEngineError(DbErrorCode::EngineFailure,
                             QStringLiteral("Soubor zámků %1 je poškozen a nelze jej obnovit. Smažte jej, "
                                            "když s daty nepracuje žádný program.")
                                 .arg(file));
}

// The session's byte in the session file stays locked while this object lives; the lock belongs to
// the open file (not the process), so the operating system drops it when the process dies.
void TLockManager::registerSession()
{
    WriteTransaction tx(m_db, *m_kept);
    purgeDeadSessions();
    Statement insert(m_db, *m_kept, "INSERT INTO tovrel_sessions (station, user_name, pid, started) VALUES (?, ?, ?, ?)");
    insert.bind(1, m_self.station).bind(2, m_self.userName).bind(3, m_self.pid).bind(4, m_self.started).step();
    m_self.id = sqlite3_last_insert_rowid(m_db);
    struct flock lock = sessionByte(F_WRLCK, m_self.id);
    if (::fcntl(m_sessionFile, F_OFD_SETLK, &lock) != 0)
        fail(QStringLiteral("Nelze zamknout relaci"));
    tx.commit();
}

bool TLockManager::isAlive(const Session &s) const
{
    if (m_server)
        return true; // the server lists live sessions only
    if (s.station == m_self.station)
        return !s.started.isEmpty() && processStartTime(s.pid) == s.started;
    // Another computer: its process keeps its byte locked for as long as it lives.
    struct flock lock = sessionByte(F_WRLCK, s.id);
    if (::fcntl(m_sessionFile, F_OFD_GETLK, &lock) != 0)
        return true; // cannot tell: never take a live holder's locks away
    return lock.l_type != F_UNLCK;
}

QList<TLockManager::Session> TLockManager::otherSessions() const
{
    if (m_server)
        return m_server->otherSessions();
    QList<Session> sessions;
    Statement query(m_db, *m_kept, "SELECT id, station, user_name, pid, started FROM tovrel_sessions WHERE id <> ? ORDER BY id");
    query.bind(1, m_self.id);
    while (query.step())
        sessions.append({query.integer(0), query.text(1), query.text(2), query.integer(3), query.text(4)});
    return sessions;
}

// Run when a session is registered and when another session's lock stands in the way: a lock of a
// dead session decides nothing, so the process states are read only where they could change an answer,
// not around every record write.
void TLockManager::purgeDeadSessions()
{
    for (const Session &s : otherSessions()) {
        if (isAlive(s))
            continue;
        Statement(m_db, *m_kept, "DELETE FROM tovrel_locks WHERE session = ?").bind(1, s.id).step();
        Statement(m_db, *m_kept, "DELETE FROM tovrel_sessions WHERE id = ?").bind(1, s.id).step();
    }
    Statement(m_db, *m_kept, "DELETE FROM tovrel_locks WHERE session NOT IN (SELECT id FROM tovrel_sessions)").step();
}

void TLockManager::acquireTable(const QString &table, bool exclusive)
{
    if (m_server)
        return m_server->acquireTable(table, exclusive);
    const QString key = LockTableKey(table);
    WriteTransaction tx(m_db, *m_kept);
    // An exclusive open conflicts with any use of the table by others, a shared one only with an
    // exclusive holder.
    const auto holderName = [&]() -> std::optional<QString> {
        Statement holder(m_db, *m_kept,
                         "SELECT s.user_name FROM tovrel_locks l JOIN tovrel_sessions s ON s.id = l.session"
                         " WHERE l.table_name = ? AND l.session <> ? AND (l.kind = ? OR ?) LIMIT 1");
        holder.bind(1, key).bind(2, m_self.id).bind(3, qint64(LockKind::ExclusiveTable)).bind(4, qint64(exclusive));
        return holder.step() ? std::optional(holder.text(0)) : std::nullopt;
    };
    std::optional<QString> holder = holderName();
    if (holder) {
        purgeDeadSessions();
        holder = holderName();
    }
    if (holder) {
        if (exclusive)
            throw EDBEngineError(DbErrorCode::TableInUse,
                                 QStringLiteral("Tabulka %1 je používána jiným uživatelem: %2").arg(table, *holder));
        throw EDBEngineError(
            DbErrorCode::FileLocked,
            QStringLiteral("Tabulka %1 je výhradně otevřena jiným uživatelem: %2").arg(table, *holder));
    }
    Statement(m_db, *m_kept, "INSERT INTO tovrel_locks (session, table_name, kind) VALUES (?, ?, ?)")
        .bind(1, m_self.id)
        .bind(2, key)
        .bind(3, qint64(exclusive ? LockKind::ExclusiveTable : LockKind::SharedTable))
        .step();
    tx.commit();
}

// Each open holds one row, so a table opened twice stays open until both are released.
void TLockManager::releaseTable(const QString &table, bool exclusive)
{
    if (m_server)
        return m_server->releaseTable(table, exclusive);
    Statement(m_db, *m_kept, "DELETE FROM tovrel_locks WHERE rowid = (SELECT rowid FROM tovrel_locks"
                    " WHERE session = ? AND table_name = ? AND kind = ? LIMIT 1)")
        .bind(1, m_self.id)
        .bind(2, LockTableKey(table))
        .bind(3, qint64(exclusive ? LockKind::ExclusiveTable : LockKind::SharedTable))
        .step();
}

void TLockManager::lockRecord(const QString &table, const QString &recordKey)
{
    const QString key = LockTableKey(table);
    if (const auto held = std::find(m_held.begin(), m_held.end(), std::pair(key, recordKey)); held != m_held.end()) {
        m_held.erase(held); // its row is still there
        return;
    }
    if (m_server) {
        releaseHeldRecords();
        return m_server->lockRecord(table, recordKey);
    }
    WriteTransaction tx(m_db, *m_kept);
    deleteHeldRecords();
    struct Holder
    {
        qint64 session;
        QString userName;
    };
    const auto recordHolder = [&]() -> std::optional<Holder> {
        Statement holder(m_db, *m_kept,
                         "SELECT l.session, s.user_name FROM tovrel_locks l JOIN tovrel_sessions s ON s.id = l.session"
                         " WHERE l.table_name = ? AND l.record_key = ? AND l.kind = ? LIMIT 1");
        holder.bind(1, key).bind(2, recordKey).bind(3, qint64(LockKind::Record));
        return holder.step() ? std::optional(Holder{holder.integer(0), holder.text(1)}) : std::nullopt;
    };
    std::optional<Holder> holder = recordHolder();
    if (holder && holder->session != m_self.id) {
        purgeDeadSessions();
        holder = recordHolder();
    }
    if (holder && holder->session != m_self.id)
        throw EDBEngineError::recordLocked(table, holder->userName);
    if (!holder) // else already ours
        Statement(m_db, *m_kept, "INSERT INTO tovrel_locks (session, table_name, record_key, kind) VALUES (?, ?, ?, ?)")
            .bind(1, m_self.id)
            .bind(2, key)
            .bind(3, recordKey)
            .bind(4, qint64(LockKind::Record))
            .step();
    tx.commit();
    m_held.clear();
}

void TLockManager::unlockRecord(const QString &table, const QString &recordKey)
{
    const QString key = LockTableKey(table);
    if (m_server) {
        m_server->unlockRecord(table, recordKey);
        std::erase(m_held, std::pair(key, recordKey));
        return;
    }
    Statement(m_db, *m_kept, "DELETE FROM tovrel_locks WHERE session = ? AND table_name = ? AND record_key = ? AND kind = ?")
        .bind(1, m_self.id)
        .bind(2, key)
        .bind(3, recordKey)
        .bind(4, qint64(LockKind::Record))
        .step();
    std::erase(m_held, std::pair(key, recordKey));
}

// A pass over many records inside one unit of work writes the lock file once a record, not twice:
// the release of one record rides on the lock of the next.
void TLockManager::unlockRecordLater(const QString &table, const QString &recordKey)
{
    std::pair held(LockTableKey(table), recordKey);
    if (std::find(m_held.begin(), m_held.end(), held) == m_held.end())
        m_held.push_back(std::move(held));
}

void TLockManager::releaseHeldRecords()
{
    if (m_held.empty())
        return;
    if (m_server) {
        // the held list keeps what is not yet given back, should one of them fail
        while (!m_held.empty()) {
            m_server->unlockRecord(m_held.back().first, m_held.back().second);
            m_held.pop_back();
        }
        return;
    }
    WriteTransaction tx(m_db, *m_kept);
    deleteHeldRecords();
    tx.commit();
    m_held.clear();
}

// Inside the caller's write transaction of the lock file; the list is cleared once it commits.
void TLockManager::deleteHeldRecords()
{
    for (const auto &[key, recordKey] : m_held)
        Statement(m_db, *m_kept,
                  "DELETE FROM tovrel_locks WHERE session = ? AND table_name = ? AND record_key = ? AND kind = ?")
            .bind(1, m_self.id)
            .bind(2, key)
            .bind(3, recordKey)
            .bind(4, qint64(LockKind::Record))
            .step();
}

void TLockManager::setUserName(const QString &userName)
{
    if (m_server) {
        m_server->setUserName(userName);
        m_self.userName = userName;
        return;
    }
    Statement(m_db, *m_kept, "UPDATE tovrel_sessions SET user_name = ? WHERE id = ?")
        .bind(1, userName)
        .bind(2, m_self.id)
        .step();
    m_self.userName = userName;
}

bool TLockManager::inUseByOthers() const
{
    const QList<Session> others = otherSessions();
    return std::any_of(others.cbegin(), others.cend(), [this](const Session &s) { return isAlive(s); });
}

QStringList TLockManager::otherProgramUsers() const
{
    QStringList names;
    for (const Session &s : otherSessions())
        if ((s.station != m_self.station || s.pid != m_self.pid) && isAlive(s) && !names.contains(s.userName))
            names << s.userName;
    return names;
}

QStringList TLockManager::liveStations() const
{
    QStringList stations{m_self.station};
    for (const Session &s : otherSessions())
        if (isAlive(s) && !stations.contains(s.station))
            stations << s.station;
    return stations;
}

QStringList TLockManager::userNames() const
{
    QStringList names{m_self.userName};
    for (const Session &s : otherSessions())
        if (isAlive(s) && !names.contains(s.userName))
            names << s.userName;
    return names;
}
