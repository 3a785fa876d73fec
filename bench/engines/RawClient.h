#pragma once

#include <QString>
#include <QVariantList>

#include <memory>

class TDatabase;

// An engine's own client without the data layer: the least work for the same statements, the yardstick
// of the layer on that engine. SQL is written once for both engines: identifiers in double quotes as the
// layer stores them, `?` for parameters, `{ci}` for the case-insensitive Czech collation.
class RawClient
{
public:
    virtual ~RawClient() = default;

    // Prepares a statement; its number for run.
    virtual int prepare(const QString &sql) = 0;
    // Runs a prepared statement with these values; the sum of one column over its rows (-1: the rows).
    virtual double run(int statement, const QVariantList &values, int sumColumn = -1) = 0;
    virtual void begin() = 0;
    virtual void commit() = 0;

    // Raw SQLite on the database's own connection, or raw libpq on a connection of its own to the
    // database's server schema.
    static std::unique_ptr<RawClient> For(const TDatabase &db);
};
