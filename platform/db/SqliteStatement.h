#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement of the engine. Values go in only as bound parameters; a column reads back in
// its storage form (text, integer, real, blob or null).
class SqliteStatement
{
public:
    SqliteStatement(sqlite3 *db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    void bind(int index, const QVariant &value); // 1-based
    void bind(const QString &name, const QVariant &value);
    int parameterCount() const;
    QString parameterName(int index) const;

    bool step(); // true while a row is there
    void reset();
    void exec()
    {
        step();
        reset();
    }
    int changes() const;   // rows changed by the last statement run on the connection
    bool readOnly() const; // the statement writes nothing to the files

    int columnCount() const;
    QString columnName(int index) const;
    QString columnDeclType(int index) const;
    QVariant column(int index) const;
    qint64 columnInt64(int index) const;

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// Throws the engine's error of the last call on the connection (key violation keeps its code).
[[noreturn]] void throwSqliteError(sqlite3 *db, const QString &context = QString());
