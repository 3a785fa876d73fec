#pragma once

#include "platform/db/DbStatement.h"
#include "platform/db/ServerSql.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

struct pg_conn;
struct pg_result;
class TReadSnapshot;

class ServerConnection;

// A text array's literal for a parameter of type text[].
QString ServerArrayLiteral(const QStringList &values);

// A column of a statement's result as the layer reads it.
struct ServerColumn
{
    int source; // its place in the server's result
    QString name;
    unsigned type;
    QString declared;
};

// A statement prepared on the server under a name, shared by the statements of the same text and
// parameter types; dropped on the server when the last of them lets it go.
class ServerPrepared
{
public:
    ServerPrepared(ServerConnection &owner, const QString &name)
        : m_owner(owner)
        , m_name(name)
    {}
    ~ServerPrepared();
    ServerPrepared(const ServerPrepared &) = delete;
    ServerPrepared &operator=(const ServerPrepared &) = delete;
    const QString &name() const { return m_name; }

private:
    ServerConnection &m_owner;
    QString m_name;
};

// One connection to a PostgreSQL server. It takes the program's SQL (see TranslateForServer), keeps
// what it knows of the server's names, and runs every statement inside an open transaction under a
// savepoint, so that a failed statement leaves the rest of the unit of work as SQLite does.
class ServerConnection
{
public:
    explicit ServerConnection(const QString &connectionInfo);
    ~ServerConnection();
    ServerConnection(const ServerConnection &) = delete;
    ServerConnection &operator=(const ServerConnection &) = delete;

    // The schema a name of the program's SQL stands for; empty when it is no schema.
    std::function<QString(const QString &lowerName)> schemaOf;
    // The database's read snapshot: a statement that only reads joins it, any other ends it first.
    TReadSnapshot *readSnapshot = nullptr;
    // While set, a statement waiting for the server calls it about every tenth of a second; an answer of
    // true cancels the statement on the server, which then fails.
    std::function<bool()> watch;
    // While set (rows or bytes above 0), a read run on its own receives its rows one by one and stops
    // receiving beyond either bound: the read then fails with CutOff set, before its rows take the memory.
    // Bytes count the values as the server sends them.
    struct ResultBound
    {
        qint64 rows = 0;
        qint64 bytes = 0;
        bool cutOff = false;
    } resultBound;
    // The schemas whose names the translation needs to know.
    void setSchemas(const QStringList &searchPath);
    // Made ready for a database in one round trip: its own schema made where missing and searched alone,
    // and a statement waiting at most lockTimeout milliseconds for a lock.
    void openSchema(const QString &schema, int lockTimeout);
    // Made ready to serve another database once this one's holders let go: a transaction still open is
    // undone, as the server undoes one whose connection closes, and what the holders set or learnt is
    // forgotten. False when the connection cannot serve again (broken, or in the middle of a batch).
    bool readyForAnother();
    bool connected() const;
    const QStringList &schemas() const { return m_schemas; }

    ServerSql translate(const QString &sql);
    // Runs server SQL with $n parameters, every row in full; throws on failure.
    std::vector<QVariantList> query(const QString &sql, const QVariantList &params = {});
    void exec(const QString &sql, const QVariantList &params = {}) { query(sql, params); }
    // A read of server SQL run often on this connection (the catalogue's look at a table at each open):
    // prepared once and kept, so the server plans it once instead of at every run.
    std::vector<QVariantList> queryKept(const QString &sql, const QVariantList &params = {});
    // Several statements of server SQL in one round trip, each one's rows. With a lock key they are a
    // transaction of their own under that advisory lock, begun and committed in the same round trip. A
    // failure throws; inside a transaction it ends the transaction, as a failed read does.
    std::vector<std::vector<QVariantList>> queries(const std::vector<std::pair<QString, QVariantList>> &statements,
                                                   qint64 lockKey = 0);
    // The same for statements of fixed texts run often on this connection (a table's definition, its lock):
    // each prepared once, in the round trip of its first run, and kept, so that the server plans it once
    // instead of at every run.
    std::vector<std::vector<QVariantList>>
    queriesKept(const std::vector<std::pair<QString, QVariantList>> &statements, qint64 lockKey = 0);
    // Statements of the program's SQL without parameters, sent together in one round trip: all of them
    // or, when one fails, none. Inside a transaction they are part of it; outside one, given the writer's
    // lock, they are a transaction of their own, begun under that lock and committed in the same round trip.
    void execScript(const QStringList &sql, qint64 writerKey = 0);
    // The same for statements in the server's own SQL.
    void execServerScript(const QStringList &serverSql, qint64 writerKey = 0);
    // Changed names: a name a translation does not know is looked up again, once until the next change.
    void namesChanged()
    {
        m_namesStale = true;
        m_absentNames.clear();
        forgetPrepared();
    }
    void forgetNames()
    {
        m_namesRead = false;
        forgetPrepared();
    }
    void ensureDomains(const QStringList &declared);

    bool inTransaction() const;
    void begin(qint64 writerKey);
    // False when the server rolled the transaction back instead.
    bool commit();
    void rollback();
    void setLockTimeout(int milliseconds);

    // Declared type of a table's column by the table's id and the column's number; empty when none.
    QString declaredType(unsigned tableOid, int column);
    // A table's declared types by column number as its definition was just read, in place of what was
    // known of the table before: each opening of a table brings them up to date.
    void knowDeclaredTypes(unsigned tableOid, const QHash<int, QString> &types);
    unsigned baseType(unsigned type) const;
    // A prepared statement no longer needed.
    void release(const QString &statement);

    // Statements prepared before, by their server text and parameter types (key), with their result's
    // columns: a statement of the same text is neither prepared nor described again. Forgotten when names
    // change, the search path changes, or a transaction is undone (what it made is gone).
    std::shared_ptr<ServerPrepared> findPrepared(const QString &key, const std::vector<ServerColumn> **columns) const;
    void keepPrepared(const QString &key, const std::shared_ptr<ServerPrepared> &prepared);
    void keepColumns(const QString &key, const std::vector<ServerColumn> &columns);
    void forgetPrepared();

    // A batch of writes (TBatchedWrites): begun inside a transaction only (false outside one); a batch
    // begun inside another joins it. A whole batch's failure undoes its writes; any other's ends the
    // transaction, which its unit then undoes.
    bool beginBatch(bool whole);
    // Ends the batch: its writes kept (a failure among them throws) or undone.
    void endBatch(bool keep);
    bool batching() const { return m_batchDepth > 0 && m_batch != Batch::None; }
    // The outcome of a write sent without waiting for its answer, there once the answers are read.
    struct Unwaited
    {
        int changes = 0;
        qint64 rowId = 0;
    };
    // Sends a run of a prepared statement inside a batch without waiting for its answer.
    std::shared_ptr<const Unwaited> sendUnwaited(const QByteArray &statement, const std::vector<QVariant> &values,
                                                 const QString &sql, bool returnsRowId);
    // Reads the answers of the writes sent without waiting; the first failure among them undoes the
    // batch's writes and throws.
    void waitForUnwaited();
    // Moves on whenever a transaction begins or ends: a statement that ran in this one is known to the server.
    quint64 transactionSerial() const { return m_transactionSerial; }

    pg_conn *handle() const { return m_conn; }
    // The folders whose tables the connection holds, as errors name them.
    const QString &place() const { return m_place; }
    void setPlace(const QString &place) { m_place = place; }
    QString nextStatementName() { return QStringLiteral("t%1").arg(++m_statements); }

    // Commands sent by the given functions (libpq's PQsend… calls) and their results in order, in one
    // round trip. Inside a transaction they run under a savepoint: a failure undoes only them. A read
    // runs bare: when it fails the unit of work ends unsaved, which its commit reports.
    std::vector<pg_result *> run(const std::vector<std::function<int()>> &commands, bool reads = false);
    pg_result *guarded(const std::function<int()> &command, bool reads = false);
    // One text of plain SQL by the simple protocol, its last result (the caller frees it).
    pg_result *execPlain(const char *sql);
    // Waits for the answer of the command sent, asking the watch meanwhile.
    void waitWatched();
    // The rows of a read run in single-row mode, as far as resultBound lets them come.
    pg_result *boundedResult(bool inTransaction);
    // The round trips to the server so far, and the prepares it refused (tests and benchmarks count them).
    quint64 roundTrips() const { return m_roundTrips; }
    quint64 refusedPrepares() const { return m_refusedPrepares; }
    void countRefusedPrepare() { ++m_refusedPrepares; }
    // Whether statements inside a transaction run under a savepoint (the default).
    void setGuarded(bool guarded) { m_guarded = guarded; }
    bool guardsStatements() const { return m_guarded; }

private:
    std::vector<QVariantList> rowsOf(const pg_result *r) const;
    std::vector<std::vector<QVariantList>>
    runQueries(const std::vector<std::pair<QString, QVariantList>> &statements, qint64 lockKey, bool kept);
    void readNames();
    // Reads the tables of these names with their columns, and the columns of these names.
    void readNamesOf(const QStringList &lowerNames);
    void readDomains();
    void keepDomains(const std::vector<QVariantList> &rows);

    pg_conn *m_conn = nullptr;
    QString m_place;
    bool m_guarded = true;
    QStringList m_schemas;
    ServerNames m_names;
    bool m_namesRead = false;
    bool m_namesStale = false;               // looked up when a statement names something unknown
    QSet<QString> m_absentNames;             // unknown names looked up in vain since the last change
    QHash<unsigned, unsigned> m_domains;     // domain type → base type
    QSet<QString> m_domainNames;             // the declared types known to be domains on the server
    QHash<unsigned, QHash<int, QString>> m_declaredTypes; // table oid → column → declared type
    quint64 m_statements = 0;
    quint64 m_transactionSerial = 0;
    int m_batchDepth = 0;
    enum class Batch
    {
        None,       // no batch, or one begun outside a transaction
        Whole,      // under a savepoint of its own
        EndsTheUnit // a failure ends the transaction
    };
    Batch m_batch = Batch::None;
    struct Pending
    {
        std::shared_ptr<Unwaited> outcome; // none for the batch's own savepoint commands
        QString sql;
        bool returnsRowId = false;
    };
    std::vector<Pending> m_pending;
    void sendPlainUnwaited(const char *sql);
    struct UnwaitedFailure
    {
        std::shared_ptr<pg_result> result; // none when every write succeeded
        QString sql;
    };
    // Reads the answers of these writes, which the server gives before those of what was sent after them.
    UnwaitedFailure readAnswers(const std::vector<Pending> &pending);
    [[noreturn]] void undoBatchAndThrow(const UnwaitedFailure &failed);
    quint64 m_roundTrips = 0;
    quint64 m_refusedPrepares = 0;
    QStringList m_released;
    bool m_closing = false;
    struct Kept
    {
        std::shared_ptr<ServerPrepared> prepared;
        std::vector<ServerColumn> columns;
        bool described = false;
    };
    QHash<QString, Kept> m_prepared;
};

// A prepared statement on the server.
class ServerStatement : public DbStatement
{
public:
    ServerStatement(std::shared_ptr<ServerConnection> connection, const QString &sql);
    ~ServerStatement() override;

    void bind(int index, const QVariant &value) override;
    void bind(const QString &name, const QVariant &value) override;
    int parameterCount() const override { return int(m_translated.parameterNames.size()); }
    QString parameterName(int index) const override { return m_translated.parameterNames.value(index - 1); }

    bool step() override;
    void reset() override;
    int changes() const override
    {
        readUnwaited();
        return m_changes;
    }
    bool readOnly() const override { return m_readOnly; }
    qint64 insertedRowId() const override
    {
        readUnwaited();
        return m_insertedRowId;
    }

    int columnCount() const override;
    QString columnName(int index) const override;
    QString columnDeclType(int index) const override;
    QVariant column(int index) const override;
    qint64 columnInt64(int index) const override;

private:
    using Column = ServerColumn;
    // Prepared with these types (and its columns learnt, describeToo); throws when it fails.
    QString prepared(const std::vector<unsigned> &types, bool describeToo = false);
    // Prepares with these types into name; the server's error state when it fails.
    QString tryPrepare(const std::vector<unsigned> &types, QString &name, bool describeToo = false);
    void describe(const QString &name);
    void describeFrom(const pg_result *description);
    bool hasFreeParameters() const;
    std::vector<unsigned> boundTypes(bool strict) const;
    std::vector<QVariant> serverValues() const;
    QString preparedForValues(bool describeToo = false);
    // A statement prepared at its first run learns its columns from the values bound by then.
    void ensureDescribed() const;
    void run();
    // A failure of a run at a statement prepared before by another: what it names changed meanwhile.
    bool staleShared(const QString &state) const;

    std::shared_ptr<ServerConnection> m_keep; // the connection outlives its statements
    ServerConnection &m_conn;
    ServerSql m_translated;
    QString m_sql;
    QHash<QString, std::shared_ptr<ServerPrepared>> m_variants; // parameter types → prepared statement
    bool m_shared = false;                                      // one of them was prepared by another
    std::vector<unsigned> m_looseTypes; // the types of the last run's values, and their statement
    QString m_looseName;
    bool m_changesNames = false; // a table made, altered or dropped
    QString m_firstName;         // the statement with untyped parameters, or the first one run
    QString m_lastState;
    QString m_lastMessage;
    std::vector<Column> m_columns;
    std::vector<QVariant> m_values;
    pg_result *m_result = nullptr;
    int m_row = -1;
    bool m_ran = false;
    mutable int m_changes = 0;
    bool m_readOnly = true;
    bool m_returnsRowId = false;
    bool m_returnsRows = false;     // a write with its own RETURNING
    quint64 m_ranInTransaction = ~quint64(0); // the transaction in which it last ran (ServerConnection::transactionSerial)
    mutable std::shared_ptr<const ServerConnection::Unwaited> m_unwaited; // the last run, sent in a batch
    void readUnwaited() const;
    mutable qint64 m_insertedRowId = 0;
};
