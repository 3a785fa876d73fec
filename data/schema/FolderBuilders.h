#pragma once

#include "data/schema/TableDefs.h"

#include <QString>

#include <functional>

class TDatabase;

// Progress of a folder builder: Step 0 with an empty name before anything is touched, then the
// table's place (1 to Total) and file name before each table. False stops the build.
using TableBuildProgress = std::function<bool(int step, int total, const QString &tableName)>;

// Creates the missing tables of a data folder in the folder's order and rebuilds the indexes and
// validity checks of those that exist, keeping their fields and records. While it runs the session's
// open datasets are closed. A stop leaves the tables built so far; an error throws after the datasets
// have been reopened, and the remaining tables are not built.
void BuildFolderTables(TDatabase &database, const TDataFolderDef &folder, const TableBuildProgress &progress = {});

void CreateGDataLTables(TDatabase &database, const TableBuildProgress &progress = {});
void CreateGDataSTables(TDatabase &database, const TableBuildProgress &progress = {});
void CreateLDataLTables(TDatabase &database, const TableBuildProgress &progress = {});
void CreateLDataSTables(TDatabase &database, const TableBuildProgress &progress = {});
void CreateCDataSTables(TDatabase &database, const TableBuildProgress &progress = {});
void CreateKDataSTables(TDatabase &database, const TableBuildProgress &progress = {});
void CreateJDataSTables(TDatabase &database, const TableBuildProgress &progress = {});
void CreateSDataSTables(TDatabase &database, const TableBuildProgress &progress = {});
void CreateMDataSTables(TDatabase &database, const TableBuildProgress &progress = {});
