#pragma once

#include "data/schema/TableDefs.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <gtest/gtest.h>

class TDatabase;

// The folder of a data folder's tables under a root, e.g. "root/GDATA/L".
QString folderPath(const QString &root, const TDataFolderDef &folder);

// Compares the stored table with its definition through the engine's own catalogue: the columns in
// order with their storage class, the primary key and the secondary indexes with their keys, order,
// uniqueness and collations. Reports every difference as a test failure.
void expectTableMatches(TDatabase &database, const TTableDef &table);

// Names of the stored tables of the database, upper case.
QStringList storedTables(TDatabase &database);

// Every row of a stored table in row-id order, each as its column values.
QList<QVariantList> tableRows(TDatabase &database, const QString &table);

// Appends a record to a stored table with a value for every column of the definition, distinct per n.
void insertSampleRow(TDatabase &database, const TTableDef &table, int n);
