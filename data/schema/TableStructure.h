#pragma once

#include "data/schema/TableDef.h"
#include "platform/db/TFieldDefs.h"

#include <vector>

class TDatabase;

// The data layer's form of a definition: columns by field code with the collation of the table's
// language driver and the validity check; the primary key first, then the secondary indexes.
TFieldDefs FieldDefsFor(const TTableDef &table);
TIndexDefs IndexDefsFor(const TTableDef &table);

// Creates the table of the definition in the database's folder, or, when it exists, keeps its fields
// and records, adds the columns of the definition it lacks and, where they differ from the definition,
// builds its indexes and validity check anew. Answers whether an existing table was rebuilt (its file
// then wants packing). A failure throws EDatabaseError naming the table; the table stays as it was.
bool BuildTable(TDatabase &database, const TTableDef &table);
// The same where the caller knows whether the table exists.
bool BuildTable(TDatabase &database, const TTableDef &table, bool exists);
// Creates the tables of the definitions, none of which the folder has yet, in one piece (on a server in
// one round trip). When that fails they are built one by one, so that the error names the table, and
// those before it are made.
void CreateTables(TDatabase &database, const std::vector<const TTableDef *> &tables);
