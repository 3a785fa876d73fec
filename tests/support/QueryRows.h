#pragma once

#include <QString>
#include <QStringList>

class TDatabase;

// Every row of a query as one text, its columns joined by "|", amounts with two decimals: a table's state
// compared as named rows.
QStringList QueryRows(TDatabase &db, const QString &sql);
