#include "platform/db/ServerLocks.h"

#include "platform/db/DbErrors.h"
#include "platform/db/LockKinds.h"
#include "platform/db/ServerConnection.h"

#include <algorithm>
#include <map>

namespace {

// The advisory lock under which the lock table is read and changed.
constexpr qint64 DecisionLock = 0x746f7672656d;

const char *const serverLockSchemaSql =
    "CREATE TABLE IF NOT EXISTS public.tovrel_sessions (id bigserial PRIMARY KEY, folder text NOT NULL, "
    "station text NOT NULL, user_name text NOT NULL, pid bigint NOT NULL, started text NOT NULL);"
    "CREATE TABLE IF NOT EXISTS public.tovrel_locks (session bigint NOT NULL, folder text NOT NULL, "
    "table_name text NOT NULL, record_key text NOT NULL DEFAULT '', kind integer NOT NULL);"
    "CREATE INDEX IF NOT EXISTS tovrel_locks_table ON public.tovrel_locks (folder, table_name, kind)";
// The sessions whose connection holds their advisory lock no more.
const char *const deadSessionsSql =
    "DELETE FROM public.tovrel_sessions s WHERE NOT EXISTS (SELECT 1 FROM pg_locks l WHERE l.locktype = 'advisory' "
    "AND l.granted AND l.objsubid = 2 AND l.classid::bigint = $1 AND l.objid::bigint = s.id AND l.database = "
    "(SELECT oid FROM pg_database WHERE datname = current_database()))";
// The other sessions of a station (its name, this session's id): only the station knows whether they live.
const char *const stationSessionsSql =
    "SELECT id, station, user_name, pid, started FROM public.tovrel_sessions WHERE station = $1 AND id <> $2";
const char *const orphanLocksSql =
    "DELETE FROM public.tovrel_locks WHERE session NOT IN (SELECT id FROM public.tovrel_sessions)";

// The program's connection for the lock tables on a database, while a lock table uses it.
std::shared_ptr<ServerConnection> lockConnection(const QString &connectionInfo)
{
    static std::map<QString, std::weak_ptr<ServerConnection>> open;
    if (auto kept = open[connectionInfo].lock())
        return kept;
    auto made = std::make_shared<ServerConnection>(connectionInfo);
    made->setGuarded(false); // a decision is undone as a whole
    open[connectionInfo] = made;
    return made;
}
} // namespace

template <typename F>
void ServerLocks::decide(F &&step)
{
    m_conn->begin(DecisionLock);
    try {
        step();
        m_conn->commit();
    } catch (...) {
        m_conn->rollback();
        throw;
    }
}

ServerLocks::ServerLocks(const QString &connectionInfo, const QString &folderKey, const TLockManager::Session &self,
                         std::function<bool(const TLockManager::Session &)> localAlive)
    : m_conn(lockConnection(connectionInfo))
    , m_folder(folderKey)
    , m_self(self)
    , m_localAlive(std::move(localAlive))
{
    // Registered in one round trip, a decision of its own: the lock tables made if missing, the sessions
    // whose connection is gone purged, this one's row and its advisory lock, held by this connection until
    // the session ends or the connection does, however the program ends. The sessions of this station are
    // read before this one is in.
    std::vector<std::pair<QString, QVariantList>> steps;
    for (const QString &sql : QString::fromLatin1(serverLockSchemaSql).split(QLatin1Char(';')))
        steps.push_back({sql, {}});
    steps.push_back({QString::fromLatin1(deadSessionsSql), {SessionLockClass}});
    steps.push_back({QString::fromLatin1(orphanLocksSql), {}});
    steps.push_back({QString::fromLatin1(stationSessionsSql), {m_self.station, m_self.id}});
    steps.push_back({QStringLiteral("WITH made AS (INSERT INTO public.tovrel_sessions "
                                    "(folder, station, user_name, pid, started) VALUES ($1, $2, $3, $4, $5) "
                                    "RETURNING id) SELECT id, pg_advisory_lock($6::int, id::int) FROM made"),
                     {m_folder, m_self.station, m_self.userName, m_self.pid, m_self.started, SessionLockClass}});
    const auto answers = m_conn->queries(steps, DecisionLock);
    m_self.id = answers.back().front().value(0).toLongLong();
    // Sessions of this station whose process has died are known here only: gone in one more decision.
    const auto &local = answers[answers.size() - 2];
    if (std::any_of(local.cbegin(), local.cend(), [&](const QVariantList &row) { return !livesHere(row); }))
        decide([&] { purgeDeadSessions(); });
}

ServerLocks::~ServerLocks()
{
    // A decision of its own in one round trip, as the registration.
    try {
        m_conn->queries({{QStringLiteral("DELETE FROM public.tovrel_locks WHERE session = $1"), {m_self.id}},
                         {QStringLiteral("DELETE FROM public.tovrel_sessions WHERE id = $1"), {m_self.id}},
                         {QStringLiteral("SELECT pg_advisory_unlock($1::int, $2::int)"), {SessionLockClass, m_self.id}}},
                        DecisionLock);
    } catch (const EDatabaseError &) {
        // Left-over rows of this session are purged as dead by the next station.
    }
}

bool ServerLocks::livesHere(const QVariantList &session) const
{
    return m_localAlive({session[0].toLongLong(), session[1].toString(), session[2].toString(),
                         session[3].toLongLong(), session[4].toString()});
}

void ServerLocks::purgeDeadSessions()
{
    m_conn->exec(QString::fromLatin1(deadSessionsSql), {SessionLockClass});
    const auto local = m_conn->query(QString::fromLatin1(stationSessionsSql), {m_self.station, m_self.id});
    for (const QVariantList &row : local)
        if (!livesHere(row))
            m_conn->exec(QStringLiteral("DELETE FROM public.tovrel_sessions WHERE id = $1"), {row[0]});
    m_conn->exec(QString::fromLatin1(orphanLocksSql));
}

void ServerLocks::acquireTable(const QString &table, bool exclusive)
{
    const QString key = LockTableKey(table);
    const int kind = int(exclusive ? LockKind::ExclusiveTable : LockKind::SharedTable);
    // Mostly nobody stands in the way: the lock is taken unless someone holds the table, in one round trip.
    const auto taken = m_conn->queriesKept(
        {{QStringLiteral("WITH holder AS (SELECT 1 FROM public.tovrel_locks l WHERE l.folder = $1 AND "
                         "l.table_name = $2 AND l.session <> $3 AND (l.kind = $4 OR $5::boolean) LIMIT 1), "
                         "made AS (INSERT INTO public.tovrel_locks (session, folder, table_name, kind) "
                         "SELECT $3::bigint, $1, $2, $6::integer WHERE NOT EXISTS (SELECT 1 FROM holder) RETURNING 1) "
                         "SELECT count(*) FROM made"),
          {m_folder, key, m_self.id, int(LockKind::ExclusiveTable), exclusive, kind}}},
        DecisionLock);
    if (taken.front().front().value(0).toLongLong() == 1)
        return;
    // Someone holds it: a holder that died gives way, a living one is named.
    decide([&] {
        // An exclusive open conflicts with any use of the table by others, a shared one only with an
        // exclusive holder. A holder that died gives way.
        const auto holderOf = [&] {
            return m_conn->query(
                QStringLiteral("SELECT s.user_name FROM public.tovrel_locks l JOIN public.tovrel_sessions s "
                               "ON s.id = l.session WHERE l.folder = $1 AND l.table_name = $2 AND l.session <> $3 "
                               "AND (l.kind = $4 OR $5::boolean) LIMIT 1"),
                {m_folder, key, m_self.id, int(LockKind::ExclusiveTable), exclusive});
        };
        auto holder = holderOf();
        if (!holder.empty()) {
            purgeDeadSessions();
            holder = holderOf();
        }
        if (!holder.empty()) {
            const QString user = holder.front().value(0).toString();
            if (exclusive)
                throw EDBEngineError(DbErrorCode::TableInUse,
                                     QStringLiteral("Tabulka %1 je používána jiným uživatelem: %2").arg(table, user));
            throw EDBEngineError(
                DbErrorCode::FileLocked,
                QStringLiteral("Tabulka %1 je výhradně otevřena jiným uživatelem: %2").arg(table, user));
        }
        m_conn->exec(QStringLiteral("INSERT INTO public.tovrel_locks (session, folder, table_name, kind) "
                                    "VALUES ($1, $2, $3, $4)"),
                     {m_self.id, m_folder, key, kind});
    });
}

// Each open holds one row, so a table opened twice stays open until both are released.
void ServerLocks::releaseTable(const QString &table, bool exclusive)
{
    m_conn->queriesKept(
        {{QStringLiteral("DELETE FROM public.tovrel_locks WHERE ctid = (SELECT ctid FROM public.tovrel_locks "
                         "WHERE session = $1 AND folder = $2 AND table_name = $3 AND kind = $4 LIMIT 1)"),
          {m_self.id, m_folder, LockTableKey(table),
           int(exclusive ? LockKind::ExclusiveTable : LockKind::SharedTable)}}});
}

void ServerLocks::lockRecord(const QString &table, const QString &recordKey)
{
    const QString key = LockTableKey(table);
    decide([&] {
        const auto holderOf = [&] {
            return m_conn->query(
                QStringLiteral("SELECT l.session, s.user_name FROM public.tovrel_locks l JOIN public.tovrel_sessions s "
                               "ON s.id = l.session WHERE l.folder = $1 AND l.table_name = $2 AND l.record_key = $3 "
                               "AND l.kind = $4 LIMIT 1"),
                {m_folder, key, recordKey, int(LockKind::Record)});
        };
        auto holder = holderOf();
        if (!holder.empty() && holder.front().value(0).toLongLong() != m_self.id) {
            purgeDeadSessions(); // a holder that died gives way
            holder = holderOf();
        }
        if (!holder.empty()) {
            if (holder.front().value(0).toLongLong() != m_self.id)
                throw EDBEngineError::recordLocked(table, holder.front().value(1).toString());
            return; // already ours
        }
        m_conn->exec(QStringLiteral("INSERT INTO public.tovrel_locks (session, folder, table_name, record_key, kind) "
                                    "VALUES ($1, $2, $3, $4, $5)"),
                     {m_self.id, m_folder, key, recordKey, int(LockKind::Record)});
    });
}

void ServerLocks::unlockRecord(const QString &table, const QString &recordKey)
{
    m_conn->exec(QStringLiteral("DELETE FROM public.tovrel_locks WHERE session = $1 AND folder = $2 AND "
                                "table_name = $3 AND record_key = $4 AND kind = $5"),
                 {m_self.id, m_folder, LockTableKey(table), recordKey, int(LockKind::Record)});
}

void ServerLocks::setUserName(const QString &userName)
{
    m_conn->exec(QStringLiteral("UPDATE public.tovrel_sessions SET user_name = $1 WHERE id = $2"),
                 {userName, m_self.id});
    m_self.userName = userName;
}

QList<TLockManager::Session> ServerLocks::otherSessions() const
{
    const auto rows = m_conn->query(
        QStringLiteral("SELECT s.id, s.station, s.user_name, s.pid, s.started FROM public.tovrel_sessions s "
                       "WHERE s.folder = $1 AND s.id <> $2 AND EXISTS (SELECT 1 FROM pg_locks l WHERE "
                       "l.locktype = 'advisory' AND l.granted AND l.objsubid = 2 AND l.classid::bigint = $3 AND "
                       "l.objid::bigint = s.id AND l.database = (SELECT oid FROM pg_database WHERE "
                       "datname = current_database())) ORDER BY s.id"),
        {m_folder, m_self.id, SessionLockClass});
    QList<TLockManager::Session> sessions;
    for (const QVariantList &row : rows) {
        const TLockManager::Session s{row[0].toLongLong(), row[1].toString(), row[2].toString(), row[3].toLongLong(),
                                      row[4].toString()};
        if (s.station != m_self.station || m_localAlive(s))
            sessions.append(s);
    }
    return sessions;
}
