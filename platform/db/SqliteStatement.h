#pragma once

#include "platform/db/DbStatement.h"

struct sqlite3;
struct sqlite3_stmt;
class TReadSnapshot;

// One prepared statement on a local SQLite file. With the connection's read snapshot, a run of a
// statement that only reads joins it and a run of any other ends it first.
class SqliteStatement : public DbStatement
{
public:
    SqliteStatement(sqlite3 *db, const QString &sql, TReadSnapshot *snapshot = nullptr);
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    void bind(int index, const QVariant &value) override;
    void bind(const QString &name, const QVariant &value) override;
    int parameterCount() const override;
    QString parameterName(int index) const override;

    bool step() override;
    void reset() override;
    int changes() const override;
    bool readOnly() const override;
    qint64 insertedRowId() const override;
    std::optional<std::vector<TWrittenTable>> writtenTables() const override;

    int columnCount() const override;
    QString columnName(int index) const override;
    QString columnDeclType(int index) const override;
    QVariant column(int index) const override;
    qint64 columnInt64(int index) const override;
    TStoredRow storedRow(int first, TStoredRowBlocks &blocks) const override; // the engine's bytes, converted when read

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    TReadSnapshot *m_snapshot;
    bool m_reads = false; // gives rows and changes nothing
    qint64 m_totalBefore = -1; // the connection's count of changes when the run began
    int m_changes = 0;
    std::optional<std::vector<TWrittenTable>> m_written; // as the engine authorised them when preparing
};

// Throws the engine's error of the last call on the connection (key violation keeps its code); the
// statement, when given, goes to the log, never into the message.
[[noreturn]] void throwSqliteError(sqlite3 *db, const QString &statement = QString());
