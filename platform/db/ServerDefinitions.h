#pragma once

#include "platform/db/TDatabase.h"

#include <QHash>
#include <QString>

#include <optional>

// A table's columns and indexes as read from a server's catalogue.
struct TTableDefinition
{
    QList<TColumnInfo> columns;
    QList<TIndexInfo> indexes;
    QHash<int, QString> declaredTypes; // by the column's number, the row id's too
};

// Definitions read from servers, kept for the program's length under the identity of the catalogue rows
// they were read from (see TDatabase::ReadTable): a change of the table, on any connection, makes rows of a
// new identity, while a database copied from a template or restored brings its own rows and so its own
// identity. Opening the same table again then costs a look at that identity instead of the whole catalogue.
std::optional<TTableDefinition> KeptServerDefinition(const QString &identity);
void KeepServerDefinition(const QString &identity, const TTableDefinition &definition);
