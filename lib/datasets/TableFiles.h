#pragma once

#include <QString>

#include <memory>

class TDatabase;
class TFTable;
class TTable;

// Tables as whole units inside their databases (a folder or an alias of the connection): a second
// component for the same table, and copying, renaming and deleting a table with its indexes.

// A closed table component for the same table in DatabaseName (the source's when empty).
std::unique_ptr<TTable> CreateTableClone(TTable &table, const QString &databaseName = QString());
// Copies the structure, indexes and records; an existing target is refused.
void CopyTable(TDatabase &database, const QString &sourceDatabase, const QString &sourceTable,
               const QString &targetDatabase, const QString &targetTable);
void RenameTable(TDatabase &database, const QString &databaseName, const QString &oldName, const QString &newName);
// False when there is no such table.
bool DeleteTable(TDatabase &database, const QString &databaseName, const QString &tableName);
// Drops the table's secondary indexes (the sort orders a run added among them) and reopens it in the
// order of its primary key; the key and the records stay. The table must be open.
void DeleteAuxTableFiles(TFTable &table);
