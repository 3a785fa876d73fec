#pragma once

#include "lib/util/SqlText.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class TDatabase;
class TTable;

// How SQL names a table: a table of the connection's own folder is "main"."TABLE", a table of another
// folder is "alias"."TABLE" with that folder's file attached under its alias. And the small queries
// the data modules run over one table, always with bound values.

// A database name is a folder when it is empty or holds ":", "/" or "\"; otherwise it is an alias.
bool IsDatabasePath(const QString &name);
// The table inside SQL: its own folder when TableName carries one, else its DatabaseName.
QString GetSqlTableName(TTable &table);
// The same table in another folder.
QString GetSqlTableNameIn(const QString &folder, TTable &table);
// The folder that holds the table's data.
QString GetTableFolder(TTable &table);

// Runs the statement; false when it failed (the failure is not shown).
bool TryExecSql(TDatabase &database, const TSqlText &sql);
int SqlRecordCount(TTable &table); // the table must be open
// 0 (a null date, 0) when the table has no records; a null maximum or sum reads the same way.
int SelectMaxInteger(const QString &fieldName, TTable &table);
QDate SelectMaxDate(const QString &fieldName, TTable &table);
double SelectSum(const QString &fieldName, TTable &table);
// Whether a row of the table has every column equal to its value (one bound query, blind to the
// ranges and filters of open data sets). The database form takes the table as SQL names it.
bool RowExists(TTable &table, const QStringList &columns, const QVariantList &values);
bool RowExists(TDatabase &database, const QString &sqlTable, const QStringList &columns, const QVariantList &values);
// Creates the table DatabaseName/TableName (replacing one of that name) with the columns and rows of
// the query; the number of rows copied.
int CreateTableFromQuery(TDatabase &database, const QString &databaseName, const QString &tableName,
                         const TSqlText &query);
