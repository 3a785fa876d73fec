#pragma once

#include <QString>

class TDatabase;

// Creates a table of the program's definitions in a database when it is not there yet. Stands in for
// the folder builders for the few tables the data modules need before those builders run.
void CreateDefinedTable(TDatabase &database, const QString &tableName);
