#pragma once

#include <QString>
#include <QStringList>

class TDatabase;

// Every row of a query as one text, its columns joined by "|", amounts with two decimals: a table's state
// compared as named rows.
QStringList QueryRows(TDatabase &db, const QString &sql);

// Every row of a query as the engine gives it back, each value with its kind and numbers in full: two ways
// of writing the same rows compared value for value.
QStringList StoredRows(TDatabase &db, const QString &sql);
