#include "platform/db/DatabaseSnapshot.h"

#include "platform/db/CzechCollation.h"
#include "platform/db/DbErrors.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/SqliteStatement.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TableCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>

namespace {

constexpr int BusyTimeoutMs = 5000;

// One connection that closes itself; the Czech collations are there for index checks and rebuilds.
class Connection
{
public:
    Connection(const QString &file, int flags)
    {
        const QByteArray path = QFile::encodeName(file);
        if (sqlite3_open_v2(path.constData(), &m_db, flags, nullptr) != SQLITE_OK) {
            const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            throw EDatabaseError(
                QStringLiteral("Databázi %1 nelze otevřít. %2").arg(QDir::toNativeSeparators(file), reason));
        }
        sqlite3_busy_timeout(m_db, BusyTimeoutMs);
        CzechCollation::registerOn(m_db);
    }
    ~Connection() { sqlite3_close_v2(m_db); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *db() const { return m_db; }
    void exec(const QString &sql)
    {
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throwSqliteError(m_db);
    }

private:
    sqlite3 *m_db = nullptr;
};

// A shared folder of a company kept in the company file reaches that file.
QString databaseFile(const QString &folder)
{
    return TDatabase::DataFileOf(folder);
}

QStringList tablesOf(sqlite3 *db, const QString &schema)
{
    SqliteStatement st(db, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' "
                                          "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name")
                               .arg(QuoteIdentifier(schema)));
    QStringList names;
    while (st.step())
        names << st.column(0).toString();
    return names;
}

// Creates the tables of an attached file in main with their indexes and rows. A table of the same name
// (compared without case) is replaced when replace, else refused.
void copyTables(Connection &db, const QString &schema, bool replace)
{
    QList<QPair<QString, QString>> tables;
    QStringList indexes;
    {
        SqliteStatement st(db.db(), QStringLiteral("SELECT type, name, sql FROM %1.sqlite_master "
                                                   "WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                                   "AND tbl_name NOT LIKE 'tovrel\\_%' ESCAPE '\\'")
                                        .arg(schema));
        while (st.step()) {
            if (st.column(0).toString() == QLatin1String("table"))
                tables << qMakePair(st.column(1).toString(), st.column(2).toString());
            else if (st.column(0).toString() == QLatin1String("index"))
                indexes << st.column(2).toString();
        }
    }
    for (const auto &[name, sql] : tables) {
        for (const QString &existing : tablesOf(db.db(), QStringLiteral("main"))) {
            if (existing.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            if (!replace)
                throw EDatabaseError(QStringLiteral("Tabulka %1 je ve více složkách firmy.").arg(name));
            db.exec(QStringLiteral("DROP TABLE main.%1").arg(QuoteIdentifier(existing)));
        }
        db.exec(sql);
        db.exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM %2.%1").arg(QuoteIdentifier(name), schema));
    }
    for (const QString &index : indexes)
        db.exec(index);
}

bool onServer(const QString &folder)
{
    return !TDatabase::ServerOf(folder).isEmpty();
}

// A folder on a server goes into the file table by table (all of them when wanted is empty, else those
// named in upper case); answers the tables written.
QStringList exportFromServer(const QString &folder, const QString &file, const QStringList &wanted = {})
{
    TDatabase source(folder, TDatabase::OpenMode::Existing);
    QFile::remove(file);
    QStringList written;
    {
        const auto copy = TDatabase::OpenDataFile(file, QString(), QString());
        // One state of every table, as the local copy reads it, without holding up a writer.
        ServerConnection *server = TDatabaseEngine::serverOf(source);
        server->exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
        const auto end = qScopeGuard([server] { server->exec(QStringLiteral("ROLLBACK")); });
        for (const QString &name : source.TableNames()) {
            if (!wanted.isEmpty() && !wanted.contains(name.toUpper()))
                continue;
            CopyTable(source, *copy, name);
            written << name.toUpper();
        }
    }
    Connection(file, SQLITE_OPEN_READWRITE).exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    return written;
}

bool isOwnTable(const QString &name)
{
    return name.startsWith(QLatin1String("tovrel_"), Qt::CaseInsensitive);
}

// Copies every table of the local files into a folder on a server, replacing those of the same names
// (and, with dropOthers, dropping those the files lack), in one unit of work.
void importToServer(TDatabase &target, const QStringList &files, bool dropOthers)
{
    target.StartTransaction();
    try {
        QStringList kept;
        for (const QString &file : files) {
            const auto source = TDatabase::OpenDataFile(file, QString(), QString());
            for (const QString &name : source->TableNames()) {
                CopyTable(*source, target, name);
                kept << name.toUpper();
            }
        }
        if (dropOthers)
            for (const QString &name : target.TableNames())
                if (!kept.contains(name.toUpper()) && !isOwnTable(name))
                    target.ExecSQL(QStringLiteral("DROP TABLE %1").arg(QuoteIdentifier(name)));
        target.Commit();
    } catch (...) {
        if (target.InTransaction())
            target.Rollback();
        throw;
    }
}

// Every page of the source file into the empty file of to, read under one read transaction of the
// source, so the copy is one consistent state however others write meanwhile.
void copyPages(const QString &source, Connection &to, const QString &folder)
{
    Connection from(source, SQLITE_OPEN_READONLY);
    sqlite3_backup *backup = sqlite3_backup_init(to.db(), "main", from.db(), "main");
    if (!backup)
        throwSqliteError(to.db());
    // All pages in one step: a step in parts would restart whenever another connection writes.
    int rc = SQLITE_OK;
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(20);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw EDatabaseError(QStringLiteral("Data složky %1 nelze zkopírovat. %2")
                                 .arg(QDir::toNativeSeparators(folder), QString::fromUtf8(sqlite3_errstr(rc))));
}

// The copy is a plain file: its journal settings are those of a file nobody else has open.
void backupInto(const QString &folder, const QString &file)
{
    if (onServer(folder)) {
        exportFromServer(folder, file);
        return;
    }
    const QString source = databaseFile(folder);
    if (!QFileInfo::exists(source))
        throw EDatabaseError(QStringLiteral("Složka %1 neobsahuje data.").arg(QDir::toNativeSeparators(folder)));
    QFile::remove(file);
    Connection to(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    copyPages(source, to, folder);
    to.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
}

} // namespace

bool FolderHasDatabase(const QString &folder)
{
    return QFileInfo::exists(databaseFile(folder));
}

QString FolderDatabaseFileName()
{
    return TDatabase::fileName();
}

void WriteDatabaseSnapshot(const QString &folder, const QString &file)
{
    try {
        backupInto(folder, file);
    } catch (...) {
        QFile::remove(file);
        throw;
    }
}

QStringList WriteTablesSnapshot(const QString &folder, const QStringList &tables, const QString &file)
{
    QStringList wanted;
    for (const QString &table : tables)
        wanted << TDatabase::TableIdentifier(table);
    QStringList written;
    try {
        if (onServer(folder))
            return exportFromServer(folder, file, wanted);
        backupInto(folder, file);
        Connection copy(file, SQLITE_OPEN_READWRITE);
        copy.exec(QStringLiteral("BEGIN"));
        for (const QString &name : tablesOf(copy.db(), QStringLiteral("main"))) {
            if (wanted.contains(name.toUpper()))
                written << name.toUpper();
            else
                copy.exec(QStringLiteral("DROP TABLE %1").arg(QuoteIdentifier(name)));
        }
        copy.exec(QStringLiteral("COMMIT"));
        copy.exec(QStringLiteral("VACUUM"));
    } catch (...) {
        QFile::remove(file);
        throw;
    }
    return written;
}

QString CheckDatabaseFile(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return QStringLiteral("Soubor %1 chybí.").arg(QDir::toNativeSeparators(file));
    try {
        Connection db(file, SQLITE_OPEN_READONLY);
        SqliteStatement st(db.db(), QStringLiteral("PRAGMA integrity_check"));
        QStringList problems;
        while (st.step()) {
            const QString line = st.column(0).toString();
            if (line != QLatin1String("ok"))
                problems << line;
        }
        if (!problems.isEmpty())
            return QStringLiteral("Soubor %1 je poškozený: %2")
                .arg(QDir::toNativeSeparators(file), problems.mid(0, 3).join(QStringLiteral("; ")));
        return {};
    } catch (const std::exception &) {
        return QStringLiteral("Soubor %1 není čitelná databáze.").arg(QDir::toNativeSeparators(file));
    }
}

QStringList DatabaseFileTables(const QString &file)
{
    Connection db(file, SQLITE_OPEN_READONLY);
    QStringList names;
    for (const QString &name : tablesOf(db.db(), QStringLiteral("main")))
        if (!name.startsWith(QLatin1String("tovrel_"), Qt::CaseInsensitive))
            names << name.toUpper();
    return names;
}

namespace {

// The main file's tables that none of the attached files holds.
void dropTablesNotIn(Connection &db, const QStringList &schemas)
{
    QStringList kept;
    for (const QString &schema : schemas)
        for (const QString &name : tablesOf(db.db(), schema))
            kept << name.toUpper();
    for (const QString &name : tablesOf(db.db(), QStringLiteral("main")))
        if (!kept.contains(name.toUpper()) && !isOwnTable(name))
            db.exec(QStringLiteral("DROP TABLE main.%1").arg(QuoteIdentifier(name)));
}

void replaceTables(const QString &folder, const QStringList &files, bool dropOthers)
{
    constexpr int MaxFiles = 8;
    if (files.size() > MaxFiles)
        throw EDatabaseError(QStringLiteral("Najednou lze nahradit tabulky nejvýše z %1 souborů.").arg(MaxFiles));
    QDir().mkpath(folder);
    if (onServer(folder)) {
        TDatabase target(folder);
        importToServer(target, files, dropOthers);
        return;
    }
    Connection db(databaseFile(folder), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    db.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    QStringList schemas;
    const auto detachAll = [&] {
        for (const QString &schema : schemas)
            sqlite3_exec(db.db(), QStringLiteral("DETACH DATABASE %1").arg(schema).toUtf8().constData(), nullptr,
                         nullptr, nullptr);
    };
    try {
        for (const QString &file : files) {
            const QString schema = QStringLiteral("backup_source%1").arg(schemas.size() + 1);
            SqliteStatement attach(db.db(), QStringLiteral("ATTACH DATABASE ? AS %1").arg(schema));
            attach.bind(1, file);
            attach.exec();
            schemas << schema;
        }
        db.exec(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            for (const QString &schema : schemas)
                copyTables(db, schema, true);
            if (dropOthers)
                dropTablesNotIn(db, schemas);
            db.exec(QStringLiteral("COMMIT"));
        } catch (...) {
            sqlite3_exec(db.db(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (...) {
        detachAll();
        throw;
    }
    detachAll();
}

} // namespace

void ReplaceTablesFrom(const QString &folder, const QStringList &files)
{
    replaceTables(folder, files, false);
}

void ReplaceAllTablesFrom(const QString &folder, const QStringList &files)
{
    replaceTables(folder, files, true);
}

namespace {

// The files of the company's shared folders that still keep their tables apart.
QStringList sharedFolderFiles(const QString &companyFolder)
{
    QStringList files;
    const QDir company(companyFolder);
    for (const QString &module : company.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir moduleDir(company.filePath(module));
        for (const QString &part : moduleDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            if (part.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0 &&
                QFileInfo::exists(QDir(moduleDir.filePath(part)).filePath(TDatabase::fileName())))
                files << QDir(moduleDir.filePath(part)).filePath(TDatabase::fileName());
    }
    return files;
}

qint64 rowCount(Connection &db, const QString &schema, const QString &table)
{
    SqliteStatement st(db.db(), QStringLiteral("SELECT COUNT(*) FROM %1.%2").arg(schema, QuoteIdentifier(table)));
    st.step();
    return st.column(0).toLongLong();
}

// Builds the company file under the name given from the folders' files and checks it against them.
void buildCompanyFile(const QString &building, const QStringList &files)
{
    Connection db(building, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    db.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    for (const QString &file : files) {
        SqliteStatement attach(db.db(), QStringLiteral("ATTACH DATABASE ? AS folder_file"));
        attach.bind(1, file);
        attach.exec();
        const auto detach = [&] { sqlite3_exec(db.db(), "DETACH DATABASE folder_file", nullptr, nullptr, nullptr); };
        try {
            db.exec(QStringLiteral("BEGIN IMMEDIATE"));
            copyTables(db, QStringLiteral("folder_file"), false);
            for (const QString &table : tablesOf(db.db(), QStringLiteral("folder_file")))
                if (!table.startsWith(QLatin1String("tovrel_"), Qt::CaseInsensitive) &&
                    rowCount(db, QStringLiteral("main"), table) != rowCount(db, QStringLiteral("folder_file"), table))
                    throw EDatabaseError(QStringLiteral("Tabulku %1 se nepodařilo přenést celou.").arg(table));
            db.exec(QStringLiteral("COMMIT"));
        } catch (...) {
            sqlite3_exec(db.db(), "ROLLBACK", nullptr, nullptr, nullptr);
            detach();
            throw;
        }
        detach();
    }
}

QStringList serverTablesIn(ServerConnection &server, const QString &schema)
{
    QStringList names;
    for (const QVariantList &row : server.query(
             QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = $1 ORDER BY tablename"), {schema}))
        names << row[0].toString();
    return names;
}

// On a server the folders' tables move into the company's schema by name, no row copied, in one
// transaction; a marker takes the company file's place. What the schema held before its marker came is
// dropped, as a new company file starts empty.
void gatherOnServer(const QString &companyFolder, const QString &target, const QStringList &files)
{
    try {
        const auto company = TDatabase::OpenDataFile(target, QString(), TDatabase::ServerOf(companyFolder));
        ServerConnection &server = *TDatabaseEngine::serverOf(*company);
        const QString companySchema = QuoteIdentifier(TDatabaseEngine::serverSchemaOf(*company));
        company->StartTransaction();
        try {
            for (const QString &name : serverTablesIn(server, TDatabaseEngine::serverSchemaOf(*company)))
                server.exec(QStringLiteral("DROP TABLE %1.%2").arg(companySchema, QuoteIdentifier(name)));
            QStringList moved;
            for (const QString &file : files) {
                const QString schema = ServerSchemaOfFile(file);
                for (const QString &name : serverTablesIn(server, schema)) {
                    if (moved.contains(name, Qt::CaseInsensitive))
                        throw EDatabaseError(QStringLiteral("Tabulka %1 je ve více složkách firmy %2.")
                                                 .arg(name, QDir::toNativeSeparators(companyFolder)));
                    moved << name;
                    server.exec(QStringLiteral("ALTER TABLE %1.%2 SET SCHEMA %3")
                                    .arg(QuoteIdentifier(schema), QuoteIdentifier(name), companySchema));
                }
                server.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1").arg(QuoteIdentifier(schema)));
            }
            company->Commit();
        } catch (...) {
            if (company->InTransaction())
                company->Rollback();
            throw;
        }
        server.namesChanged();
    } catch (...) {
        QFile::remove(target);
        throw;
    }
}

} // namespace

bool GatherCompanyFile(const QString &companyFolder)
{
    const QString target = QDir(companyFolder).filePath(TDatabase::CompanyFileName());
    const QStringList files = sharedFolderFiles(companyFolder);
    if (QFileInfo::exists(target) || files.isEmpty())
        return false;
    const QString building = target + QStringLiteral(".new");
    const auto dropBuilding = [&] {
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(building + suffix);
    };
    if (onServer(companyFolder)) {
        gatherOnServer(companyFolder, target, files);
        // The company's schema holds them now; the folders' markers would only mislead.
        for (const QString &file : files)
            QFile::remove(file);
        return true;
    }
    dropBuilding();
    try {
        buildCompanyFile(building, files);
        if (const QString problem = CheckDatabaseFile(building); !problem.isEmpty())
            throw EDatabaseError(problem);
        if (!QFile::rename(building, target))
            throw EDatabaseError(QStringLiteral("Soubor %1 nelze vytvořit.").arg(QDir::toNativeSeparators(target)));
        // The read-only check leaves the empty log and index of the building file beside it.
        dropBuilding();
    } catch (...) {
        dropBuilding();
        throw;
    }
    // The company file holds them now; the folders' own files would only mislead.
    for (const QString &file : files)
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(file + suffix);
    return true;
}

bool CopyCompanyFile(const QString &sourceCompanyFolder, const QString &targetCompanyFolder, const QStringList &tables)
{
    const QString source = QDir(sourceCompanyFolder).filePath(TDatabase::CompanyFileName());
    const QString target = QDir(targetCompanyFolder).filePath(TDatabase::CompanyFileName());
    if (onServer(sourceCompanyFolder) || onServer(targetCompanyFolder) || !QFileInfo::exists(source) ||
        QFileInfo::exists(target))
        return false;
    const QString building = target + QStringLiteral(".new");
    const auto dropBuilding = [&] {
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(building + suffix);
    };
    dropBuilding(); // what a copy cut short left
    QDir().mkpath(targetCompanyFolder);
    try {
        {
            Connection copy(building, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            copyPages(source, copy, sourceCompanyFolder);
            // The layer's own tables are the source's state, none of the new company's.
            copy.exec(QStringLiteral("BEGIN"));
            for (const QString &name : tablesOf(copy.db(), QStringLiteral("main")))
                if (isOwnTable(name) || !tables.contains(name, Qt::CaseInsensitive))
                    copy.exec(QStringLiteral("DROP TABLE main.%1").arg(QuoteIdentifier(name)));
            copy.exec(QStringLiteral("COMMIT"));
            // As a new company file: written through a log (the pages came with the source's setting).
            copy.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        }
        if (!QFile::rename(building, target))
            throw EDatabaseError(QStringLiteral("Soubor %1 nelze vytvořit.").arg(QDir::toNativeSeparators(target)));
    } catch (...) {
        dropBuilding();
        throw;
    }
    return true;
}
