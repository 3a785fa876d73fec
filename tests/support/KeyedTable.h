#pragma once

#include "platform/db/TTable.h"

#include <QList>
#include <QString>

#include <utility>

// Names the table and gives it the fields (name, type code), the first one its primary key;
// the caller adds any other index and creates the table.
void DefineKeyedTable(TTable &table, const QString &name, const QList<std::pair<QString, QString>> &fields);
