#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "platform/db/TDatabase.h"

#include <memory>

// The connection a data-access object works through: one handed over by the data connection, or else
// the data-access objects' connection on the object's current folder, opened when first needed and again
// when the folder changes. The data-access objects of one folder share it (each connection on a server is
// one more server process): their units are scoped calls on this thread, so two of them on it run one
// after the other or one inside the other, never interleaved; one inside another stores as a savepoint
// of it, where on connections of their own it would wait for the other's write to end and fail.
class TDbConnection
{
public:
    TDbConnection();
    ~TDbConnection();
    TDbConnection(const TDbConnection &) = delete;
    TDbConnection &operator=(const TDbConnection &) = delete;

    TDatabase &For(const QString &folder);
    void Use(TDatabase *database) { m_shared = database; } // not owned; nullptr: own connections again
    void Close();

private:
    TDatabase *m_shared = nullptr;
    std::shared_ptr<TDatabase> m_own;
};

// The one connection of the data under a root (a company's folder, the program's data folder): every
// data module whose shared folder lies under Root works through it, so that one unit of work spans the
// folders of all of them and every cursor sees the unit's writes. Made on the first request with Folder
// as its main folder; a later request for another folder reaches that folder through the same
// connection. It lives while a module holds it.
std::shared_ptr<TDatabase> SharedConnection(const QString &root, const QString &folder, TDatabase::OpenMode mode);

// A table name as an SQL identifier (values go in as bound parameters, never as text).
QString SqlTableName(const QString &tableName);
// A table of a folder as the connection reaches it ("schema"."TABLE").
QString SqlTableIn(TDatabase &db, const QString &folder, const QString &tableName);
// A time as the data layer stores a timestamp column; blank for an invalid time.
QVariant SqlTimestamp(const QDateTime &time);
// A stored timestamp read back; invalid for a blank one.
QDateTime FromSqlTimestamp(const QVariant &value);
