#pragma once

// The engine behind a database, for the units of the data layer only, and for tests and benchmarks
// that compare the layer with the raw engine. Nothing else includes this header.

#include "platform/db/SqliteStatement.h"

#include <sqlite3.h>

class TDatabase;

sqlite3 *EngineHandle(const TDatabase &db);
