#pragma once

#include <QList>
#include <QStringList>

class TDatabase;

// Indexes of the program's own searches beyond those of a table's definition: a table read by a condition
// that none of its indexes leads by (the VAT records of a period read every agenda by the VAT date). They
// are no order of the table: their names stand outside its indexes' ("search$<table>$<fields>"), so the
// table's list of indexes and a comparison with its definition leave them out, and a rebuild of its
// indexes keeps them.

// The field lists of a table's search indexes, by its name with or without ".DB".
QList<QStringList> SearchIndexesOf(const QString &tableName);

// The statements that make a new table's search indexes, after the table's own (TTable::CreateTableStatements).
QStringList SearchIndexStatements(TDatabase &database, const QString &databaseName, const QString &tableName);

// Adds to a stored table the search indexes it lacks (a company made by an earlier version); answers
// whether it added any.
bool CompleteSearchIndexes(TDatabase &database, const QString &databaseName, const QString &tableName);
