#pragma once

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <set>

class DbStatement;
class TLockManager;
class TDatabaseLink;
struct TDatabaseEngine;

// A stored column as the engine declares it.
struct TColumnInfo
{
    QString name;
    QString declaredType;
    bool notNull = false;
    QString defaultLiteral;    // as written in the declaration; empty when none
    QString collation;         // of a text column; empty when the engine's default
    bool inPrimaryKey = false; // part of a declared PRIMARY KEY (local files; a table of plain SQL)
};

// A stored index and its columns in order.
struct TIndexInfo
{
    struct Part
    {
        QString column;
        bool descending = false;
        QString collation;
    };
    QString name;
    bool unique = false;
    QList<Part> parts;
};

// Where the lock table of each data folder plugs in. Every call names the folder that holds the table;
// a refused lock throws.
struct TLockHooks
{
    std::function<void(const QString &folder, const QString &table, bool exclusive)> AcquireTable;
    std::function<void(const QString &folder, const QString &table, bool exclusive)> ReleaseTable;
    std::function<void(const QString &folder, const QString &table, const QString &recordKey)> LockRecord;
    std::function<void(const QString &folder, const QString &table, const QString &recordKey)> UnlockRecord;
};

// One connection to the tables of a data folder, with the files of other folders attached under their
// aliases so that SQL can join them ("alias.TABLE") and one unit of work spans them.
//
// Where the tables live. Every file is kept in WAL mode, so readers of other programs never hold up a
// commit. WAL makes a commit atomic per file only, so a company keeps the tables of all its shared
// folders ("<company>/CDATA/S", "<company>/LDATA/S", …; their table names do not collide) in one file,
// "company.sqlite" in the company's folder: a document, its totals and its journal lines in different
// folders are then one commit of one file, whole or not at all after a kill or a power loss. The folders
// keep their names: each of them resolves to the company file. The other choice, attaching one file
// per folder with a rollback journal, is atomic across files too, but every reader of another program
// holds up the commit for as long as it reads, and each commit syncs every file twice plus a journal
// of the journals (bench/db UnitOfWorkBench measures both).
//
// By default the table and record locks go to the lock table of the folder that holds each file, kept
// by one lock manager per folder under this database's user name.
class TDatabase
{
public:
    // Where the data are to be created a missing folder is made; where they are only opened it is
    // refused, so that a folder out of reach never turns into a new empty database.
    enum class OpenMode
    {
        CreateFolder,
        Existing
    };

    explicit TDatabase(const QString &folder, OpenMode mode = OpenMode::CreateFolder);
    ~TDatabase();
    TDatabase(const TDatabase &) = delete;
    TDatabase &operator=(const TDatabase &) = delete;

    static QString fileName() { return QStringLiteral("tables.sqlite"); }
    static QString CompanyFileName() { return QStringLiteral("company.sqlite"); }
    // The file that holds a folder's tables: the company file when the folder is a shared folder
    // ("S") of a company that has one, else the folder's own file.
    static QString DataFileOf(const QString &folder);
    // Makes the shared folders of the company in companyFolder keep their tables in one file.
    static void CreateCompanyFile(const QString &companyFolder);
    static QString MemoryFolder() { return QStringLiteral(":memory:"); }

    // A data root whose folders keep their tables on a PostgreSQL server: a libpq connection string
    // (host, port, dbname, user; a password only from ~/.pgpass or PGPASSFILE, never stored here). An
    // empty root stands for every folder; an empty connection string puts the root back on local files.
    static void SetServer(const QString &dataRoot, const QString &connectionInfo);
    // The connection string of the server that holds a folder's tables; empty for local files.
    static QString ServerOf(const QString &folder);
    bool OnServer() const;
    // A connection to one data file on the engine named, whatever its data root is configured to use:
    // for copying a data root between local files and a server. An empty connectionInfo opens the local
    // file, made when missing; on a server the file's schema is the one it has when the root is on that
    // server already, else the one it will have once the root is, by its place under dataRoot.
    static std::unique_ptr<TDatabase> OpenDataFile(const QString &file, const QString &dataRoot,
                                                   const QString &connectionInfo);

    const QString &Folder() const { return m_folder; }

    // Aliases: name → folder; each other folder's file is attached under its alias.
    void AddAlias(const QString &alias, const QString &folder);
    void RemoveAlias(const QString &alias);
    QStringList Aliases() const;
    QString AliasFolder(const QString &alias) const;
    // The session's aliases: names every connection of this process resolves, the way the program's SQL
    // reaches the tables of another folder (":TovrelWork:ZazPvDPH.DB", a module's folders). A module
    // points its aliases at the folders of its last connection; a connection follows a moved alias at
    // its next use. A connection's own alias of the same name wins.
    static void SetSessionAlias(const QString &alias, const QString &folder);
    static void RemoveSessionAlias(const QString &alias);
    // Empty when the session has no such alias.
    static QString SessionAliasFolder(const QString &alias);
    // The schema that holds a table named by DatabaseName: empty name or this folder → "main", an alias
    // (the connection's or the session's) → its folder's schema, another folder → attached under a new
    // alias.
    QString SchemaFor(const QString &databaseName);
    QString FolderOfSchema(const QString &schema) const;

    // The unit of work: a write transaction over every file of this connection. A start inside an open
    // unit joins it; only the outermost commit stores. A rollback at any depth undoes the whole unit
    // at once: what is written afterwards until the outermost end is undone too, and that end's
    // commit reports that nothing was saved.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;
    int TransactionDepth() const { return m_depth; }
    // Whether the reads of this turn of the event loop share a read transaction now (ReadSnapshot.h).
    bool ReadSnapshotOpen() const;

    // How long a write waits for another program's write before it reports the database in use.
    void SetBusyLimit(int milliseconds);
    int BusyLimit() const;

    // Packs the file of a schema, giving back the space of deleted records; not inside a transaction.
    void Compact(const QString &schema = QStringLiteral("main"));

    // Runs SQL with bound values; returns the number of changed rows.
    int ExecSQL(const QString &sql, const QVariantList &params = {});
    // Runs statements without values (tables' declarations and their indexes) as one piece: all of them,
    // or none when one fails. On a server they go in one round trip.
    void ExecScript(const QStringList &statements);
    // Runs a query with bound values; the first column of its first row, null when there is no row.
    QVariant SelectValue(const QString &sql, const QVariantList &params = {});

    // Table names compare without case and may carry the old file extension (".DB").
    static QString TableIdentifier(const QString &tableName);
    bool TableExists(const QString &schema, const QString &table) const;
    QStringList TableNames(const QString &schema = QStringLiteral("main")) const;
    // The stored names of a table's indexes, oldest first.
    QStringList IndexNames(const QString &schema, const QString &table) const;
    // A table's columns in their stored order; its indexes, oldest first.
    QList<TColumnInfo> Columns(const QString &schema, const QString &table) const;
    QList<TIndexInfo> Indexes(const QString &schema, const QString &table) const;
    // Both at once: on a server in one round trip.
    void ReadTable(const QString &schema, const QString &table, QList<TColumnInfo> &columns,
                   QList<TIndexInfo> &indexes) const;

    // What the engine finds wrong with a table and its indexes; empty when it is sound.
    QStringList CheckTable(const QString &schema, const QString &table) const;
    // Builds a stored index again from its table's records.
    void RebuildIndex(const QString &schema, const QString &index);
    // Copies a table with its indexes, checks and records from the file of sourceFolder into this
    // database's own file. A table of that name here is replaced when overwrite, else kept. False,
    // changing nothing, when the source has no such table.
    bool CopyTableFrom(const QString &sourceFolder, const QString &tableName, bool overwrite);
    // The same for several tables of one folder, in their order, as one unit of work (on a server in one
    // round trip). Answers how many were copied (or kept) before the first the source does not have.
    int CopyTablesFrom(const QString &sourceFolder, const QStringList &tableNames, bool overwrite);

    // Versions let the cursors of one table (clones, other datasets) see each other's writes. A cursor
    // asks at every write: it makes its table's key once (TableKey) and asks by that.
    static QString TableKey(const QString &schema, const QString &table);
    quint64 TableVersion(const QString &schema, const QString &table) const;
    quint64 TableVersion(const QString &tableKey) const { return m_globalVersion + m_tableVersions.value(tableKey); }
    void TableChanged(const QString &schema, const QString &table);
    void TableChanged(const QString &tableKey)
    {
        ++m_tableVersions[tableKey];
        ++m_changes;
    }
    void AnyTableChanged()
    {
        ++m_globalVersion;
        ++m_changes;
    }
    // Moves on with every change of any table: a cursor that saw the same count needs no look at its
    // table's version.
    quint64 ChangeCount() const { return m_changes; }
    // After a statement's run: the tables it writes changed (every table, when it cannot tell which).
    void TablesWrittenBy(const DbStatement &statement);

    // Open tables of this process, for exclusive opening.
    void RegisterOpen(const QString &schema, const QString &table, bool exclusive);
    void UnregisterOpen(const QString &schema, const QString &table, bool exclusive);

    void SetLockHooks(TLockHooks hooks) { m_lockHooks = std::move(hooks); }
    const TLockHooks &LockHooks() const { return m_lockHooks; }

    // A folder this process may not write to is opened for reading only.
    bool IsReadOnly() const { return m_readOnly; }

    // The name other users see on the locks of this database.
    const QString &UserName() const { return m_userName; }
    void SetUserName(const QString &name);
    // The user logged on to the program: the name on the locks of every database of this process,
    // open or opened later. Empty (nobody logged on) puts the operating-system user back.
    static void SetProgramUserName(const QString &name);
    static QString ProgramUserName();
    // The lock manager of a folder, made on first use; none for a database in memory.
    TLockManager *LockManager(const QString &folder);

private:
    friend class TDatabaseLink;
    std::set<TDatabaseLink *> m_links; // of the tables and queries that work on this database
    friend struct TDatabaseEngine; // the engine's side of the layer (EngineAccess.h)
    friend std::unique_ptr<DbStatement> PrepareStatement(const TDatabase &db, const QString &sql);
    friend class TKeptStatement;

    struct OpenCount
    {
        int shared = 0;
        int exclusive = 0;
    };
    struct DataFileTag
    {};
    TDatabase(DataFileTag, const QString &file, const QString &dataRoot, const QString &connectionInfo);
    QString attach(const QString &alias, const QString &folder);
    // Opens the local file when server is empty, else the schema on the server.
    void openOn(const QString &server, const QString &schema);
    void openFile();
    void openServer(const QString &connectionInfo, const QString &schema);
    // The server's schema of a schema name of the program's SQL ("main", an alias); empty when none.
    QString serverSchema(const QString &schema) const;
    void updateSearchPath();
    QList<TColumnInfo> serverColumns(const QString &schema, const QString &ident) const;
    QList<TIndexInfo> serverIndexes(const QString &schema, const QString &ident) const;
    int copyTablesOnServer(const QString &sourceSchema, const QStringList &idents, bool overwrite);
    bool copyLocalTable(const QString &sourceSchema, const QString &ident, bool overwrite);
    bool copyTableAcross(const QString &sourceFolder, const QString &ident, bool overwrite);
    void installLockManagers();
    void endReadSnapshot();

    void attachFile(const QString &schema, const QString &folder);
    QString schemaOfFile(const QString &file) const;

    QString m_folder;
    QString m_file;
    std::unique_ptr<TDatabaseEngine> m_engine;
    int m_depth = 0;
    bool m_unitRolledBack = false;
    bool m_readOnly = false;
    QMap<QString, QString> m_aliases;      // lower-case alias → folder
    QMap<QString, QString> m_aliasSchemas; // lower-case alias → the schema of its folder's file
    QSet<QString> m_sessionAliases;        // the aliases above taken from the session
    QMap<QString, QString> m_schemaFiles;  // attached schema → its file
    QHash<QString, QString> m_folderSchemas; // a folder named as a database → its schema, while m_schemaFiles stays
    QHash<QString, quint64> m_tableVersions;
    quint64 m_globalVersion = 0;
    quint64 m_changes = 0;
    QHash<QString, OpenCount> m_open;
    TLockHooks m_lockHooks;
    QString m_userName;
    std::map<QString, std::unique_ptr<TLockManager>> m_lockManagers; // by folder
    int m_generatedAliases = 0;
};
