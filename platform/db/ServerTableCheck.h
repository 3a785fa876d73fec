#pragma once

#include <QString>
#include <QStringList>

class ServerConnection;

// What the server finds wrong with a table of one of its schemas and with the table's indexes; empty when
// it is sound. Where the server's own checker is installed in the database it checks the table's pages
// and every b-tree index; else every row is read in full, which is where a damaged page shows.
QStringList CheckServerTable(ServerConnection &server, const QString &schema, const QString &table);
