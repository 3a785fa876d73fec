#pragma once

#include <QString>

class TDatabase;

// Which of the writes a RefusedWrite refuses; by default every one.
struct RefusedWriteOnly
{
    QString column; // of a row whose column holds the text below: the new row's, the old one's for a delete
    QString equals;
    bool oldRow = false; // an update's row as it was, not as it is to be
    QString updateOf;    // an update that writes this column
};

// The engine refuses one kind of write to a table while the object lives: a trigger of the engine the
// database is on (local files or the server) that fails the statement with the engine's own error. How a
// test makes a save fail half way, at the table it chooses, on both engines alike.
class RefusedWrite
{
public:
    enum class Kind
    {
        Insert,
        Update,
        Delete
    };

    using Only = RefusedWriteOnly;

    // Every such write of the table (as the database's SQL names it) is refused, or only those named.
    RefusedWrite(TDatabase &db, const QString &table, Kind kind, const Only &only = {});
    // Those of a row whose column holds the text given.
    RefusedWrite(TDatabase &db, const QString &table, Kind kind, const QString &column, const QString &equals)
        : RefusedWrite(db, table, kind, Only{column, equals, false, {}})
    {}
    ~RefusedWrite();
    RefusedWrite(const RefusedWrite &) = delete;
    RefusedWrite &operator=(const RefusedWrite &) = delete;

private:
    TDatabase &m_db;
    QString m_name;
    QString m_drop; // the statements that take the refusal away again, on the server
};
