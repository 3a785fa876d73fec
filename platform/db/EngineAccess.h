#pragma once

// The engine behind a database, for the units of the data layer only, and for tests and benchmarks
// that compare the layer with the raw engine. Nothing else includes this header.

#include "platform/db/SqliteStatement.h"

#include "platform/db/BusyWait.h"

#include <sqlite3.h>

class TDatabase;

// What a database holds of the engine: its connection.
struct TDatabaseEngine
{
    sqlite3 *db = nullptr;
    TBusyWait busy;

    static sqlite3 *of(const TDatabase &database);
};

inline sqlite3 *EngineHandle(const TDatabase &db)
{
    return TDatabaseEngine::of(db);
}
