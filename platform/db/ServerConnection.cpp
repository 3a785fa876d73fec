/*
 * Runs the program's SQL on a PostgreSQL server through libpq. A ServerStatement has its text
 * translated by the connection, finds or makes a prepared statement for the types of its values,
 * and sends it through run(), the way taken by most commands that wait for their answer. Several
 * commands travel as one libpq pipeline, and a write inside a guarded transaction goes between a
 * savepoint and its release. Writes of a batch may be sent without waiting: they gather in
 * m_pending, and the next round trip reads their answers first, so their failure surfaces in a
 * later call. The connection holds the shared state: the known names, the domains, the prepared
 * statements by text and types, and a transaction serial. Statements hold the connection by shared
 * pointer, so it outlives them.
 */
#include "platform/db/ServerConnection.h"

#include "platform/db/BoundValue.h"
#include "platform/db/DbErrors.h"
#include "platform/db/ReadSnapshot.h"
#include "platform/db/SqlQuoting.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

#include <libpq-fe.h>
#include <poll.h>

#include <cerrno>
#include <utility>

// Writes the values as a PostgreSQL array literal, each in double quotes, so that commas, braces,
// empty strings and the word NULL stay plain text. Backslashes are doubled before quotes are
// escaped; the other way round, the backslash just put before a quote would be doubled too. The
// values a,b and c"d give {"a,b","c\"d"}, and an empty list gives {}.
QString ServerArrayLiteral(const QStringList &values)
{
    QStringList quoted;
    for (const QString &v : values)
        quoted << QLatin1Char('"') +
                      QString(v).replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\"")) +
                      QLatin1Char('"');
    return QLatin1Char('{') + quoted.join(QLatin1Char(',')) + QLatin1Char('}');
}

namespace {

// Type ids of the server's built-in types.
constexpr unsigned BoolOid = 16;
constexpr unsigned ByteaOid = 17;
constexpr unsigned Int8Oid = 20;
constexpr unsigned Int2Oid = 21;
constexpr unsigned Int4Oid = 23;
constexpr unsigned OidOid = 26;
constexpr unsigned Float4Oid = 700;
constexpr unsigned Float8Oid = 701;
// The type given to a parameter whose type the server is to work out from the statement, as it
// does for a quoted literal.
constexpr unsigned UnknownOid = 705;
constexpr unsigned TextOid = 25;
constexpr unsigned NumericOid = 1700;

// Results are allocated by libpq and have to go back through PQclear, so Result is a unique_ptr
// with this deleter instead of the usual delete.
struct ResultFree
{
    void operator()(PGresult *r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// Prefers the primary message carried by the result. A result made on the client, or none at all,
// has no such field, and then the connection's last error is taken. That one is overwritten by the
// next command, so the text has to be read before anything else is sent.
QString errorText(const PGresult *result, PGconn *conn)
{
    const char *text = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return QString::fromUtf8(text ? text : PQerrorMessage(conn)).trimmed();
}

// The five-character SQLSTATE of a failure, empty when the result carries none, as after a lost
// connection. tryPrepare relies on the empty answer to tell a refused statement from a failure of
// another kind.
QString stateOf(const PGresult *result)
{
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return state ? QString::fromLatin1(state) : QString();
}

// A missing result counts as a failure, and so does PGRES_PIPELINE_ABORTED, the status of a
// command the server skipped because an earlier one in the pipeline failed.
bool succeeded(const PGresult *result)
{
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// The engine's error of a failed statement, with the kinds the layer tells apart; the statement goes to
// the log, never into the message.
[[noreturn]] void throwServerError(const PGresult *result, PGconn *conn, const QString &place,
                                   const QString &statement = QString())
{
    // State and text are copied into strings first, so the exception does not depend on the
    // result, which callers release as the stack unwinds.
    const QString state = stateOf(result);
    const QString text = errorText(result, conn);
    if (state == QLatin1String("23505"))
        throw EDBEngineError(DbErrorCode::KeyViolation, QStringLiteral("Porušení klíče"));
    // A lock not granted in time, a deadlock and a serialization failure are one kind to the
    // callers: somebody else is using the data.
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("40001"))
        throw EDBEngineError(DbErrorCode::TableInUse, QStringLiteral("Databáze %1 je právě používána").arg(place));
    // The server refused a write in a read-only transaction.
    if (state == QLatin1String("25006"))
        throw EDBEngineError(DbErrorCode::EngineFailure,
                             QStringLiteral("Data ve složce %1 jsou jen pro čtení, změnu nelze uložit.").arg(place));
    throw EDBEngineError(DbErrorCode::EngineFailure, EngineFailureText(text, statement));
}

// The statement's first word in lower case, past leading spaces and opening parentheses: "(SELECT
// 1)" gives "select". A text that begins otherwise, with a comment for instance, gives an empty
// string, which the callers here do not count as a read.
QString firstWord(const QString &sql)
{
    static const QRegularExpression word(QStringLiteral("^\\s*\\(*\\s*([A-Za-z]+)"));
    return word.match(sql).captured(1).toLower();
}

// The parameters' values as the server reads them: text, numbers in their shortest exact form, a blob as
// raw bytes.
struct Values
{
    // Owns the bytes that the pointers refer to. A Values object therefore has to live until libpq
    // has taken the command, which copies them into its own buffer.
    std::vector<QByteArray> data;
    std::vector<const char *> pointers;
    std::vector<int> lengths;
    std::vector<int> formats;

    // Each value adds one entry to all four vectors, nulls included, so that index i describes
    // parameter $i+1 in each of them.
    explicit Values(const std::vector<QVariant> &values)
    {
        data.reserve(values.size());
        for (const QVariant &v : values) {
            int format = 0;
            // A null pointer is how libpq is told of an SQL NULL. The empty data entry only keeps
            // the vectors in step.
            if (!v.isValid() || v.isNull()) {
                data.emplace_back();
                pointers.push_back(nullptr);
                lengths.push_back(0);
                formats.push_back(0);
                continue;
            }
            switch (v.typeId()) {
            // "1" and "0" are read by the server both as a boolean and as a number, whichever the
            // statement makes of the parameter.
            case QMetaType::Bool:
                data.push_back(v.toBool() ? "1" : "0");
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::ULongLong:
                data.push_back(QByteArray::number(v.toLongLong()));
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                // Seventeen significant digits are enough for the server to read back exactly the
                // same double; 0.1 goes out as 0.10000000000000001.
                data.push_back(QByteArray::number(v.toDouble(), 'g', 17));
                break;
            case QMetaType::QByteArray:
                data.push_back(v.toByteArray());
                // Format 1 is libpq's binary format: the bytes go unescaped and may hold zeros,
                // with their number taken from lengths. Text parameters end at their terminating
                // zero and their length is ignored.
                format = 1;
                break;
            default:
                data.push_back(v.toString().toUtf8());
            }
            pointers.push_back(data.back().constData());
            lengths.push_back(int(data.back().size()));
            formats.push_back(format);
        }
    }
};

// Declares a type only for doubles and blobs. A blob goes in binary format, which the server would
// otherwise read by the rules of whatever type it had chosen. Integers, booleans, texts and nulls
// are left to the statement.
unsigned typeOf(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return UnknownOid;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Float8Oid;
    case QMetaType::QByteArray:
        return ByteaOid;
    default:
        return UnknownOid; // the server takes the type the statement gives the parameter
    }
}

// Turns one field of a text-format result into a QVariant. The type has to be a base type: a
// domain's own id would fall to the default and come out as text, which is why callers pass it
// through baseType() first.
QVariant decode(const PGresult *r, int row, int column, unsigned type)
{
    // Asked first, because PQgetvalue returns an empty string for a null and the two could not be
    // told apart afterwards.
    if (PQgetisnull(r, row, column))
        return QVariant();
    const char *text = PQgetvalue(r, row, column);
    const int length = PQgetlength(r, row, column);
    switch (type) {
    case BoolOid:
        // Booleans come as "t" or "f" and leave as the integers 1 and 0. readNamesOf counts on
        // that when it reads a comparison as a number.
        return QVariant(qlonglong(text[0] == 't' ? 1 : 0));
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid:
        return QVariant(QByteArray::fromRawData(text, length).toLongLong());
    case Float4Oid:
    case Float8Oid:
        return QVariant(QByteArray::fromRawData(text, length).toDouble());
    // A numeric without a fractional part that fits 64 bits becomes an integer, another one a
    // double: "12" gives 12, while "12.50" fails the integer conversion and gives 12.5. Very long
    // whole numbers also end as doubles.
    case NumericOid: {
        const QByteArray number = QByteArray::fromRawData(text, length);
        bool whole = false;
        const qlonglong value = number.toLongLong(&whole);
        return whole ? QVariant(value) : QVariant(number.toDouble());
    }
    // The bytes come escaped as text. PQunescapeBytea allocates the decoded buffer, so it is
    // copied into the QByteArray and then returned with PQfreemem.
    case ByteaOid: {
        size_t size = 0;
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
        QByteArray data(reinterpret_cast<const char *>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return QVariant(data);
    }
    default:
        return QVariant(QString::fromUtf8(text, length));
    }
}

QByteArray arrayLiteral(const QStringList &names)
{
    return ServerArrayLiteral(names).toUtf8();
}

// What every database of the program needs on the server: the Czech collations (case-insensitive
// where an index is), the byte-wise one, and the sequence of row ids.
const char *const setupSql =
    "SELECT pg_advisory_xact_lock(7465787265);"
    "CREATE COLLATION IF NOT EXISTS public.cs (provider = icu, locale = 'cs-CZ');"
    "CREATE COLLATION IF NOT EXISTS public.cs_ci (provider = icu, locale = 'cs-CZ-u-ks-level2', "
    "deterministic = false);"
    "CREATE COLLATION IF NOT EXISTS public.nocase (provider = icu, locale = 'und-u-ks-level2', "
    "deterministic = false);"
    "CREATE COLLATION IF NOT EXISTS public.\"binary\" FROM \"C\";"
    "CREATE SEQUENCE IF NOT EXISTS public.tovrel_rowid;";
// The domains of the database: declared types the server keeps as their base types.
const char *const domainsSql =
    "SELECT oid, typbasetype, typname FROM pg_type WHERE typtype = 'd' AND typnamespace = 'public'::regnamespace";
} // namespace

// Connects, reads the domains and, in a database not yet prepared, creates the shared objects. The
// destructor does not run for an object whose constructor throws, so the failure branches here
// close the connection themselves, after copying the error text out of it.
ServerConnection::ServerConnection(const QString &connectionInfo)
{
    m_conn = PQconnectdb(connectionInfo.toUtf8().constData());
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const QString reason = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        PQfinish(m_conn);
        m_conn = nullptr;
        throw EDBEngineError(DbErrorCode::EngineFailure,
                             QStringLiteral("K databázovému serveru se nelze připojit (%1).").arg(reason));
    }
    // Texts are encoded and decoded as UTF-8 throughout, whatever encoding the database itself
    // uses.
    PQsetClientEncoding(m_conn, "UTF8");
    // Told, asked and read in one round trip: a new server process is slow to answer each one at first.
    const auto answers =
        queries({{QStringLiteral("SELECT set_config('client_min_messages', 'warning', false)"), {}},
                 {QStringLiteral("SELECT 1 FROM pg_collation WHERE collname = 'nocase' AND "
                                 "collnamespace = 'public'::regnamespace"),
                  {}},
                 {QString::fromLatin1(domainsSql), {}}});
    // The answers stand in the order of the statements above: 0 is the setting, 1 the look for the
    // collation, 2 the domains.
    keepDomains(answers[2]);
    // The nocase collation serves as the sign that the setup has run. The setup commits as one
    // transaction, so seeing one of its objects means that the others were committed with it.
    if (answers[1].empty()) {
        // The explicit transaction holds the advisory lock taken at the start of the setup until
        // COMMIT. A second program starting at the same time waits there, and its IF NOT EXISTS
        // clauses then skip what the first one made.
        Result r(execPlain("BEGIN"));
        Result setup(execPlain(setupSql));
        if (!succeeded(setup.get())) {
            // Taken before the ROLLBACK, which would replace the connection's own error text.
            const QString text = errorText(setup.get(), m_conn);
            Result end(execPlain("ROLLBACK"));
            PQfinish(m_conn);
            m_conn = nullptr;
            throw EDBEngineError(DbErrorCode::EngineFailure,
                                 QStringLiteral("Databázi na serveru nelze připravit (%1).").arg(text));
        }
        Result end(execPlain("COMMIT"));
        readDomains(); // the setup may have made some
    }
}

// Clearing the map destroys the statements that nobody else holds, and each of them calls
// release(). With m_closing set that call returns at once, so no DEALLOCATE is sent while the
// connection is being closed.
ServerConnection::~ServerConnection()
{
    m_closing = true; // the server drops the prepared statements with the connection
    m_prepared.clear();
    if (m_conn)
        PQfinish(m_conn);
}

// Runs when the last holder lets go, be it the connection's map or the variants of some statement.
// The name is only handed over; release() decides when the server is told.
ServerPrepared::~ServerPrepared()
{
    m_owner.release(m_name);
}

// Looks up a shared prepared statement and returns null for an unknown key, leaving columns
// untouched. For a known one, columns is set to null until keepColumns has stored its description.
// The pointer leads into the map's own entry, so the caller has to copy the columns before the map
// changes.
std::shared_ptr<ServerPrepared> ServerConnection::findPrepared(const QString &key,
                                                               const std::vector<ServerColumn> **columns) const
{
    const auto it = m_prepared.constFind(key);
    if (it == m_prepared.cend())
        return nullptr;
    if (columns)
        *columns = it->described ? &it->columns : nullptr;
    return it->prepared;
}

void ServerConnection::keepPrepared(const QString &key, const std::shared_ptr<ServerPrepared> &prepared)
{
    // Bounded: past the limit the statements no statement object uses any more are dropped.
    if (m_prepared.size() >= 1024)
        forgetPrepared();
    // The entry starts undescribed, so the first user that needs the columns asks the server and
    // stores them with keepColumns.
    m_prepared.insert(key, Kept{prepared, {}, false});
}

// Does nothing when the key has been forgotten meanwhile. The flag is kept apart from the list
// because a statement without result columns has an empty list even after it was described.
void ServerConnection::keepColumns(const QString &key, const std::vector<ServerColumn> &columns)
{
    if (const auto it = m_prepared.find(key); it != m_prepared.end()) {
        it->columns = columns;
        it->described = true;
    }
}

// Ends the sharing only: statement objects keep their own pointers, and what they hold stays
// prepared. The rest goes to release(), which may make a round trip to drop a full batch.
void ServerConnection::forgetPrepared()
{
    m_prepared.clear();
}

namespace {
// With false as the last argument the setting lasts for the session and not just for the current
// transaction. set_config is used because it takes a parameter, which a plain SET does not.
const QString searchPathSql = QStringLiteral("SELECT set_config('search_path', $1, false)");
const QString lockTimeoutSql = QStringLiteral("SELECT set_config('lock_timeout', $1, false)");

// The given schemas come first and public last, so that a name in one of them wins over the same
// name in public, where the shared collations, domains and the row id sequence stay within reach.
QString searchPathValue(const QStringList &schemas)
{
    QStringList path;
    for (const QString &s : schemas)
        path << QuoteIdentifier(s);
    path << QStringLiteral("public");
    return path.join(QLatin1Char(','));
}
} // namespace

// Changes which schemas unqualified names mean. Both things that depend on it, the shared
// statements and the names read, are dropped, and the next translate() reads the names again.
void ServerConnection::setSchemas(const QStringList &searchPath)
{
    m_schemas = searchPath;
    forgetPrepared(); // the same text may name other tables now
    exec(searchPathSql, {searchPathValue(searchPath)});
    m_namesRead = false;
}

// Does in one round trip what a schema creation, setSchemas and setLockTimeout would do in three.
// The members change only after the queries went through, since a failure throws before them.
void ServerConnection::openSchema(const QString &schema, int lockTimeout)
{
    queries({{QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(QuoteIdentifier(schema)), {}},
             {searchPathSql, {searchPathValue({schema})}},
             {lockTimeoutSql, {QString::number(lockTimeout)}}});
    m_schemas = QStringList{schema};
    forgetPrepared();
    m_namesRead = false;
}

// Tells the state libpq last knew, without asking the server. A connection that has died unnoticed
// still looks alive until the next command on it fails.
bool ServerConnection::connected() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

// Strips the connection of what its last holder left so that another can take it over. False means
// it must not be handed on: it is lost, a batch is open, writes are still unanswered, or the
// server refused the cleaning.
bool ServerConnection::readyForAnother()
{
    if (!connected() || m_batchDepth > 0 || !m_pending.empty())
        return false;
    // A transaction left open, failed or not, is rolled back. The serial moves on, so a statement
    // that ran in it does not count as having run in a later one.
    if (const PGTransactionStatusType status = PQtransactionStatus(m_conn); status != PQTRANS_IDLE) {
        if (status != PQTRANS_INTRANS && status != PQTRANS_INERROR)
            return false; // a command still runs
        Result(execPlain("ROLLBACK"));
        ++m_transactionSerial;
        if (!connected() || PQtransactionStatus(m_conn) != PQTRANS_IDLE)
            return false;
    }
    // These belong to the previous holder; left in place, the next holder's commands would call
    // back into it.
    schemaOf = nullptr;
    readSnapshot = nullptr;
    watch = nullptr;
    resultBound = {};
    m_guarded = true;
    m_place.clear();
    m_schemas.clear();
    // The holders' statements are dropped on the server all at once, not in batches of their names.
    m_closing = true;
    forgetPrepared();
    m_closing = false;
    // Names still waiting for their batch are forgotten too, because DEALLOCATE ALL below covers
    // them. Sent later, their DEALLOCATE would name statements that no longer exist.
    m_released.clear();
    if (Result dropped(execPlain("DEALLOCATE ALL")); !succeeded(dropped.get()))
        return false;
    m_declaredTypes.clear(); // learnt while the holders' tables were open, never checked again since
    m_namesRead = false;
    m_namesStale = false;
    m_absentNames.clear();
    return true;
}

// Sends the commands and returns one result for each, in their order; the caller owns them. A
// failing command shows as a failed result, not as an exception. What does throw is the failure of
// a write sent earlier without waiting, and then the commands given here were skipped by the
// server.
std::vector<pg_result *> ServerConnection::run(const std::vector<std::function<int()>> &commands, bool reads)
{
    // Only writes in a guarded transaction get a savepoint. PostgreSQL fails the whole transaction
    // on an error, and the savepoint confines that to the statement. Reads are spared its cost, so
    // a failed read does end the transaction.
    const bool underSavepoint = m_guarded && !reads && inTransaction();
    ++m_roundTrips;
    // The writes sent before without waiting go first in the same round trip.
    std::vector<Pending> unwaited;
    // The member is emptied before the answers are read. Undoing a batch calls execPlain, which
    // would otherwise wait for the same answers a second time.
    unwaited.swap(m_pending);
    if (unwaited.empty() && !underSavepoint && commands.size() == 1) {
        // One command on its own: as PQexec would run it, the last of its results.
        const bool inside = inTransaction(); // told before the command makes the connection busy
        // A command that could not even be sent still yields a result, a made-up fatal one, so
        // callers can rely on finding one per command.
        if (!commands.front()())
            return {PQmakeEmptyPGresult(m_conn, PGRES_FATAL_ERROR)};
        // Single-row mode has to be asked for straight after sending, before the first result is
        // read. If libpq refuses it, the read goes on below without a bound. The bound applies
        // only to a read sent alone, not to one in a pipeline.
        if (reads && (resultBound.rows > 0 || resultBound.bytes > 0) && PQsetSingleRowMode(m_conn))
            return {boundedResult(inside)};
        if (watch)
            waitWatched();
        // PQgetResult has to be called until it returns null, or the connection stays busy and
        // takes no further command. The last result is kept and those before it are freed.
        PGresult *last = nullptr;
        while (PGresult *r = PQgetResult(m_conn)) {
            if (last)
                PQclear(last);
            last = r;
        }
        return {last ? last : PQmakeEmptyPGresult(m_conn, PGRES_FATAL_ERROR)};
    }
    // Several commands, or one under the statement's savepoint: sent together, one round trip.
    if (unwaited.empty())
        PQenterPipelineMode(m_conn);
    const auto plain = [this](const char *sql) {
        return [this, sql] { return PQsendQueryParams(m_conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0); };
    };
    // Two commands under a savepoint become four: SAVEPOINT, first, second, RELEASE. The outer two
    // results are taken off again before returning, so the caller sees just its own two. When
    // unwaited writes exist, pipeline mode is already on, entered with the first of them.
    std::vector<std::function<int()>> sent;
    if (underSavepoint)
        sent.push_back(plain("SAVEPOINT tovrel_statement"));
    sent.insert(sent.end(), commands.cbegin(), commands.cend());
    if (underSavepoint)
        sent.push_back(plain("RELEASE SAVEPOINT tovrel_statement"));
    // Counts the commands libpq accepted and stops at the first it refused. Those from there on
    // have no answer to read and get made-up fatal results below, which keeps results and commands
    // in step.
    size_t queued = 0;
    while (queued < sent.size() && sent[queued]())
        ++queued;
    // The sync point makes the server send its answers, and it bounds an error: after a failure
    // the server skips commands up to here and then takes new ones again.
    PQpipelineSync(m_conn);
    // Answers arrive in the order of sending, so those of the earlier writes have to be read
    // before the ones of these commands.
    UnwaitedFailure earlier = readAnswers(unwaited);
    std::vector<PGresult *> results;
    for (size_t i = 0; i < sent.size(); ++i) {
        // In a pipeline each command's results end with a null. That null has to be consumed
        // before the next command's result can be read, hence the inner loop.
        PGresult *r = i < queued ? PQgetResult(m_conn) : nullptr;
        results.push_back(r ? r : PQmakeEmptyPGresult(m_conn, PGRES_FATAL_ERROR));
        if (r)
            while (PGresult *more = PQgetResult(m_conn))
                PQclear(more);
    }
    // Reads up to the sync point's own result; pipeline mode cannot be left while results are
    // still waiting.
    while (PGresult *r = PQgetResult(m_conn)) {
        const bool synced = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        if (synced)
            break;
    }
    PQexitPipelineMode(m_conn);
    if (earlier.result) {
        // the server skipped these commands
        for (PGresult *r : results)
            PQclear(r);
        undoBatchAndThrow(earlier);
    }
    if (!underSavepoint)
        return results;
    // Held as Result so that both are freed on every way out. The failure branch may still hand
    // the savepoint's result to the caller.
    Result savepoint(results.front());
    Result release(results.back());
    results.erase(results.begin());
    results.pop_back();
    if (std::all_of(results.cbegin(), results.cend(), succeeded))
        return results;
    // A failure undoes only the statement. When the savepoint itself failed (the transaction was lost
    // before), its error is the statement's.
    Result(execPlain("ROLLBACK TO SAVEPOINT tovrel_statement; RELEASE SAVEPOINT tovrel_statement"));
    if (!succeeded(savepoint.get())) {
        PQclear(results.front());
        results.front() = savepoint.release();
    }
    return results;
}

// Gathers a read row by row and gives up once it passes resultBound, where zero means no limit.
// With a limit of 100 rows the hundredth is still kept and the 101st sets cutOff. The caller then
// gets a failed result without rows and tells it from a real error by cutOff, which is cleared
// here at the start of each bounded read.
pg_result *ServerConnection::boundedResult(bool inTransaction)
{
    resultBound.cutOff = false;
    PGresult *whole = nullptr; // the rows received so far
    PGresult *last = nullptr;  // the command's own end
    qint64 rows = 0;
    qint64 bytes = 0;
    bool cancelled = false;
    for (;;) {
        if (watch)
            waitWatched();
        PGresult *r = PQgetResult(m_conn);
        if (!r)
            break;
        if (PQresultStatus(r) != PGRES_SINGLE_TUPLE) {
            if (last)
                PQclear(last);
            last = r;
            continue;
        }
        if (!resultBound.cutOff) {
            // Copies the column descriptions without rows. PQsetvalue then adds a row whenever it
            // is given the index just past the last one, which is why the fields are written in
            // order with rows as the index.
            if (!whole)
                whole = PQcopyResult(r, PG_COPYRES_ATTRS);
            for (int f = 0; f < PQnfields(r); ++f) {
                // A length of -1 stores an SQL null; an empty string has length 0 and stays
                // distinct from it.
                const bool null = PQgetisnull(r, 0, f);
                bytes += PQgetlength(r, 0, f);
                PQsetvalue(whole, int(rows), f, null ? nullptr : PQgetvalue(r, 0, f), null ? -1 : PQgetlength(r, 0, f));
            }
            ++rows;
            if ((resultBound.rows > 0 && rows > resultBound.rows) || (resultBound.bytes > 0 && bytes > resultBound.bytes)) {
                resultBound.cutOff = true;
                // The rows gathered are freed at once and the pointer is nulled, so that nothing
                // below can free or return them again.
                PQclear(std::exchange(whole, nullptr));
            }
        }
        PQclear(r);
        // The rest is not wanted: outside a transaction the server stops sending it; inside one a cancel
        // would end the transaction, so the rest is received and dropped.
        if (resultBound.cutOff && !cancelled && !inTransaction) {
            // The cancel is asked for once only. The loop still runs on until PQgetResult returns
            // null, because rows already on their way and the cancelled command's end have to be
            // read before the connection can be used again.
            cancelled = true;
            if (PGcancel *cancel = PQgetCancel(m_conn)) {
                char error[256];
                PQcancel(cancel, error, sizeof error);
                PQfreeCancel(cancel);
            }
        }
    }
    if (resultBound.cutOff) {
        if (last)
            PQclear(last);
        return PQmakeEmptyPGresult(m_conn, PGRES_FATAL_ERROR);
    }
    // The gathered rows count only if the command ended well. A read without rows never creates
    // whole, and its final result, which carries the columns, is returned instead. After an error
    // in mid-read the rows are dropped and the error is returned.
    if (whole && last && PQresultStatus(last) == PGRES_TUPLES_OK) {
        PQclear(last);
        return whole;
    }
    if (whole)
        PQclear(whole);
    return last ? last : PQmakeEmptyPGresult(m_conn, PGRES_FATAL_ERROR);
}

// Waits until PQgetResult would no longer block, asking watch about every 100 ms whether to stop.
// When it says so, one cancel request is sent and the wait goes on: the server still has to
// answer, and a cancelled command comes back as an ordinary failed result.
void ServerConnection::waitWatched()
{
    bool cancelled = false;
    while (PQisBusy(m_conn)) {
        pollfd socket{PQsocket(m_conn), POLLIN, 0};
        // A timeout or an interrupting signal just leads to another turn. On another error the
        // function returns, and PQgetResult does the waiting.
        if (::poll(&socket, 1, 100) < 0 && errno != EINTR)
            return;
        if (!PQconsumeInput(m_conn))
            return; // the connection's failure comes with the result
        // Busy is asked again because the input just read may have completed the answer; then
        // there is nothing left to cancel.
        if (!cancelled && PQisBusy(m_conn) && watch && watch()) {
            cancelled = true;
            if (PGcancel *cancel = PQgetCancel(m_conn)) {
                char error[256];
                PQcancel(cancel, error, sizeof error);
                PQfreeCancel(cancel);
            }
        }
    }
}

// Runs a text by the simple protocol, which allows several statements in one string. PQexec does
// not work in pipeline mode, so pending writes are settled first, and their failure is thrown from
// here. The failure of sql itself is only in the result, which the caller owns.
pg_result *ServerConnection::execPlain(const char *sql)
{
    waitForUnwaited();
    ++m_roundTrips;
    return PQexec(m_conn, sql);
}

// Opens a batch, in which writes may go unwaited, and answers whether one is in effect. Nested
// calls join the outer batch and only raise the depth. The depth rises even where no batch comes
// about, so each call needs its endBatch.
bool ServerConnection::beginBatch(bool whole)
{
    if (m_batchDepth++ > 0)
        return m_batch != Batch::None;
    // Without guarding or outside a transaction there is no batch. A whole batch can be undone
    // alone, by its savepoint; in the other kind a failed write fails the transaction around it.
    m_batch = !m_guarded || !inTransaction() ? Batch::None : whole ? Batch::Whole : Batch::EndsTheUnit;
    if (m_batch == Batch::Whole)
        sendPlainUnwaited("SAVEPOINT tovrel_batch"); // goes with the batch's first round trip
    return m_batch != Batch::None;
}

// Closes one level. An inner level that is kept only settles its writes; the outermost one
// releases the savepoint or rolls back to it. Without an open batch the call does nothing.
void ServerConnection::endBatch(bool keep)
{
    if (m_batchDepth == 0)
        return;
    if (--m_batchDepth > 0) {
        if (keep)
            waitForUnwaited();
        return;
    }
    const Batch batch = m_batch;
    if (batch == Batch::None)
        return;
    // Sent before the wait, so that the release shares the round trip with the last writes.
    if (keep && batch == Batch::Whole)
        sendPlainUnwaited("RELEASE SAVEPOINT tovrel_batch");
    try {
        // m_batch is reset only after the wait, because undoBatchAndThrow looks at it to decide
        // whether there is a savepoint to return to.
        waitForUnwaited();
        m_batch = Batch::None;
    } catch (const EDBEngineError &) {
        m_batch = Batch::None;
        // undone by the wait; what is left of a whole batch is its savepoint
        if (batch == Batch::Whole)
            Result(execPlain("RELEASE SAVEPOINT tovrel_batch"));
        // A batch that was to be thrown away has lost nothing by the failure, so only a caller
        // that wanted to keep it is told.
        if (keep)
            throw;
        return;
    }
    if (!keep && batch == Batch::Whole)
        Result(execPlain("ROLLBACK TO SAVEPOINT tovrel_batch; RELEASE SAVEPOINT tovrel_batch"));
}

// Queues a command whose success alone matters: its entry has no outcome to fill. The entry is
// added only after libpq took the command, since readAnswers reads one answer per entry.
void ServerConnection::sendPlainUnwaited(const char *sql)
{
    if (m_pending.empty())
        PQenterPipelineMode(m_conn);
    if (!PQsendQueryParams(m_conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0))
        throwServerError(nullptr, m_conn, m_place);
    m_pending.push_back({nullptr, QString(), false});
}

// Sends a write and returns at once, with an outcome that stays empty until some later call reads
// the answers. A failure of the write is thrown by that later call, with sql kept here to name the
// statement it belongs to.
std::shared_ptr<const ServerConnection::Unwaited>
ServerConnection::sendUnwaited(const QByteArray &statement, const std::vector<QVariant> &values, const QString &sql,
                               bool returnsRowId)
{
    // An empty m_pending means pipeline mode is off: the first unwaited write enters it, and the
    // code that collects the answers leaves it.
    if (m_pending.empty())
        PQenterPipelineMode(m_conn);
    const Values v(values);
    // libpq copies the values into its buffer at once
    if (!PQsendQueryPrepared(m_conn, statement.constData(), int(values.size()), v.pointers.data(), v.lengths.data(),
                             v.formats.data(), 0))
        throwServerError(nullptr, m_conn, m_place, sql);
    // Shared between the queue and the statement, so it can still be filled in after the statement
    // has gone.
    auto outcome = std::make_shared<Unwaited>();
    m_pending.push_back({outcome, sql, returnsRowId});
    // The server's answers wait in its socket meanwhile: a long batch is read in parts.
    if (m_pending.size() >= 256)
        waitForUnwaited();
    return outcome;
}

// Collects the answers of the writes sent so far in one round trip and fills their outcomes. The
// queue is emptied first, as undoing a failed batch comes back here through execPlain.
void ServerConnection::waitForUnwaited()
{
    if (m_pending.empty())
        return;
    std::vector<Pending> pending;
    pending.swap(m_pending);
    ++m_roundTrips;
    PQpipelineSync(m_conn);
    const UnwaitedFailure failed = readAnswers(pending);
    // The pipeline is read to its sync point and left before a failure is thrown, so that the
    // connection takes ordinary commands again.
    while (PGresult *r = PQgetResult(m_conn)) {
        const bool synced = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        if (synced)
            break;
    }
    PQexitPipelineMode(m_conn);
    if (failed.result)
        undoBatchAndThrow(failed);
}

// Reads one answer for each entry, in the order of sending, and returns the first failure instead
// of throwing it: the caller still has to read up to the sync point.
ServerConnection::UnwaitedFailure ServerConnection::readAnswers(const std::vector<Pending> &pending)
{
    UnwaitedFailure failed;
    for (const Pending &p : pending) {
        PGresult *r = PQgetResult(m_conn);
        // No result at all where one is due is itself a failure, and it gets a made-up result
        // unless an earlier one is already noted.
        if (!r) {
            if (!failed.result)
                failed.result.reset(PQmakeEmptyPGresult(m_conn, PGRES_FATAL_ERROR), PQclear);
            continue;
        }
        while (PGresult *more = PQgetResult(m_conn))
            PQclear(more);
        std::shared_ptr<PGresult> answer(r, PQclear);
        if (!succeeded(r)) {
            // after the first failure the server skips the rest: that failure is the batch's
            if (!failed.result && PQresultStatus(r) != PGRES_PIPELINE_ABORTED) {
                failed.result = answer;
                failed.sql = p.sql;
            }
            continue;
        }
        if (p.outcome) {
            // The count comes as text, "3" after an update of three rows, and empty for commands
            // that count none, which reads as 0. When an insert returned several row ids, the last
            // one is kept.
            p.outcome->changes = QByteArray(PQcmdTuples(r)).toInt();
            if (p.returnsRowId && PQntuples(r) > 0)
                p.outcome->rowId = QByteArray(PQgetvalue(r, PQntuples(r) - 1, 0)).toLongLong();
        }
    }
    return failed;
}

// Does not return. Callers have left pipeline mode by now, as execPlain needs. ROLLBACK TO keeps
// the savepoint itself defined, and endBatch releases it at the end of the batch.
void ServerConnection::undoBatchAndThrow(const UnwaitedFailure &failed)
{
    // None of a whole batch's writes stays: the transaction goes on from where the batch began. Else the
    // transaction failed, and its unit ends unsaved.
    if (m_batch == Batch::Whole)
        Result(execPlain("ROLLBACK TO SAVEPOINT tovrel_batch"));
    throwServerError(failed.result.get(), m_conn, m_place, failed.sql);
}

// run() for a single command: the result belongs to the caller, and a failure is in its status.
pg_result *ServerConnection::guarded(const std::function<int()> &command, bool reads)
{
    return run({command}, reads).front();
}

// Runs one statement and returns its decoded rows, throwing when it fails. A read snapshot is told
// beforehand what is coming; only SELECT and VALUES count as a lookup, so a statement that begins
// with WITH is announced as a change.
std::vector<QVariantList> ServerConnection::query(const QString &sql, const QVariantList &params)
{
    if (readSnapshot) {
        const QString first = firstWord(sql);
        if (first == QLatin1String("select") || first == QLatin1String("values"))
            readSnapshot->beforeLookup();
        else
            readSnapshot->beforeChange();
    }
    const QByteArray text = sql.toUtf8();
    const Values values(std::vector<QVariant>(params.cbegin(), params.cend()));
    Result r(guarded([&] {
        return PQsendQueryParams(m_conn, text.constData(), int(params.size()), nullptr, values.pointers.data(),
                                 values.lengths.data(), values.formats.data(), 0);
    }));
    if (!succeeded(r.get()))
        throwServerError(r.get(), m_conn, m_place, sql);
    return rowsOf(r.get());
}

// Like query(), but the statement stays prepared on the server under its text, and a later call
// with the same text sends only the values.
std::vector<QVariantList> ServerConnection::queryKept(const QString &sql, const QVariantList &params)
{
    return queriesKept({{sql, params}}).front();
}

std::vector<QVariantList> ServerConnection::rowsOf(const pg_result *r) const
{
    std::vector<QVariantList> rows;
    const int columns = PQnfields(r);
    for (int row = 0; row < PQntuples(r); ++row) {
        QVariantList values;
        for (int c = 0; c < columns; ++c)
            values << decode(r, row, c, baseType(PQftype(r, c)));
        // Domains are resolved to their base types before decoding, so a column of a declared type
        // gives the same kind of value as its base.
        rows.push_back(std::move(values));
    }
    return rows;
}

std::vector<std::vector<QVariantList>>
ServerConnection::queries(const std::vector<std::pair<QString, QVariantList>> &statements, qint64 lockKey)
{
    return runQueries(statements, lockKey, false);
}

std::vector<std::vector<QVariantList>>
ServerConnection::queriesKept(const std::vector<std::pair<QString, QVariantList>> &statements, qint64 lockKey)
{
    return runQueries(statements, lockKey, true);
}

// Runs the statements in one round trip and returns the rows of each, in their order. A lockKey
// other than 0 wraps them in a transaction of their own that first takes the advisory lock. If a
// transaction is already open they simply join it, without taking the lock here.
std::vector<std::vector<QVariantList>>
ServerConnection::runQueries(const std::vector<std::pair<QString, QVariantList>> &statements, qint64 lockKey,
                             bool kept)
{
    // One statement that does not start with SELECT makes the whole group a change, and so does a
    // lock key.
    const bool reads = lockKey == 0 && std::all_of(statements.cbegin(), statements.cend(), [](const auto &s) {
                           return firstWord(s.first) == QLatin1String("select");
                       });
    if (readSnapshot)
        reads ? readSnapshot->beforeLookup() : readSnapshot->beforeChange();
    const bool ownTransaction = lockKey != 0 && !inTransaction();
    const QByteArray key = QByteArray::number(lockKey);
    std::vector<QByteArray> texts;
    std::vector<QByteArray> names; // of the statements kept, empty for the others
    // The commands below keep addresses of these objects until run() sends them. Each Values is
    // allocated on its own, and texts and names have their room reserved, so adding further
    // statements moves none of them.
    std::vector<std::unique_ptr<Values>> values;
    texts.reserve(statements.size());
    names.reserve(statements.size());
    std::vector<std::pair<QString, QByteArray>> madeNow; // kept statements prepared in this round trip
    std::vector<std::function<int()>> commands;
    // Needed because BEGIN, the lock and the preparing of statements stand among the commands too,
    // so a statement's number is not the number of its answer.
    std::vector<size_t> answerOf; // by statement, its command's place among the commands
    const auto plain = [this](const char *text) {
        return [this, text] { return PQsendQueryParams(m_conn, text, 0, nullptr, nullptr, nullptr, nullptr, 0); };
    };
    if (ownTransaction) {
        commands.push_back(plain("BEGIN"));
        commands.push_back([this, &key] {
            const char *lockValues[] = {key.constData()};
            return PQsendQueryParams(m_conn, "SELECT pg_advisory_xact_lock($1::bigint)", 1, nullptr, lockValues,
                                     nullptr, nullptr, 0);
        });
    }
    for (const auto &[sql, params] : statements) {
        texts.push_back(sql.toUtf8());
        values.push_back(std::make_unique<Values>(std::vector<QVariant>(params.cbegin(), params.cend())));
        const char *text = texts.back().constData();
        const Values *v = values.back().get();
        const int count = int(params.size());
        if (!kept) {
            names.emplace_back();
            answerOf.push_back(commands.size());
            commands.push_back([this, text, v, count] {
                return PQsendQueryParams(m_conn, text, count, nullptr, v->pointers.data(), v->lengths.data(),
                                         v->formats.data(), 0);
            });
            continue;
        }
        // The prefix keeps these keys apart from those ServerStatement::prepared makes, which
        // begin with a digit or a bar.
        const QString keptKey = QStringLiteral("kept|") + sql;
        // The same text twice in one call is prepared once: the second use takes the name given a
        // moment ago, although nothing is kept on the connection yet.
        const auto earlier =
            std::find_if(madeNow.cbegin(), madeNow.cend(), [&](const auto &m) { return m.first == keptKey; });
        if (earlier != madeNow.cend()) {
            names.push_back(earlier->second);
        } else if (const std::shared_ptr<ServerPrepared> prepared = findPrepared(keptKey, nullptr)) {
            names.push_back(prepared->name().toUtf8());
        } else {
            names.push_back(nextStatementName().toUtf8());
            madeNow.emplace_back(keptKey, names.back());
            const char *name = names.back().constData();
            commands.push_back([this, name, text] { return PQsendPrepare(m_conn, name, text, 0, nullptr); });
        }
        const char *name = names.back().constData();
        answerOf.push_back(commands.size());
        commands.push_back([this, name, v, count] {
            return PQsendQueryPrepared(m_conn, name, count, v->pointers.data(), v->lengths.data(), v->formats.data(),
                                       0);
        });
    }
    if (ownTransaction)
        commands.push_back(plain("COMMIT"));
    std::vector<Result> results;
    for (pg_result *r : run(commands, reads))
        results.emplace_back(r);
    const auto failed =
        std::find_if(results.cbegin(), results.cend(), [](const Result &r) { return !succeeded(r.get()); });
    if (failed != results.cend()) {
        // After a failure the server skipped the COMMIT with the rest, which leaves the failed
        // transaction open.
        if (ownTransaction && inTransaction())
            Result(execPlain("ROLLBACK"));
        // The statement whose command failed, or whose preparing did.
        const size_t place = size_t(failed - results.cbegin());
        // Two new kept statements under a lock make the commands BEGIN, lock, prepare, run,
        // prepare, run, COMMIT, and answerOf is 3, 5. A failure at place 4 finds 5 as the first
        // entry not below it, so the second statement is named. A failure at 0, 1 or 6 belongs to
        // none of them, and the index becomes 2, the number of statements.
        const size_t lead = ownTransaction ? 2 : 0; // the commands before the statements'
        const size_t index = place < lead ? statements.size()
                                          : size_t(std::lower_bound(answerOf.cbegin(), answerOf.cend(), place) -
                                                   answerOf.cbegin());
        throwServerError(failed->get(), m_conn, m_place,
                         index < statements.size() ? statements[index].first : QString());
    }
    // Kept once every one of them ran: a statement whose preparing was skipped is not on the server.
    for (const auto &[keptKey, name] : madeNow)
        keepPrepared(keptKey, std::make_shared<ServerPrepared>(*this, QString::fromUtf8(name)));
    std::vector<std::vector<QVariantList>> rows;
    for (size_t i = 0; i < statements.size(); ++i)
        rows.push_back(rowsOf(results[answerOf[i]].get()));
    return rows;
}

// Reads the tables, views and partitioned tables of the current schemas with their columns,
// replacing what was known. Names are keyed in lower case and keep the server's spelling as the
// value. The rowid column is left out here and in readNamesOf alike.
void ServerConnection::readNames()
{
    m_names = ServerNames();
    m_namesStale = false;
    m_absentNames.clear();
    const auto rows = query(QStringLiteral("SELECT c.relname, a.attname FROM pg_class c "
                                           "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                           "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 "
                                           "AND NOT a.attisdropped "
                                           "WHERE c.relkind IN ('r', 'v', 'p') AND n.nspname = ANY($1::text[])"),
                            {QString::fromUtf8(arrayLiteral(m_schemas))});
    for (const QVariantList &row : rows) {
        const QString table = row[0].toString();
        m_names.tables.insert(table.toLower(), table);
        if (row[1].toString() != QLatin1String("rowid"))
            m_names.addColumn(table, row[1].toString());
    }
    m_namesRead = true;
}

// After a change of names only what a statement names and the names do not hold is read: a full read
// after each new table grows with the tables of the search path.
void ServerConnection::readNamesOf(const QStringList &lowerNames)
{
    // A row comes back for one of two reasons: its table bears an asked name, or only its column
    // does. The third value tells which. In the first case the table's full set of columns is in
    // the answer, in the second just the matching ones.
    const auto rows =
        query(QStringLiteral("SELECT c.relname, a.attname, lower(c.relname) = ANY($2::text[]) FROM pg_class c "
                             "JOIN pg_namespace n ON n.oid = c.relnamespace "
                             "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                             "WHERE c.relkind IN ('r', 'v', 'p') AND n.nspname = ANY($1::text[]) "
                             "AND (lower(c.relname) = ANY($2::text[]) OR lower(a.attname) = ANY($2::text[]))"),
              {QString::fromUtf8(arrayLiteral(m_schemas)), QString::fromUtf8(arrayLiteral(lowerNames))});
    QSet<QString> found;
    QSet<QString> tablesRead;
    for (const QVariantList &row : rows) {
        const QString table = row[0].toString();
        const QString column = row[1].toString();
        const QString lowerTable = table.toLower();
        // The old columns are dropped once, at the table's first row, so that the rows after it
        // add to the fresh list. A table met only through a column keeps the columns already
        // known.
        if (row[2].toLongLong() != 0 && !tablesRead.contains(lowerTable)) {
            // a table read whole: its columns as they are now
            tablesRead.insert(lowerTable);
            m_names.tableColumns.remove(lowerTable);
            found.insert(lowerTable);
        }
        m_names.tables.insert(lowerTable, table);
        if (column != QLatin1String("rowid")) {
            m_names.addColumn(table, column);
            found.insert(column.toLower());
        }
    }
    // Names that are neither a table nor a column are remembered, so that statements using them do
    // not cause another read each time.
    for (const QString &name : lowerNames)
        if (!found.contains(name))
            m_absentNames.insert(name);
}

void ServerConnection::readDomains()
{
    keepDomains(query(QString::fromLatin1(domainsSql)));
}

// Replaces both views of the domains: id to base type, for decoding, and the names, for
// ensureDomains. The rows have to come in the column order of domainsSql.
void ServerConnection::keepDomains(const std::vector<QVariantList> &rows)
{
    m_domains.clear();
    m_domainNames.clear();
    for (const QVariantList &row : rows) {
        m_domains.insert(unsigned(row[0].toLongLong()), unsigned(row[1].toLongLong()));
        m_domainNames.insert(row[2].toString());
    }
}

// Turns a statement of the program into the server's SQL. Names are read at the first use. If the
// result holds unknown names and the names may be out of date, only those not yet known to be
// absent are looked up, and the statement is translated once more. A name still unknown after that
// stays as the translation left it.
ServerSql ServerConnection::translate(const QString &sql)
{
    if (!m_namesRead)
        readNames();
    ServerSql out = TranslateForServer(sql, schemaOf, m_names);
    if (out.unknownNames && m_namesStale) {
        QStringList ask;
        for (const QString &name : std::as_const(out.unknown))
            if (!m_absentNames.contains(name))
                ask << name;
        if (!ask.isEmpty()) {
            readNamesOf(ask);
            out = TranslateForServer(sql, schemaOf, m_names);
        }
    }
    return out;
}

// Creates the declared types the server does not have yet. It has to run before a statement that
// uses them is prepared or executed. The list in memory is tried first and the server asked only
// for the rest.
void ServerConnection::ensureDomains(const QStringList &declared)
{
    bool made = false;
    for (const QString &type : declared) {
        if (m_domainNames.contains(type))
            continue; // a domain stays once made
        const auto known = query(QStringLiteral("SELECT 1 FROM pg_type WHERE typname = $1 AND "
                                                "typnamespace = 'public'::regnamespace"),
                                 {type});
        if (!known.empty())
            continue;
        // Two programs may make the same type at once: the second finds it made.
        exec(QStringLiteral("DO $do$ BEGIN CREATE DOMAIN public.%1 AS %2; "
                            "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $do$")
                 .arg(QuoteIdentifier(type), ServerDomainBase(type)));
        made = true;
    }
    // The new types have ids that decode() cannot map to a base type until the domains are read
    // again.
    if (made)
        readDomains();
}

// Translates the whole script before any of it runs, makes the domains it needs, and passes the
// server's text to execServerScript. Translating first is what lets a later statement refer to a
// table that an earlier one is only going to create.
void ServerConnection::execScript(const QStringList &sql, qint64 writerKey)
{
    if (readSnapshot)
        readSnapshot->beforeChange();
    if (!m_namesRead)
        readNames();
    // Each statement knows what the ones before it make; only other unknown names are looked up, once.
    std::vector<ServerSql> translated;
    const auto translateAll = [&] {
        translated.clear();
        // A copy, so that tables the script has yet to make do not enter the connection's names,
        // where they would stay if the script failed.
        ServerNames names = m_names;
        QSet<QString> made;
        QStringList unknown;
        for (const QString &statement : sql) {
            ServerSql out = TranslateForServer(statement, schemaOf, names);
            if (!out.newTable.isEmpty()) {
                const QString lower = out.newTable.toLower();
                names.tables.insert(lower, out.newTable);
                // A table created anew under a known name has only the columns given now.
                names.tableColumns.remove(lower);
                made.insert(lower);
                for (const QString &column : std::as_const(out.newColumns)) {
                    names.addColumn(out.newTable, column);
                    made.insert(column.toLower());
                }
            }
            if (!out.indexName.isEmpty()) // an index: no table's or column's name to look up
                made.insert(out.indexName);
            for (const QString &name : std::as_const(out.unknown))
                if (!made.contains(name) && !m_absentNames.contains(name) && !unknown.contains(name))
                    unknown << name;
            translated.push_back(std::move(out));
        }
        return unknown;
    };
    // The second pass starts from the names just read and replaces the first one's translations.
    // Its own unknown names are not looked up again.
    if (const QStringList unknown = translateAll(); !unknown.isEmpty() && m_namesStale) {
        readNamesOf(unknown);
        translateAll();
    }
    // Each domain is listed once. They are made before the script's text is sent, since its tables
    // may have columns of these types.
    QStringList domains;
    for (const ServerSql &out : translated)
        for (const QString &domain : out.domains)
            if (!domains.contains(domain))
                domains << domain;
    ensureDomains(domains);
    QStringList serverSql;
    for (const ServerSql &out : translated)
        serverSql << out.sql;
    execServerScript(serverSql, writerKey);
}

// Runs statements already in the server's SQL, in one round trip and in order. With a writerKey
// other than 0 and no transaction open, they get one of their own under that advisory lock, so
// they take effect together or not at all.
void ServerConnection::execServerScript(const QStringList &serverSql, qint64 writerKey)
{
    if (readSnapshot)
        readSnapshot->beforeChange();
    const bool ownTransaction = writerKey != 0 && !inTransaction();
    const QByteArray key = QByteArray::number(writerKey);
    const char *keyValue = key.constData();
    // The commands hold pointers into these texts until run() has sent them; the room reserved
    // keeps the elements in place.
    std::vector<QByteArray> texts;
    texts.reserve(size_t(serverSql.size()));
    std::vector<std::function<int()>> commands;
    const auto plain = [this](const char *text) {
        return [this, text] { return PQsendQueryParams(m_conn, text, 0, nullptr, nullptr, nullptr, nullptr, 0); };
    };
    if (ownTransaction) {
        commands.push_back(plain("BEGIN"));
        commands.push_back([this, keyValue] {
            const char *values[] = {keyValue};
            return PQsendQueryParams(m_conn, "SELECT pg_advisory_xact_lock($1::bigint)", 1, nullptr, values, nullptr,
                                     nullptr, 0);
        });
    }
    for (const QString &sql : serverSql) {
        texts.push_back(sql.toUtf8());
        commands.push_back(plain(texts.back().constData()));
    }
    if (ownTransaction)
        commands.push_back(plain("COMMIT"));
    std::vector<Result> results;
    for (pg_result *r : run(commands))
        results.emplace_back(r);
    // Done before looking for a failure, so the names count as changed whichever way the script
    // ended.
    namesChanged();
    const auto failed = std::find_if(results.cbegin(), results.cend(), [](const Result &r) { return !succeeded(r.get()); });
    if (failed == results.cend())
        return;
    if (ownTransaction && inTransaction())
        Result(execPlain("ROLLBACK"));
    // BEGIN and the lock take the first two places, so a failure at place 2 is statement 0. A
    // failed BEGIN gives -2 and a failed COMMIT the number of statements; value() answers both
    // with an empty string.
    const qsizetype statement = qsizetype(failed - results.cbegin()) - (ownTransaction ? 2 : 0);
    throwServerError(failed->get(), m_conn, m_place, serverSql.value(statement));
}

// True also for a failed transaction and while a command is running or the connection is lost,
// since it only compares with idle. To learn whether a transaction is open it therefore has to be
// asked before a command is sent, as run() does.
bool ServerConnection::inTransaction() const
{
    return PQtransactionStatus(m_conn) != PQTRANS_IDLE;
}

// Opens a transaction and waits for the writers' advisory lock, which the server frees by itself
// when the transaction ends. If the lock is not granted, the transaction is rolled back before the
// error is thrown, so the caller has nothing to undo.
void ServerConnection::begin(qint64 writerKey)
{
    ++m_transactionSerial;
    Result r(execPlain("BEGIN"));
    if (!succeeded(r.get()))
        throwServerError(r.get(), m_conn, m_place);
    // One writer at a time, as on a local file: what a unit of work reads stays true until it commits.
    const QByteArray key = QByteArray::number(writerKey);
    const char *values[] = {key.constData()};
    ++m_roundTrips;
    Result lock(
        PQexecParams(m_conn, "SELECT pg_advisory_xact_lock($1::bigint)", 1, nullptr, values, nullptr, nullptr, 0));
    if (!succeeded(lock.get())) {
        Result end(execPlain("ROLLBACK"));
        throwServerError(lock.get(), m_conn, m_place);
    }
}

// Returns false when nothing was stored though no error came: the server answers the COMMIT of an
// already failed transaction with a successful ROLLBACK. Other failures throw.
bool ServerConnection::commit()
{
    ++m_transactionSerial;
    Result r(execPlain("COMMIT"));
    if (!succeeded(r.get())) {
        if (inTransaction())
            Result end(execPlain("ROLLBACK"));
        // The shared statements may name tables that existed only in the transaction now undone,
        // so later statements must not pick them up.
        forgetPrepared();
        throwServerError(r.get(), m_conn, m_place);
    }
    const bool stored = qstrcmp(PQcmdStatus(r.get()), "ROLLBACK") != 0;
    if (!stored)
        forgetPrepared();
    return stored;
}

// Can be called without an open transaction; then only the remembered statements and types are
// dropped. The serial changes in either case, so no statement counts as having run in the current
// transaction.
void ServerConnection::rollback()
{
    ++m_transactionSerial;
    if (inTransaction())
        Result(execPlain("ROLLBACK"));
    forgetPrepared();
    m_declaredTypes.clear(); // some may have been read from the catalogue of what was undone
}

void ServerConnection::setLockTimeout(int milliseconds)
{
    exec(lockTimeoutSql, {QString::number(milliseconds)});
}

// The declared type of a table's column, by the server's table id and column number. The first
// question about a table reads the types of all its columns and later ones are answered from
// memory.
QString ServerConnection::declaredType(unsigned tableOid, int column)
{
    if (const auto table = m_declaredTypes.constFind(tableOid); table != m_declaredTypes.cend())
        if (const auto it = table->constFind(column); it != table->cend())
            return *it;
    // Every column of the table at once: a statement reads several of them.
    const auto rows = query(QStringLiteral("SELECT attnum, format_type(atttypid, atttypmod) FROM pg_attribute "
                                           "WHERE attrelid = $1 AND attnum > 0"),
                            {qlonglong(tableOid)});
    QHash<int, QString> &types = m_declaredTypes[tableOid];
    types.clear();
    for (const QVariantList &row : rows)
        types.insert(row[0].toInt(), DeclaredColumnType(row[1].toString()));
    // A column the catalogue did not list is noted with an empty type. Otherwise each further
    // question about it would read the table again.
    if (!types.contains(column))
        types.insert(column, QString());
    return types.value(column);
}

void ServerConnection::knowDeclaredTypes(unsigned tableOid, const QHash<int, QString> &types)
{
    m_declaredTypes.insert(tableOid, types);
}

// Statements no longer used are dropped on the server in batches, one round trip for many.
void ServerConnection::release(const QString &statement)
{
    if (m_closing)
        return;
    // The first 63 names only wait here; the 64th sends them all in one text.
    m_released << statement;
    if (m_released.size() < 64)
        return;
    QStringList drops;
    for (const QString &name : std::as_const(m_released))
        drops << QStringLiteral("DEALLOCATE %1").arg(QuoteIdentifier(name));
    // Emptied before sending, so that no name can go out in two batches.
    m_released.clear();
    // Several statements in one text: the simple protocol, under the savepoint inside a transaction.
    const bool underSavepoint = m_guarded && inTransaction();
    const QByteArray sql = (underSavepoint ? QStringLiteral("SAVEPOINT tovrel_statement;%1;"
                                                            "RELEASE SAVEPOINT tovrel_statement")
                                                 .arg(drops.join(QLatin1Char(';')))
                                           : drops.join(QLatin1Char(';')))
                               .toUtf8();
    Result r(execPlain(sql.constData()));
    if (underSavepoint && !succeeded(r.get()))
        Result(execPlain("ROLLBACK TO SAVEPOINT tovrel_statement; RELEASE SAVEPOINT tovrel_statement"));
}

// A type that is not a known domain is its own base type, so the result can be passed to decode()
// in either case.
unsigned ServerConnection::baseType(unsigned type) const
{
    return m_domains.value(type, type);
}

// --- statements

ServerStatement::ServerStatement(std::shared_ptr<ServerConnection> connection, const QString &sql)
    : m_keep(std::move(connection))
    , m_conn(*m_keep)
    , m_sql(sql)
{
    // The constructor translates the statement, sorts it by its first word and, where the server
    // can tell the parameter types from the text, prepares and describes it straight away.
    // Otherwise that waits for the first run or the first question about columns, and m_firstName
    // stays empty.
    if (m_conn.readSnapshot)
        m_conn.readSnapshot->beforeLookup();
    m_translated = m_conn.translate(sql);
    const QString first = firstWord(sql);
    m_changesNames =
        first == QLatin1String("create") || first == QLatin1String("alter") || first == QLatin1String("drop");
    // A WITH statement is a read unless one of the changing words occurs in its text. A word
    // inside a quoted literal counts too, which errs towards treating a read as a change.
    m_readOnly = first == QLatin1String("select") || first == QLatin1String("values") ||
                 (first == QLatin1String("with") &&
                  !sql.contains(QRegularExpression(QStringLiteral("\\b(insert|update|delete)\\b"),
                                                   QRegularExpression::CaseInsensitiveOption)));
    m_returnsRows = !m_readOnly && sql.contains(QRegularExpression(QStringLiteral("\\breturning\\b"),
                                                                   QRegularExpression::CaseInsensitiveOption));
    // The server reports no row id for an insert by itself, so it is asked to return it. The
    // addition is made to the translated text and has to be repeated after each new translation.
    // The returned row is not shown to the caller: step() and describeFrom both look at
    // m_returnsRowId.
    if (first == QLatin1String("insert") && !m_returnsRows) {
        m_translated.sql += QStringLiteral(" RETURNING rowid");
        m_returnsRowId = true;
    }
    if (!m_translated.domains.isEmpty())
        m_conn.ensureDomains(m_translated.domains);
    m_values.resize(m_translated.parameterNames.size());
    // A parameter that takes its value's type is prepared with the first values.
    if (hasFreeParameters())
        return;
    // The parameters proper come first, then one text parameter for each null test. boundTypes and
    // serverValues keep the same order, and the three have to agree.
    std::vector<unsigned> untyped(m_translated.parameterNames.size(), UnknownOid);
    untyped.insert(untyped.end(), size_t(m_translated.nullTestOf.size()), TextOid);
    QString state = tryPrepare(untyped, m_firstName, true);
    // An unknown table or column.
    if (state == QLatin1String("42P01") || state == QLatin1String("42703")) {
        // Names made by another program since they were read: read them again once.
        m_conn.forgetNames();
        m_translated = m_conn.translate(sql);
        if (m_returnsRowId)
            m_translated.sql += QStringLiteral(" RETURNING rowid");
        state = tryPrepare(untyped, m_firstName, true);
    }
    // Some statements take their parameters' types only from the values (":a + :b"): those are
    // prepared at their first run.
    if (state == QLatin1String("42725") || state == QLatin1String("42P18") || state == QLatin1String("42883"))
        return;
    if (!state.isEmpty())
        prepared(untyped); // reports the failure
}

ServerStatement::~ServerStatement()
{
    if (m_result)
        PQclear(m_result);
}

// Prepares and returns an empty string, or the SQLSTATE with which the server refused the
// statement. m_lastState is cleared first and set only by a refusal in prepared(). If it is still
// empty after an exception, the failure was another one, such as an earlier unwaited write's, and
// is passed on.
QString ServerStatement::tryPrepare(const std::vector<unsigned> &types, QString &name, bool describeToo)
{
    m_lastState.clear();
    try {
        name = prepared(types, describeToo);
        return QString();
    } catch (const EDBEngineError &) {
        if (m_lastState.isEmpty())
            throw; // no refusal of the statement: a failure before it
        return m_lastState;
    }
}

// Returns the name of a server statement for these parameter types, looking first among this
// object's variants, then among those shared on the connection, and preparing a new one last. The
// key lists the types: one undetermined parameter and one text give "705,25,". With describeToo it
// also adds the result columns to m_columns, which the caller has left empty.
QString ServerStatement::prepared(const std::vector<unsigned> &types, bool describeToo)
{
    QString key;
    for (unsigned t : types)
        key += QString::number(t) + QLatin1Char(',');
    if (const auto it = m_variants.constFind(key); it != m_variants.cend()) {
        if (describeToo)
            describe((*it)->name());
        return (*it)->name();
    }
    const QString sharedKey = key + QLatin1Char('|') + m_translated.sql;
    const std::vector<Column> *columns = nullptr;
    if (auto shared = m_conn.findPrepared(sharedKey, &columns)) {
        m_variants.insert(key, shared);
        // A statement found ready may date from before a change of its tables. The mark lets run()
        // prepare it afresh on errors that point to that.
        m_shared = true;
        if (describeToo && columns)
            m_columns = *columns;
        else if (describeToo) {
            describe(shared->name());
            m_conn.keepColumns(sharedKey, m_columns);
        }
        return shared->name();
    }
    const QString name = m_conn.nextStatementName();
    const QByteArray nameText = name.toUtf8();
    const QByteArray sql = m_translated.sql.toUtf8();
    std::vector<Oid> oids(types.cbegin(), types.cend());
    // The server cannot work out a type for a number that does not occur in the text and would
    // refuse the whole statement for it.
    for (size_t i = 0; i < size_t(m_translated.parameterNames.size()) && i < oids.size(); ++i)
        if (!m_translated.referenced.value(qsizetype(i)))
            oids[i] = TextOid; // a number the statement skips: any type will do
    PGconn *conn = m_conn.handle();
    std::vector<std::function<int()>> commands{
        [&] { return PQsendPrepare(conn, nameText.constData(), sql.constData(), int(oids.size()), oids.data()); }};
    if (describeToo) // asked in the same round trip
        commands.push_back([&] { return PQsendDescribePrepared(conn, nameText.constData()); });
    std::vector<Result> results;
    for (pg_result *r : m_conn.run(commands))
        results.emplace_back(r);
    const PGresult *r = results.front().get();
    // State and message are kept for the callers: tryPrepare returns the state, and
    // preparedForValues reads the number of the undecided parameter out of the message.
    if (!succeeded(r)) {
        m_conn.countRefusedPrepare();
        m_lastState = stateOf(r);
        m_lastMessage = errorText(r, conn);
        throwServerError(r, conn, m_conn.place(), m_translated.sql);
    }
    // Made only now that the server has the statement, since its destructor has the name
    // deallocated.
    auto kept = std::make_shared<ServerPrepared>(m_conn, name);
    m_variants.insert(key, kept);
    m_conn.keepPrepared(sharedKey, kept);
    if (describeToo) {
        describeFrom(results.back().get());
        m_conn.keepColumns(sharedKey, m_columns);
    }
    return name;
}

void ServerStatement::describe(const QString &name)
{
    const QByteArray nameText = name.toUtf8();
    Result r(m_conn.guarded([&] { return PQsendDescribePrepared(m_conn.handle(), nameText.constData()); }, true));
    describeFrom(r.get());
}

// Appends the result's columns to m_columns, leaving out a row id the statement did not name, and
// throws when the server refused the description.
void ServerStatement::describeFrom(const pg_result *r)
{
    if (!succeeded(r))
        throwServerError(r, m_conn.handle(), m_conn.place());
    if (m_returnsRowId)
        return; // the row id an insert returns is no result column
    // A table's row id is the layer's: "SELECT *" does not show it, a statement that names it does.
    static const QRegularExpression rowid(QStringLiteral("\\browid\\b"), QRegularExpression::CaseInsensitiveOption);
    const bool named = m_translated.sql.contains(rowid) && !m_translated.sql.contains(QLatin1String("*"));
    for (int c = 0; c < PQnfields(r); ++c) {
        const QString columnName = QString::fromUtf8(PQfname(r, c));
        const unsigned table = PQftable(r, c);
        // A computed column has no table, so one that merely bears this name is kept.
        if (columnName == QLatin1String("rowid") && table != 0 && !named)
            continue;
        // The first field is the column's place in the server's result, which differs from its
        // place here once a row id was left out. If the server sends a, rowid, b, then column 1 of
        // the statement is b with source 2, and column() reads field 2.
        Column column{c, columnName, m_conn.baseType(PQftype(r, c)), QString()};
        if (table != 0)
            column.declared = m_conn.declaredType(table, PQftablecol(r, c));
        m_columns.push_back(column);
    }
}

// Parameters are counted from 1. The value only takes effect at the next run; a result already
// fetched stays as it is.
void ServerStatement::bind(int index, const QVariant &value)
{
    if (index < 1 || index > int(m_values.size()))
        throw EDBEngineError(DbErrorCode::EngineFailure, QStringLiteral("Parametr %1 mimo rozsah").arg(index));
    m_values[size_t(index - 1)] = BoundValue(value);
}

// Sets each parameter of that name, compared without case; the stored names include the colon. A
// name the statement does not have changes nothing.
void ServerStatement::bind(const QString &name, const QVariant &value)
{
    const QString marked = QLatin1Char(':') + name;
    for (int i = 0; i < m_translated.parameterNames.size(); ++i)
        if (m_translated.parameterNames[i].compare(marked, Qt::CaseInsensitive) == 0)
            m_values[size_t(i)] = BoundValue(value);
}

// Whether a parameter that occurs in the server's text takes its type from its value. Such a
// statement cannot be prepared before values are bound.
bool ServerStatement::hasFreeParameters() const
{
    for (qsizetype i = 0; i < m_translated.free.size(); ++i)
        if (m_translated.free[i] && m_translated.referenced.value(i))
            return true;
    return false;
}

// The parameters' types as the values give them: loosely (the statement decides where it can), or each
// value's own type where the statement cannot decide: a free parameter always, any other when strict.
std::vector<unsigned> ServerStatement::boundTypes(bool strict) const
{
    std::vector<unsigned> types;
    types.reserve(m_values.size() + size_t(m_translated.nullTestOf.size()));
    // A free parameter bound to 5 gets Int8Oid, one bound to a text or to null gets TextOid, and
    // 2.5 has Float8Oid from typeOf already. The same integer in a parameter that is not free
    // stays undetermined, unless strict is asked for.
    for (size_t i = 0; i < m_values.size(); ++i) {
        const QVariant &v = m_values[i];
        unsigned type = typeOf(v);
        const bool null = !v.isValid() || v.isNull();
        if (null && m_translated.operand.value(qsizetype(i)))
            type = Float8Oid; // a number that is not there
        else if ((strict || m_translated.free.value(qsizetype(i))) && type == UnknownOid)
            type = null || v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QDate ? TextOid : Int8Oid;
        types.push_back(type);
    }
    types.insert(types.end(), size_t(m_translated.nullTestOf.size()), TextOid);
    return types;
}

// The values bound, and after them the copies that test some of them for null.
std::vector<QVariant> ServerStatement::serverValues() const
{
    if (m_translated.nullTestOf.isEmpty())
        return m_values;
    std::vector<QVariant> values = m_values;
    // The numbers in nullTestOf count from 1. With the single entry 2, the values 7 and null are
    // sent as 7, null, null, and the values 7 and 5 as 7, 5, 1: the copy only tells whether the
    // value is there.
    for (int source : m_translated.nullTestOf) {
        const QVariant &v = m_values[size_t(source - 1)];
        values.push_back(!v.isValid() || v.isNull() ? QVariant() : QVariant(qlonglong(1)));
    }
    return values;
}

// Finds the statement that fits the values bound now. It begins with the loose types, gives a
// parameter its value's own type when the server cannot decide it, and falls back to strict types
// for the lot when an operator or function stays ambiguous or unknown.
QString ServerStatement::preparedForValues(bool describeToo)
{
    QString name;
    std::vector<unsigned> types = boundTypes(false);
    // The values of the last run had these types and took their statement at once: so do these.
    if (!describeToo && !m_looseName.isEmpty() && types == m_looseTypes)
        return m_looseName;
    // A parameter the statement gives no type ("? IS NULL" alone) takes its value's: one by one, as the
    // server names them.
    static const QRegularExpression parameter(QStringLiteral("\\$(\\d+)"));
    const std::vector<unsigned> strict = boundTypes(true);
    // Each further turn settles one more parameter, so there can be no more turns than parameters,
    // plus the first.
    for (size_t attempt = 0; attempt <= types.size(); ++attempt) {
        const QString state = tryPrepare(types, name, describeToo);
        if (state.isEmpty()) {
            // Only types that were accepted unchanged are remembered, because the shortcut above
            // compares the loose types of the next values with them.
            if (attempt == 0) {
                m_looseTypes = types;
                m_looseName = name;
            }
            return name;
        }
        // The message names the parameter, as $2 for example, which gives 2. Without such a mark
        // the conversion gives 0 and the test below fails.
        const int index = parameter.match(m_lastMessage).captured(1).toInt();
        if (state == QLatin1String("42P18") && index >= 1 && size_t(index) <= types.size() &&
            types[size_t(index - 1)] != strict[size_t(index - 1)]) {
            types[size_t(index - 1)] = strict[size_t(index - 1)];
            continue;
        }
        if (state == QLatin1String("42725") || state == QLatin1String("42P18") || state == QLatin1String("42883"))
            return prepared(strict, describeToo);
        break;
    }
    return prepared(types, describeToo); // reports the failure
}

// Prepares and describes a statement that the constructor had to put off, using the values bound
// so far. A name in m_firstName means it has been done. The const accessors need this, hence the
// cast.
void ServerStatement::ensureDescribed() const
{
    if (!m_firstName.isEmpty())
        return;
    auto *self = const_cast<ServerStatement *>(this);
    self->m_columns.clear();
    self->m_firstName = self->preparedForValues(true);
}

// Sends the statement with its current values and keeps the result for step() and column(). In a
// batch a repeated write is only queued, and its counts are read later by readUnwaited(). If a
// shared statement turns out to be out of date, it is prepared again and the run repeated.
void ServerStatement::run()
{
    if (TReadSnapshot *snapshot = m_conn.readSnapshot)
        m_readOnly ? snapshot->beforeRead() : snapshot->beforeChange();
    ensureDescribed();
    const QString name = preparedForValues();
    const QByteArray nameText = name.toUtf8();
    const std::vector<QVariant> bound = serverValues();
    m_unwaited.reset();
    // A write of a batch whose answer nobody waits for yet goes with the next round trip, once it has run
    // in this transaction (what it names is then known to stay as it is until the end of the transaction).
    if (!m_readOnly && !m_returnsRows && !m_changesNames && m_conn.batching() &&
        m_ranInTransaction == m_conn.transactionSerial()) {
        // The old result goes, so that step() finds no rows of an earlier run.
        if (m_result)
            PQclear(m_result);
        m_result = nullptr;
        m_unwaited = m_conn.sendUnwaited(nameText, bound, m_translated.sql, m_returnsRowId);
        return;
    }
    const Values values(bound);
    if (m_result)
        PQclear(m_result);
    m_result = m_conn.guarded(
        [&] {
            return PQsendQueryPrepared(m_conn.handle(), nameText.constData(), int(bound.size()),
                                       values.pointers.data(), values.lengths.data(), values.formats.data(), 0);
        },
        m_readOnly);
    if (!succeeded(m_result)) {
        // Ownership passes to the local before anything else can throw or run again; the member is
        // nulled so that the same result is not freed twice.
        Result failed(m_result);
        m_result = nullptr;
        if (staleShared(stateOf(failed.get()))) {
            // Prepared by another statement before a change of what it names (by another program):
            // prepared afresh and run again, as a statement made now would be. A read inside a
            // transaction cannot: its failure ended the unit of work.
            m_conn.forgetNames();
            // A read snapshot that the failure spoilt is no unit of work: it ends, and the read runs again.
            if (m_conn.readSnapshot)
                m_conn.readSnapshot->beforeLookup();
            const bool again = !m_conn.inTransaction() || (!m_readOnly && m_conn.guardsStatements());
            if (again) {
                m_translated = m_conn.translate(m_sql);
                if (m_returnsRowId)
                    m_translated.sql += QStringLiteral(" RETURNING rowid");
                // What was derived from the old translation is dropped before run() calls itself:
                // the variants, the remembered name and the columns. The bound values stay, so the
                // second run sends the same ones.
                m_variants.clear();
                m_looseName.clear();
                m_shared = false;
                m_firstName.clear();
                m_columns.clear();
                run();
                return;
            }
        }
        throwServerError(failed.get(), m_conn.handle(), m_conn.place());
    }
    // Allows the next run in this same transaction to go unwaited when a batch is open. A run
    // outside a transaction leaves the old serial in place.
    if (m_conn.inTransaction())
        m_ranInTransaction = m_conn.transactionSerial();
    m_changes = QByteArray(PQcmdTuples(m_result)).toInt();
    if (m_returnsRowId && PQntuples(m_result) > 0)
        m_insertedRowId = QByteArray(PQgetvalue(m_result, PQntuples(m_result) - 1, 0)).toLongLong();
    if (m_changesNames)
        m_conn.namesChanged();
}

// Fetches the counts of a write that was sent without waiting. The wait settles the other pending
// writes too, so the exception it may throw can belong to an earlier statement.
void ServerStatement::readUnwaited() const
{
    if (!m_unwaited)
        return;
    m_conn.waitForUnwaited();
    m_changes = m_unwaited->changes;
    m_insertedRowId = m_unwaited->rowId;
    m_unwaited.reset();
}

// The errors by which an outdated prepared statement shows: a table or column that is gone, a
// result whose shape has changed, and a name the server no longer has. For a statement this object
// prepared itself they count as ordinary failures.
bool ServerStatement::staleShared(const QString &state) const
{
    return m_shared && (state == QLatin1String("42P01") || state == QLatin1String("42703") ||
                        state == QLatin1String("0A000") || state == QLatin1String("26000"));
}

// The first call runs the statement; each call then moves one row on, starting from -1 so that the
// first row is 0. False means there is no row there, which is the answer for writes without rows,
// including one that was only queued.
bool ServerStatement::step()
{
    if (!m_ran) {
        run();
        m_ran = true;
        m_row = -1;
    }
    if (m_returnsRowId)
        return false;
    ++m_row;
    return m_result && m_row < PQntuples(m_result);
}

// Makes the object ready for another run: the result and the bound values are dropped, so
// parameters not bound again are null. The prepared statement and its columns stay, which is what
// makes repeated runs cheap.
void ServerStatement::reset()
{
    if (m_result)
        PQclear(m_result);
    m_result = nullptr;
    m_ran = false;
    m_row = -1;
    std::fill(m_values.begin(), m_values.end(), QVariant());
}

int ServerStatement::columnCount() const
{
    ensureDescribed();
    return int(m_columns.size());
}

QString ServerStatement::columnName(int index) const
{
    ensureDescribed();
    return m_columns.at(size_t(index)).name;
}

QString ServerStatement::columnDeclType(int index) const
{
    ensureDescribed();
    return m_columns.at(size_t(index)).declared;
}

// Reads from the row step() last moved to, so it may only be called after step() returned true.
// The index counts the visible columns, and source leads to the server's own.
QVariant ServerStatement::column(int index) const
{
    const Column &c = m_columns.at(size_t(index));
    return decode(m_result, m_row, c.source, c.type);
}

// A double is cut towards zero, so 2.9 gives 2 and -2.9 gives -2. A null gives 0, so a caller that
// has to tell it from a stored zero needs column() instead.
qint64 ServerStatement::columnInt64(int index) const
{
    const QVariant v = column(index);
    return v.typeId() == QMetaType::Double ? qint64(v.toDouble()) : v.toLongLong();
}
