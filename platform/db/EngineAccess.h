#pragma once

// The engine behind a database, for the units of the data layer only, and for tests and benchmarks
// that compare the layer with the raw engine. Nothing else includes this header.

#include "platform/db/SqliteStatement.h"

#include <QElapsedTimer>
#include <QString>

#include <sqlite3.h>

class TDatabase;

// What a database holds of the engine: its connection.
struct TDatabaseEngine
{
    sqlite3 *db = nullptr;
    // The wait for another program's lock: since when, and how long at most.
    QElapsedTimer busySince;
    int busyLimitMs = 0;
    QString folder; // named in the "in use" message

    static sqlite3 *of(const TDatabase &database);
};

inline sqlite3 *EngineHandle(const TDatabase &db)
{
    return TDatabaseEngine::of(db);
}
