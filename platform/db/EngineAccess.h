#pragma once

// The engine behind a database, for the units of the data layer only, and for tests and benchmarks
// that compare the layer with the raw engine. Nothing else includes this header.

#include "platform/db/SqliteStatement.h"

#include "platform/db/BusyWait.h"
#include "platform/db/ReadSnapshot.h"

#include <map>
#include <memory>

#include <sqlite3.h>

class TDatabase;

class ServerConnection;

// What a database holds of the engine: its connection, to a local file or to a server.
struct TDatabaseEngine
{
    sqlite3 *db = nullptr; // null on a server
    TBusyWait busy;
    std::shared_ptr<ServerConnection> server;
    QString serverSchema; // the server's schema of the database's own folder
    QString serverInfo;   // the server's connection string; empty on local files
    qint64 writerKey = 0; // the advisory lock that lets one unit of work write at a time
    std::unique_ptr<TReadSnapshot> snapshot; // none for a database in memory
    // Other programs (the other stations) commit to the same data without this program's knowing: a
    // cursor that went on with the rows, places and count it read before would put its current record on
    // another row once their rows came between. What was last seen of their commits:
    sqlite3_stmt *dataVersion = nullptr; // moves on with every commit of another connection (local file)
    QByteArray otherPrograms;            // the engine's mark of the commits seen
    quint64 otherProgramsAt = 0;         // the read snapshot they were seen in, while it stays open
    // Statements of the texts run through the database itself (SelectValue, ExecSQL, TSqlStatement),
    // kept once prepared: the rules run the same few look-ups over and over. Local files only; the server
    // shares the statements of one text anyway.
    std::map<QString, std::unique_ptr<DbStatement>> kept;
    quint64 keptVersion = 0; // of the database's tables when they were kept (KeptStatement.h)
    // The memory of its cursors' pages once they are done with it (StoredRow.h).
    std::shared_ptr<TStoredRowChunks> rowChunks = std::make_shared<TStoredRowChunks>();

    static sqlite3 *of(const TDatabase &database);
    static std::shared_ptr<TStoredRowChunks> rowChunksOf(const TDatabase &database);
    // Whether any other program committed since the last look; if so, it counts as a change of every
    // table, so that each cursor reads its order again around its current record before it moves on.
    // Looked at once in a read snapshot (the rows of one turn of the event loop are of one moment) and at
    // the start of a unit of work; never inside this program's own unit, where no other program commits.
    static void noteOtherPrograms(TDatabase &database);
    static void lookAtOtherPrograms(TDatabase &database);
    // Ends the read transaction the reads of this turn share (ReadSnapshot.h), for work on the raw
    // engine that cannot run inside one.
    static void endReadSnapshot(const TDatabase &database);
    // The server behind a database, null on local files.
    static ServerConnection *serverOf(const TDatabase &database);
    // The server's schema of the database's own folder; empty on local files.
    static QString serverSchemaOf(const TDatabase &database);
    // Copies tables of source into target, both on the same server, replacing those target has; answers
    // how many, stopping at the first source lacks.
    static int copyTablesOnServer(TDatabase &target, const TDatabase &source, const QStringList &tableNames);
};

inline sqlite3 *EngineHandle(const TDatabase &db)
{
    return TDatabaseEngine::of(db);
}

// A folder's place under the data root of its server, the same from every station that reaches the root.
QString ServerPlaceOf(const QString &folder);
// The server's schema that holds the tables of a data file (a folder's or a company's), named from its place.
QString ServerSchemaOfFile(const QString &file);

// A statement prepared on the database's engine; a bad statement throws here.
std::unique_ptr<DbStatement> PrepareStatement(const TDatabase &db, const QString &sql);

