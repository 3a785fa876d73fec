#pragma once

#include <QString>
#include <QStringList>

class TDatabase;

// Whether a data folder holds a data file (asking must not create one).
bool HasDataFile(const QString &folder);
// The tables of a data folder's file; none when the folder has no data file.
QStringList TablesOfFolder(const QString &folder);

// Copies a table with its indexes, checks and records from the data file of sourceFolder into the
// main file of target. An existing table of that name is replaced when overwrite, else kept. Answers
// false, changing nothing, when the source has no such table.
bool CopyTableFrom(TDatabase &target, const QString &sourceFolder, const QString &tableName, bool overwrite);
// The same for several tables of one folder, as one unit of work; answers how many were copied (or kept)
// before the first the source does not have.
int CopyTablesFrom(TDatabase &target, const QString &sourceFolder, const QStringList &tableNames, bool overwrite);
