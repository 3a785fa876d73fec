#include "platform/db/TDatabase.h"

#include "platform/db/DatabaseLink.h"

#include "platform/db/CzechCollation.h"
#include "platform/db/DbErrors.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/FolderPath.h"
#include "platform/db/KeptStatement.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/ServerConnectionPool.h"
#include "platform/db/ServerDefinitions.h"
#include "platform/db/ServerTableCheck.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TLockManager.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrl>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <set>

#include <pwd.h>
#include <unistd.h>

namespace {

bool isMemory(const QString &folder)
{
    return folder == TDatabase::MemoryFolder();
}

QString filePath(const QString &folder)
{
    return TDatabase::DataFileOf(folder);
}

// The user logged on to the program, and every open database that shows it on its locks.
struct ProgramUser
{
    QString name;
    std::set<TDatabase *> databases;
};

ProgramUser &programUser()
{
    static ProgramUser user;
    return user;
}

QString systemUserName()
{
    if (const passwd *entry = getpwuid(geteuid()); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

QString lockUserName()
{
    const QString &name = programUser().name;
    return name.isEmpty() ? systemUserName() : name;
}

// Whether this process may change a folder's data: the journal goes beside the file.
bool writable(const QString &folder)
{
    if (isMemory(folder))
        return true;
    const QFileInfo file(filePath(folder));
    return QFileInfo(file.absolutePath()).isWritable() && (!file.exists() || file.isWritable());
}

// How the engine opens a folder's file. A folder that cannot be written is read as it lies, with no
// journal files made beside it.
QByteArray fileUriOf(const QString &file, bool readOnly)
{
    if (isMemory(file))
        return file.toUtf8();
    QUrl url = QUrl::fromLocalFile(file);
    if (readOnly)
        url.setQuery(QFileInfo(QFileInfo(file).absolutePath()).isWritable() ? QStringLiteral("mode=ro")
                                                                            : QStringLiteral("mode=ro&immutable=1"));
    return url.toEncoded();
}

QByteArray fileUri(const QString &folder, bool readOnly)
{
    return fileUriOf(filePath(folder), readOnly);
}

struct EngineResult
{
    int code = SQLITE_OK;
    QString text;
};

// Runs one statement to its end, with at most one bound text, and reports the engine's answer.
EngineResult run(sqlite3 *db, const QString &sql, const QString &boundText = QString())
{
    sqlite3_stmt *st = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st, nullptr);
    if (rc == SQLITE_OK && !boundText.isNull()) {
        const QByteArray text = boundText.toUtf8();
        rc = sqlite3_bind_text(st, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    EngineResult result{rc, rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(db))};
    sqlite3_finalize(st);
    return result;
}

void execPlain(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throwSqliteError(db, QString::fromUtf8(sql));
}

// The file is named as it is: a company's shared folders share the company's file.
[[noreturn]] void failOpen(const QString &folder, const QString &file, const EngineResult &result)
{
    const QString where = QDir::toNativeSeparators(folder);
    switch (result.code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        throw EDataDamaged(file);
    case SQLITE_READONLY:
    case SQLITE_PERM:
        throw EDBEngineError(DbErrorCode::EngineFailure,
                             QStringLiteral("Do složky dat %1 nelze zapisovat.").arg(where));
    case SQLITE_CANTOPEN:
        throw EDBEngineError(
            DbErrorCode::EngineFailure,
            QStringLiteral("Soubor %1 ve složce dat %2 nelze otevřít.").arg(QFileInfo(file).fileName(), where));
    default:
        throw EDBEngineError(DbErrorCode::EngineFailure,
                             QStringLiteral("Data ve složce %1 nelze otevřít (%2).").arg(where, result.text));
    }
}

void checkFolder(const QString &folder, TDatabase::OpenMode mode)
{
    if (isMemory(folder) || QFileInfo(folder).isDir())
        return;
    if (mode == TDatabase::OpenMode::Existing)
        throw EDatabaseError(QStringLiteral("Složka dat %1 neexistuje.").arg(QDir::toNativeSeparators(folder)));
    if (!QDir().mkpath(folder))
        throw EDatabaseError(QStringLiteral("Nelze vytvořit složku dat %1").arg(QDir::toNativeSeparators(folder)));
}

QMap<QString, QString> &servers() // clean data root ("" for every folder) → connection string
{
    static QMap<QString, QString> roots;
    return roots;
}

// The registered root that holds a folder: the longest that does.
QString serverRootOf(const QString &folder)
{
    QString best;
    bool found = false;
    for (auto it = servers().cbegin(); it != servers().cend(); ++it) {
        const QString &root = it.key();
        const bool holds = root.isEmpty() || folder == root || folder.startsWith(root + QLatin1Char('/'));
        if (holds && (!found || root.size() > best.size())) {
            best = root;
            found = true;
        }
    }
    return found ? best : QString();
}

// The server's schema of a data file: its place under the data root, readable, with a digest that keeps
// two places apart however long they are.
QString serverSchemaUnder(const QString &root, const QString &file)
{
    const QString place = root.isEmpty() ? file : QDir(root).relativeFilePath(file);
    QString readable = place.toLower();
    static const QRegularExpression other(QStringLiteral("[^a-z0-9]+"));
    readable.replace(other, QStringLiteral("_"));
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(place.toUtf8(), QCryptographicHash::Sha1).toHex().left(10));
    return QStringLiteral("d_") + digest + QLatin1Char('_') + readable.right(40);
}

QString serverSchemaOfFile(const QString &file)
{
    return serverSchemaUnder(serverRootOf(QFileInfo(file).absolutePath()), file);
}

// A folder whose tables are on the server keeps an empty file in place of its own, so that what asks
// whether the folder holds data finds it does.
void markServerFolder(const QString &file)
{
    QFile marker(file);
    if (!marker.exists())
        marker.open(QIODevice::WriteOnly);
}

// The folders whose tables a server connection holds (the file's, then the attached files'), as its errors
// name them.
QString serverPlace(const QString &file, const QMap<QString, QString> &attached)
{
    QStringList folders{QDir::toNativeSeparators(QFileInfo(file).absolutePath())};
    for (const QString &other : attached)
        if (const QString folder = QDir::toNativeSeparators(QFileInfo(other).absolutePath()); !folders.contains(folder))
            folders << folder;
    return folders.join(QStringLiteral(", "));
}
} // namespace

namespace {
// The server's table of a schema and an upper-case name ($1, $2): by the stored name through the catalogue's
// index, which is how the layer stores names; else, slower, by comparing names without case.
const QString ServerTableOid = QStringLiteral(
    "coalesce((SELECT c.oid FROM pg_class c WHERE c.oid = to_regclass(format('%I.%I', $1::text, $2::text)) "
    "AND c.relkind IN ('r', 'p')), (SELECT c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
    "WHERE n.nspname = $1 AND upper(c.relname) = $2 AND c.relkind IN ('r', 'p') LIMIT 1))");
} // namespace

void TDatabase::SetServer(const QString &dataRoot, const QString &connectionInfo)
{
    const QString root = dataRoot.isEmpty() ? QString() : CleanFolderPath(dataRoot);
    // A root put back on local files stays there even when a root above it is on a server.
    if (connectionInfo.isEmpty() && root.isEmpty())
        servers().remove(root);
    else
        servers().insert(root, connectionInfo);
}

QString TDatabase::ServerOf(const QString &folder)
{
    if (isMemory(folder) || servers().isEmpty())
        return QString();
    const QString clean = CleanFolderPath(folder);
    const QString root = serverRootOf(clean);
    return servers().contains(root) && (root.isEmpty() || clean.startsWith(root)) ? servers().value(root) : QString();
}

QString ServerPlaceOf(const QString &folder)
{
    const QString clean = CleanFolderPath(folder);
    const QString root = serverRootOf(clean);
    return root.isEmpty() ? clean : QDir(root).relativeFilePath(clean);
}

QString ServerSchemaOfFile(const QString &file)
{
    return serverSchemaOfFile(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
}

bool TDatabase::OnServer() const
{
    return m_engine->server != nullptr;
}

TDatabase::TDatabase(const QString &folder, OpenMode mode)
    : m_folder(isMemory(folder) ? folder : CleanFolderPath(folder))
    , m_engine(std::make_unique<TDatabaseEngine>())
{
    checkFolder(m_folder, mode);
    m_file = filePath(m_folder);
    const QString server = ServerOf(m_folder);
    m_readOnly = server.isEmpty() && !writable(m_folder);
    openOn(server, server.isEmpty() ? QString() : serverSchemaOfFile(m_file));
}

void TDatabase::openOn(const QString &server, const QString &schema)
{
    try {
        if (server.isEmpty())
            openFile();
        else
            openServer(server, schema);
    } catch (...) {
        sqlite3_close_v2(m_engine->db);
        throw;
    }
    m_userName = lockUserName();
    programUser().databases.insert(this);
    installLockManagers();
}

TDatabase::TDatabase(DataFileTag, const QString &file, const QString &dataRoot, const QString &connectionInfo)
    : m_folder(CleanFolderPath(QFileInfo(file).absolutePath()))
    , m_file(QDir::cleanPath(QFileInfo(file).absoluteFilePath()))
    , m_engine(std::make_unique<TDatabaseEngine>())
{
    checkFolder(m_folder, OpenMode::Existing);
    // Where the root is on that server already its schemas keep their names; else they take those the
    // root will have there.
    openOn(connectionInfo, connectionInfo.isEmpty() ? QString()
                           : ServerOf(m_folder) == connectionInfo
                               ? serverSchemaOfFile(m_file)
                               : serverSchemaUnder(CleanFolderPath(dataRoot), m_file));
}

std::unique_ptr<TDatabase> TDatabase::OpenDataFile(const QString &file, const QString &dataRoot,
                                                   const QString &connectionInfo)
{
    return std::unique_ptr<TDatabase>(new TDatabase(DataFileTag{}, file, dataRoot, connectionInfo));
}

void TDatabase::openFile()
{
    const QByteArray uri = fileUriOf(m_file, m_readOnly);
    // A connection serves the one thread that opened it: without the engine's lock around every call (a
    // row of thirty columns read for a walk took ninety locks).
    const int flags = (m_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                      SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(uri.constData(), &m_engine->db, flags, nullptr) != SQLITE_OK)
        failOpen(m_folder, m_file, {sqlite3_errcode(m_engine->db), QString::fromUtf8(sqlite3_errmsg(m_engine->db))});
    m_engine->busy.installOn(m_engine->db);
    CzechCollation::registerOn(m_engine->db);
    // Reading the schema reads the file's header, so a damaged file shows here and not at some later table.
    for (const QString &sql :
         {QStringLiteral("PRAGMA foreign_keys=OFF"), QStringLiteral("SELECT count(*) FROM sqlite_master")})
        if (const EngineResult r = run(m_engine->db, sql); r.code != SQLITE_OK)
            failOpen(m_folder, m_file, r);
    if (!isMemory(m_folder) && !m_readOnly)
        if (const EngineResult r = run(m_engine->db, QStringLiteral("PRAGMA journal_mode=WAL")); r.code != SQLITE_OK)
            failOpen(m_folder, m_file, r);
    if (!isMemory(m_folder)) // nobody else writes there
        m_engine->snapshot = std::make_unique<TReadSnapshot>(LocalReadSnapshot(m_engine->db));
}

void TDatabase::openServer(const QString &connectionInfo, const QString &schema)
{
    // The schema is made where missing at every opening: another program may have dropped it since.
    const int lockTimeout = m_engine->busy.limitMs;
    m_engine->server = ServerConnectionPool::Take(
        connectionInfo, [&](ServerConnection &server) { server.openSchema(schema, lockTimeout); });
    m_engine->serverInfo = connectionInfo;
    m_engine->serverSchema = schema;
    m_engine->writerKey = 0x746f7672656c; // one writer on the server's database at a time
    m_engine->server->schemaOf = [this](const QString &lower) { return serverSchema(lower); };
    markServerFolder(m_file);
    m_engine->server->setPlace(serverPlace(m_file, m_schemaFiles));
    m_engine->snapshot = std::make_unique<TReadSnapshot>(ServerReadSnapshot(*m_engine->server));
    m_engine->server->readSnapshot = m_engine->snapshot.get();
}

QString TDatabase::serverSchema(const QString &schema) const
{
    const QString lower = schema.toLower();
    if (lower == QLatin1String("main"))
        return m_engine->serverSchema;
    const auto it = m_schemaFiles.constFind(lower);
    return it == m_schemaFiles.cend() ? QString() : serverSchemaOfFile(*it);
}

// Unqualified names find the tables of this folder first, then those of the attached ones.
void TDatabase::updateSearchPath()
{
    QStringList path{m_engine->serverSchema};
    for (const QString &file : std::as_const(m_schemaFiles))
        if (const QString schema = serverSchemaOfFile(file); !path.contains(schema))
            path << schema;
    m_engine->server->setSchemas(path);
    m_engine->server->setPlace(serverPlace(m_file, m_schemaFiles));
}

void TDatabase::SetProgramUserName(const QString &name)
{
    programUser().name = name;
    const QString shown = lockUserName();
    for (TDatabase *db : programUser().databases)
        db->SetUserName(shown);
}

QString TDatabase::ProgramUserName()
{
    return programUser().name;
}

TDatabase::~TDatabase()
{
    // The datasets that outlive this database close while it still works, and keep no pointer to it.
    const std::set<TDatabaseLink *> links = m_links;
    for (TDatabaseLink *link : links)
        link->lost();
    programUser().databases.erase(this);
    m_engine->kept.clear();
    sqlite3_finalize(m_engine->dataVersion);
    m_engine->snapshot.reset();
    m_lockManagers.clear();
    sqlite3_close_v2(m_engine->db);
}

void TDatabase::installLockManagers()
{
    m_lockHooks.AcquireTable = [this](const QString &folder, const QString &table, bool exclusive) {
        if (TLockManager *locks = LockManager(folder))
            locks->acquireTable(table, exclusive);
    };
    m_lockHooks.ReleaseTable = [this](const QString &folder, const QString &table, bool exclusive) {
        if (TLockManager *locks = LockManager(folder))
            locks->releaseTable(table, exclusive);
    };
    m_lockHooks.LockRecord = [this](const QString &folder, const QString &table, const QString &recordKey) {
        if (TLockManager *locks = LockManager(folder))
            locks->lockRecord(table, recordKey);
    };
    m_lockHooks.UnlockRecord = [this](const QString &folder, const QString &table, const QString &recordKey) {
        TLockManager *locks = LockManager(folder);
        if (!locks)
            return;
        // Inside a unit no other program can write the record before the unit ends, when it is given back.
        if (m_depth > 0)
            locks->unlockRecordLater(table, recordKey);
        else
            locks->unlockRecord(table, recordKey);
    };
}

TLockManager *TDatabase::LockManager(const QString &folder)
{
    if (folder.isEmpty() || isMemory(folder))
        return nullptr;
    const QString clean = CleanFolderPath(folder);
    // A folder with a session of ours keeps its locks for the session's length: asked around every
    // record write, the disk is looked at only for a folder met the first time.
    if (const auto it = m_lockManagers.find(clean); it != m_lockManagers.end())
        return it->second.get();
    if (!writable(clean))
        return nullptr; // nobody writes there, so there is nothing to lock
    return m_lockManagers.emplace(clean, std::make_unique<TLockManager>(clean, m_userName)).first->second.get();
}

void TDatabase::SetUserName(const QString &name)
{
    m_userName = name;
    for (auto &[folder, locks] : m_lockManagers)
        locks->setUserName(name);
}

QString TDatabase::DataFileOf(const QString &folder)
{
    if (isMemory(folder))
        return folder;
    const QString clean = CleanFolderPath(folder);
    // "<company>/<data folder>/S", whether the folder is made yet or not
    if (QDir(clean).dirName().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0) {
        const QString company = QDir::cleanPath(clean + QStringLiteral("/../../") + CompanyFileName());
        if (QFileInfo::exists(company))
            return company;
    }
    return QDir(clean).filePath(fileName());
}

void TDatabase::CreateCompanyFile(const QString &companyFolder)
{
    checkFolder(CleanFolderPath(companyFolder), OpenMode::CreateFolder);
    const QString file = QDir(CleanFolderPath(companyFolder)).filePath(CompanyFileName());
    if (!ServerOf(companyFolder).isEmpty()) {
        markServerFolder(file);
        return;
    }
    sqlite3 *db = nullptr;
    const QByteArray uri = QUrl::fromLocalFile(file).toEncoded();
    const int rc =
        sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    const auto close = qScopeGuard([db] { sqlite3_close_v2(db); });
    if (rc != SQLITE_OK)
        failOpen(companyFolder, file, {rc, QString::fromUtf8(sqlite3_errmsg(db))});
    if (const EngineResult r = run(db, QStringLiteral("PRAGMA journal_mode=WAL")); r.code != SQLITE_OK)
        failOpen(companyFolder, file, r);
}

QString TDatabase::schemaOfFile(const QString &file) const
{
    if (file == m_file && !isMemory(file))
        return QStringLiteral("main");
    if (isMemory(file))
        return QString();
    for (auto it = m_schemaFiles.cbegin(); it != m_schemaFiles.cend(); ++it)
        if (it.value() == file)
            return it.key();
    return QString();
}

void TDatabase::attachFile(const QString &schemaName, const QString &folder)
{
    checkFolder(folder, OpenMode::CreateFolder);
    endReadSnapshot(); // a file's journal mode is set, and the server's search path, outside a transaction
    if (OnServer()) {
        const QString file = filePath(folder);
        m_engine->server->exec(
            QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(QuoteIdentifier(serverSchemaOfFile(file))));
        markServerFolder(file);
        m_schemaFiles.insert(schemaName, file);
        m_folderSchemas.clear();
        updateSearchPath();
        return;
    }
    const bool readOnly = !writable(folder);
    const QString schema = QuoteIdentifier(schemaName);
    EngineResult r = run(m_engine->db, QStringLiteral("ATTACH DATABASE ? AS %1").arg(schema),
                         QString::fromUtf8(fileUri(folder, readOnly)));
    if (r.code != SQLITE_OK)
        failOpen(folder, filePath(folder), r);
    r = run(m_engine->db, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(schema));
    if (r.code == SQLITE_OK && !isMemory(folder) && !readOnly)
        r = run(m_engine->db, QStringLiteral("PRAGMA %1.journal_mode=WAL").arg(schema));
    if (r.code != SQLITE_OK) {
        run(m_engine->db, QStringLiteral("DETACH DATABASE %1").arg(schema));
        failOpen(folder, filePath(folder), r);
    }
    m_schemaFiles.insert(schemaName, filePath(folder));
    m_folderSchemas.clear();
}

// A folder whose file is open already (the company file of several folders) shares its schema.
QString TDatabase::attach(const QString &alias, const QString &folder)
{
    const QString shared = schemaOfFile(filePath(folder));
    if (!shared.isEmpty())
        return shared;
    attachFile(alias, folder);
    return alias;
}

namespace {
void checkAliasName(const QString &alias)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!valid.match(alias).hasMatch())
        throw EDatabaseError(QStringLiteral("Neplatný název databáze: %1").arg(alias));
}
} // namespace

void TDatabase::AddAlias(const QString &alias, const QString &folder)
{
    checkAliasName(alias);
    const QString lower = alias.toLower();
    const QString clean = isMemory(folder) ? folder : CleanFolderPath(folder);
    m_sessionAliases.remove(lower);
    if (m_aliases.contains(lower)) {
        if (m_aliases.value(lower) == clean)
            return;
        RemoveAlias(alias);
    }
    m_aliasSchemas.insert(lower, attach(lower, clean));
    m_aliases.insert(lower, clean);
}

void TDatabase::RemoveAlias(const QString &alias)
{
    const QString lower = alias.toLower();
    m_sessionAliases.remove(lower);
    if (!m_aliases.contains(lower))
        return;
    const QString schema = m_aliasSchemas.take(lower);
    m_aliases.remove(lower);
    if (schema == QLatin1String("main") ||
        std::find(m_aliasSchemas.cbegin(), m_aliasSchemas.cend(), schema) != m_aliasSchemas.cend())
        return; // the file stays: the main one, or another alias still reaches it
    endReadSnapshot(); // a file being read cannot be detached
    m_folderSchemas.clear();
    if (OnServer()) {
        m_schemaFiles.remove(schema);
        updateSearchPath();
        return;
    }
    SqliteStatement st(m_engine->db, QStringLiteral("DETACH DATABASE %1").arg(QuoteIdentifier(schema)));
    st.exec();
    m_schemaFiles.remove(schema);
}

QStringList TDatabase::Aliases() const
{
    return m_aliases.keys();
}

QString TDatabase::AliasFolder(const QString &alias) const
{
    return m_aliases.value(alias.toLower());
}

namespace {
QMap<QString, QString> &sessionAliases() // lower-case alias → folder
{
    static QMap<QString, QString> aliases;
    return aliases;
}
} // namespace

void TDatabase::SetSessionAlias(const QString &alias, const QString &folder)
{
    checkAliasName(alias);
    sessionAliases().insert(alias.toLower(), isMemory(folder) ? folder : CleanFolderPath(folder));
}

void TDatabase::RemoveSessionAlias(const QString &alias)
{
    sessionAliases().remove(alias.toLower());
}

QString TDatabase::SessionAliasFolder(const QString &alias)
{
    return sessionAliases().value(alias.toLower());
}

QString TDatabase::SchemaFor(const QString &databaseName)
{
    if (databaseName.isEmpty())
        return QStringLiteral("main");
    const QString lower = databaseName.toLower();
    if (m_aliasSchemas.contains(lower) && !m_sessionAliases.contains(lower))
        return m_aliasSchemas.value(lower);
    // The session may have moved or dropped the alias since this connection last used it.
    if (const QString folder = SessionAliasFolder(lower); !folder.isEmpty()) {
        AddAlias(lower, folder);
        m_sessionAliases.insert(lower);
        return m_aliasSchemas.value(lower);
    }
    if (m_sessionAliases.contains(lower))
        RemoveAlias(lower);
    // Every record a rule reads or writes asks this; the folder's file is looked for on disk only once
    // while the files attached stay as they are.
    if (const auto known = m_folderSchemas.constFind(databaseName); known != m_folderSchemas.cend())
        return *known;
    const QString clean = CleanFolderPath(databaseName);
    QString schema = schemaOfFile(filePath(clean));
    if (schema.isEmpty()) {
        const QString alias = QStringLiteral("db%1").arg(++m_generatedAliases);
        AddAlias(alias, clean);
        schema = m_aliasSchemas.value(alias);
    }
    m_folderSchemas.insert(databaseName, schema);
    return schema;
}

QString TDatabase::FolderOfSchema(const QString &schema) const
{
    const QString file = schema == QLatin1String("main") ? m_file : m_schemaFiles.value(schema);
    if (isMemory(file))
        return schema == QLatin1String("main") ? m_folder : file;
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

void TDatabase::StartTransaction()
{
    if (m_depth == 0) {
        // The unit sees what other programs committed until now, and writes.
        endReadSnapshot();
        if (OnServer())
            m_engine->server->begin(m_engine->writerKey);
        else
            execPlain(m_engine->db, "BEGIN IMMEDIATE");
        m_unitRolledBack = false;
        // the unit reads the latest rows: cursors that knew older ones read theirs again
        TDatabaseEngine::lookAtOtherPrograms(*this);
    }
    ++m_depth;
}

namespace {
void rollbackOpen(TDatabaseEngine &engine)
{
    if (engine.server)
        engine.server->rollback();
    else if (sqlite3_get_autocommit(engine.db) == 0)
        run(engine.db, QStringLiteral("ROLLBACK"));
}

bool engineInTransaction(const TDatabaseEngine &engine)
{
    return engine.server ? engine.server->inTransaction() : sqlite3_get_autocommit(engine.db) == 0;
}
} // namespace

void TDatabase::Commit()
{
    if (m_depth == 0)
        throw EDatabaseError(QStringLiteral("Neprobíhá žádná transakce"));
    if (m_depth > 1) {
        --m_depth;
        return;
    }
    m_depth = 0;
    // The records the unit gave back are free before its writes are, as when each was given back at once.
    try {
        for (auto &[folder, locks] : m_lockManagers)
            locks->releaseHeldRecords();
    } catch (...) {
        rollbackOpen(*m_engine);
        m_unitRolledBack = false;
        AnyTableChanged();
        throw;
    }
    // The engine ends a transaction by itself after some failures; what was written since is not kept.
    const QString notSaved = QStringLiteral("Změny nebyly uloženy, protože se nepodařilo uložit jejich část.");
    if (m_unitRolledBack || !engineInTransaction(*m_engine)) {
        m_unitRolledBack = false;
        rollbackOpen(*m_engine);
        AnyTableChanged();
        throw EDatabaseError(notSaved);
    }
    bool stored = true;
    TReadSnapshot::ProgramChanges(); // the program's other connections read the unit's changes
    try {
        if (OnServer())
            stored = m_engine->server->commit();
        else
            execPlain(m_engine->db, "COMMIT");
    } catch (...) {
        rollbackOpen(*m_engine);
        AnyTableChanged();
        throw;
    }
    if (!stored) {
        AnyTableChanged();
        throw EDatabaseError(notSaved);
    }
}

void TDatabase::Rollback()
{
    if (m_depth == 0)
        throw EDatabaseError(QStringLiteral("Neprobíhá žádná transakce"));
    if (!m_unitRolledBack) {
        rollbackOpen(*m_engine);
        AnyTableChanged();
        TReadSnapshot::ForgetReads(); // values read inside the unit are gone with it
        m_unitRolledBack = true;
        // The outer parts go on until their end; what they write meanwhile goes nowhere.
        if (m_depth > 1) {
            if (OnServer())
                m_engine->server->exec(QStringLiteral("BEGIN"));
            else
                run(m_engine->db, QStringLiteral("BEGIN"));
        }
    }
    if (--m_depth == 0) {
        rollbackOpen(*m_engine);
        m_unitRolledBack = false;
        // A rollback may run where nothing may throw: a release that fails now is retried with the
        // session's next record lock, and the session's rows go when it ends.
        for (auto &[folder, locks] : m_lockManagers)
            try {
                locks->releaseHeldRecords();
            } catch (const EDBEngineError &) {
            }
    }
}

bool TDatabase::InTransaction() const
{
    return m_depth > 0 || (engineInTransaction(*m_engine) && !ReadSnapshotOpen());
}

bool TDatabase::ReadSnapshotOpen() const
{
    return m_engine->snapshot && m_engine->snapshot->isOpen();
}

void TDatabase::endReadSnapshot()
{
    if (m_engine->snapshot)
        m_engine->snapshot->end();
}

void TDatabase::SetBusyLimit(int milliseconds)
{
    m_engine->busy.limitMs = milliseconds;
    if (OnServer()) {
        endReadSnapshot(); // a setting made inside a transaction would go with its rollback
        m_engine->server->setLockTimeout(milliseconds);
    }
}

int TDatabase::BusyLimit() const
{
    return m_engine->busy.limitMs;
}

void TDatabase::Compact(const QString &schema)
{
    if (InTransaction())
        throw EDatabaseError(QStringLiteral("Databázi nelze setřást během transakce"));
    endReadSnapshot();
    if (OnServer()) {
        QStringList tables;
        for (const QString &table : TableNames(schema))
            tables << QuoteIdentifier(serverSchema(schema)) + QLatin1Char('.') + QuoteIdentifier(table);
        if (!tables.isEmpty()) // all of them in one statement, one round trip
            m_engine->server->exec(QStringLiteral("VACUUM ") + tables.join(QLatin1Char(',')));
        return;
    }
    SqliteStatement st(m_engine->db, QStringLiteral("VACUUM %1").arg(QuoteIdentifier(schema)));
    st.exec();
}

namespace {
bool isSavepointCommand(const QString &sql)
{
    static const QRegularExpression command(QStringLiteral("^\\s*(SAVEPOINT|RELEASE|ROLLBACK\\s+TO)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return command.match(sql).hasMatch();
}
} // namespace

int TDatabase::ExecSQL(const QString &sql, const QVariantList &params)
{
    // A caller's savepoint outlives the statement: the server runs it bare, not under the savepoint that
    // guards each statement, whose release would take the caller's along.
    if (OnServer() && params.isEmpty() && isSavepointCommand(sql)) {
        m_engine->server->setGuarded(false);
        const auto guardAgain = qScopeGuard([this] { m_engine->server->setGuarded(true); });
        m_engine->server->exec(sql);
        return 0;
    }
    const TKeptStatement st(*this, sql);
    for (int i = 0; i < params.size(); ++i)
        st->bind(i + 1, params[i]);
    st->exec();
    TablesWrittenBy(*st);
    return st->changes();
}

void TDatabase::ExecScript(const QStringList &statements)
{
    if (statements.isEmpty())
        return;
    const bool ownTransaction = !InTransaction();
    const auto changed = qScopeGuard([this] { AnyTableChanged(); });
    if (OnServer()) {
        // Outside a unit of work the script is one of its own, begun and committed in the same round trip.
        if (ownTransaction)
            endReadSnapshot();
        m_engine->server->execScript(statements, ownTransaction ? m_engine->writerKey : 0);
        return;
    }
    if (ownTransaction) {
        StartTransaction();
        try {
            for (const QString &sql : statements)
                PrepareStatement(*this, sql)->exec();
            Commit();
        } catch (...) {
            Rollback();
            throw;
        }
        return;
    }
    // Inside the caller's unit of work a failure takes back only the script.
    execPlain(m_engine->db, "SAVEPOINT tovrel_script");
    try {
        for (const QString &sql : statements)
            PrepareStatement(*this, sql)->exec();
    } catch (...) {
        // the statement's error is the one to tell
        sqlite3_exec(m_engine->db, "ROLLBACK TO tovrel_script; RELEASE tovrel_script", nullptr, nullptr, nullptr);
        throw;
    }
    execPlain(m_engine->db, "RELEASE tovrel_script");
}

QVariant TDatabase::SelectValue(const QString &sql, const QVariantList &params)
{
    const TKeptStatement st(*this, sql);
    for (int i = 0; i < params.size(); ++i)
        st->bind(i + 1, params[i]);
    return st->step() ? st->column(0) : QVariant();
}

QString TDatabase::TableIdentifier(const QString &tableName)
{
    QString name = tableName.trimmed();
    if (name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        name.chop(3);
    if (name.isEmpty() || name.contains(QLatin1Char('"')) || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')))
        throw EDatabaseError(QStringLiteral("Neplatný název tabulky: %1").arg(tableName));
    return name.toUpper();
}

bool TDatabase::TableExists(const QString &schema, const QString &table) const
{
    if (OnServer())
        return !m_engine->server
                    ->query(QStringLiteral("SELECT 1 WHERE %1 IS NOT NULL").arg(ServerTableOid),
                            {serverSchema(schema), TableIdentifier(table)})
                    .empty();
    SqliteStatement st(m_engine->db, QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type='table' AND "
                                                    "upper(name)=?")
                                         .arg(QuoteIdentifier(schema)));
    st.bind(1, TableIdentifier(table));
    return st.step();
}

QStringList TDatabase::TableNames(const QString &schema) const
{
    if (OnServer()) {
        QStringList names;
        for (const QVariantList &row :
             m_engine->server->query(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = $1 AND "
                                                    "tablename NOT LIKE 'tovrel\\_%' ORDER BY tablename COLLATE \"C\""),
                                     {serverSchema(schema)}))
            names << row[0].toString();
        return names;
    }
    // The engine's own tables (sqlite_…) and the layer's (tovrel_…) are none of the program's.
    SqliteStatement st(m_engine->db, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' "
                                                    "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                                    "AND name NOT LIKE 'tovrel\\_%' ESCAPE '\\' "
                                                    "ORDER BY name")
                                         .arg(QuoteIdentifier(schema)));
    QStringList names;
    while (st.step())
        names << st.column(0).toString();
    return names;
}

QStringList TDatabase::IndexNames(const QString &schema, const QString &table) const
{
    if (OnServer()) {
        QStringList names;
        for (const TIndexInfo &index : Indexes(schema, table))
            names << index.name;
        return names;
    }
    SqliteStatement st(m_engine->db, QStringLiteral("PRAGMA %1.index_list(%2)")
                                         .arg(QuoteIdentifier(schema), QuoteIdentifier(TableIdentifier(table))));
    QStringList names;
    while (st.step())
        names.prepend(st.column(1).toString()); // listed newest first
    return names;
}

QList<TColumnInfo> TDatabase::Columns(const QString &schema, const QString &table) const
{
    const QString ident = TableIdentifier(table);
    if (OnServer())
        return serverColumns(schema, ident);
    SqliteStatement st(m_engine->db,
                       QStringLiteral("PRAGMA %1.table_info(%2)").arg(QuoteIdentifier(schema), QuoteIdentifier(ident)));
    const QByteArray schemaName = schema.toUtf8();
    QList<TColumnInfo> columns;
    while (st.step()) {
        TColumnInfo column;
        column.name = st.column(1).toString();
        column.declaredType = st.column(2).toString();
        column.notNull = st.column(3).toLongLong() != 0;
        column.defaultLiteral = st.column(4).toString();
        column.inPrimaryKey = st.column(5).toLongLong() != 0;
        const char *collation = nullptr;
        if (sqlite3_table_column_metadata(m_engine->db, schemaName.constData(), ident.toUtf8().constData(),
                                          column.name.toUtf8().constData(), nullptr, &collation, nullptr, nullptr,
                                          nullptr) == SQLITE_OK &&
            collation)
            column.collation = QString::fromUtf8(collation);
        columns << column;
    }
    return columns;
}

QList<TIndexInfo> TDatabase::Indexes(const QString &schema, const QString &table) const
{
    if (OnServer())
        return serverIndexes(schema, TableIdentifier(table));
    SqliteStatement list(m_engine->db, QStringLiteral("PRAGMA %1.index_list(%2)")
                                           .arg(QuoteIdentifier(schema), QuoteIdentifier(TableIdentifier(table))));
    QList<TIndexInfo> indexes;
    while (list.step()) {
        TIndexInfo index;
        index.name = list.column(1).toString();
        index.unique = list.column(2).toLongLong() != 0;
        SqliteStatement info(
            m_engine->db,
            QStringLiteral("PRAGMA %1.index_xinfo(%2)").arg(QuoteIdentifier(schema), QuoteIdentifier(index.name)));
        while (info.step()) {
            if (info.column(5).toLongLong() == 0)
                continue; // the row id appended to every index
            index.parts << TIndexInfo::Part{info.column(2).toString(), info.column(3).toLongLong() != 0,
                                            info.column(4).toString()};
        }
        indexes.prepend(index); // listed newest first
    }
    return indexes;
}

QStringList TDatabase::CheckTable(const QString &schema, const QString &table) const
{
    if (OnServer())
        return CheckServerTable(*m_engine->server, serverSchema(schema), TableIdentifier(table));
    SqliteStatement st(m_engine->db, QStringLiteral("PRAGMA %1.integrity_check(%2)")
                                         .arg(QuoteIdentifier(schema), QuoteIdentifier(TableIdentifier(table))));
    QStringList findings;
    while (st.step()) {
        const QString line = st.column(0).toString();
        if (line != QLatin1String("ok"))
            findings << line;
    }
    return findings;
}

void TDatabase::RebuildIndex(const QString &schema, const QString &index)
{
    if (OnServer()) {
        m_engine->server->exec(
            QStringLiteral("REINDEX INDEX %1.%2").arg(QuoteIdentifier(serverSchema(schema)), QuoteIdentifier(index)));
        return;
    }
    ExecSQL(QStringLiteral("REINDEX %1.%2").arg(QuoteIdentifier(schema), QuoteIdentifier(index)));
}

namespace {
// The statements that create a table and its indexes, the table first; empty when there is none.
QStringList createStatements(sqlite3 *db, const QString &schema, const QString &ident, QString &storedName)
{
    SqliteStatement st(db, QStringLiteral("SELECT type, name, sql FROM %1.sqlite_master WHERE "
                                          "upper(tbl_name)=? AND sql IS NOT NULL "
                                          "ORDER BY type='index', rowid")
                               .arg(QuoteIdentifier(schema)));
    st.bind(1, ident);
    QStringList statements;
    while (st.step()) {
        if (st.column(0).toString() == QLatin1String("table"))
            storedName = st.column(1).toString();
        statements << st.column(2).toString();
    }
    return storedName.isEmpty() ? QStringList() : statements;
}

const QString CopyAlias = QStringLiteral("tovrel_copy_source");
} // namespace

bool TDatabase::CopyTableFrom(const QString &sourceFolder, const QString &tableName, bool overwrite)
{
    return CopyTablesFrom(sourceFolder, {tableName}, overwrite) == 1;
}

int TDatabase::CopyTablesFrom(const QString &sourceFolder, const QStringList &tableNames, bool overwrite)
{
    QStringList idents;
    for (const QString &name : tableNames)
        idents << TableIdentifier(name);
    int copied = 0;
    // A folder on the other engine (a private copy of the shared data on a server) is read row by row.
    if (ServerOf(sourceFolder) != m_engine->serverInfo && !isMemory(sourceFolder)) {
        for (const QString &ident : std::as_const(idents)) {
            if (!copyTableAcross(sourceFolder, ident, overwrite))
                break;
            ++copied;
        }
        return copied;
    }
    AddAlias(CopyAlias, sourceFolder);
    const auto detach = qScopeGuard([this] { RemoveAlias(CopyAlias); });
    const QString source = SchemaFor(CopyAlias);
    if (source == QLatin1String("main")) { // the same file: nothing to copy
        while (copied < idents.size() && TableExists(QStringLiteral("main"), idents[copied]))
            ++copied;
        return copied;
    }
    if (OnServer())
        return copyTablesOnServer(serverSchema(source), idents, overwrite);
    const bool ownTransaction = !InTransaction();
    if (ownTransaction)
        StartTransaction();
    try {
        for (const QString &ident : std::as_const(idents)) {
            if (!copyLocalTable(source, ident, overwrite))
                break;
            ++copied;
        }
        if (ownTransaction)
            Commit();
    } catch (...) {
        if (ownTransaction)
            Rollback();
        throw;
    }
    return copied;
}

bool TDatabase::copyLocalTable(const QString &sourceSchema, const QString &ident, bool overwrite)
{
    QString storedName;
    const QStringList statements = createStatements(m_engine->db, sourceSchema, ident, storedName);
    if (statements.isEmpty())
        return false;
    if (!overwrite && TableExists(QStringLiteral("main"), ident))
        return true;
    QString oldName;
    if (!createStatements(m_engine->db, QStringLiteral("main"), ident, oldName).isEmpty())
        ExecSQL(QStringLiteral("DROP TABLE main.%1").arg(QuoteIdentifier(oldName)));
    // The stored statements name no schema: they create in the main file.
    for (const QString &sql : statements)
        ExecSQL(sql);
    ExecSQL(QStringLiteral("INSERT INTO main.%1 SELECT * FROM %2.%1")
                .arg(QuoteIdentifier(storedName), QuoteIdentifier(sourceSchema)));
    TableChanged(QStringLiteral("main"), ident);
    return true;
}

namespace {
// A column's default as the local engine writes it: a quoted text or a number, without the server's cast.
QString plainDefault(const QString &expression)
{
    QString text = expression.trimmed();
    if (text.startsWith(QLatin1Char('\'')))
        return text.left(QuotedEnd(text, 0));
    while (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')')))
        text = text.mid(1, text.size() - 2);
    return text.section(QStringLiteral("::"), 0, 0);
}

QString declaredCollation(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String("default") || name == QLatin1String("C"))
        return QStringLiteral("BINARY");
    return name.toUpper();
}
} // namespace

namespace {
// With the row id and each column's number, by which a statement's result names its columns' source.
const QString ServerColumnsSql =
    QStringLiteral("SELECT a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
                   "pg_get_expr(d.adbin, d.adrelid), co.collname, a.attnum FROM pg_attribute a "
                   "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                   "LEFT JOIN pg_collation co ON co.oid = a.attcollation "
                   "WHERE a.attrelid = %1 AND a.attnum > 0 AND NOT a.attisdropped "
                   "ORDER BY a.attnum")
        .arg(ServerTableOid);

const QString ServerIndexesSql =
    QStringLiteral("SELECT i.relname, x.indisunique, a.attname, (x.indoption[k.ord - 1] & 1) = 1, co.collname "
                   "FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
                   "CROSS JOIN LATERAL unnest(x.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord) "
                   "LEFT JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = k.attnum "
                   "LEFT JOIN pg_collation co ON co.oid = x.indcollation[k.ord - 1] "
                   "WHERE x.indrelid = %1 AND NOT x.indisprimary ORDER BY i.oid, k.ord")
        .arg(ServerTableOid);

// The identity of everything the two statements above read of a table ($1, $2): each catalogue row by its
// key, the transaction that wrote it and its place. A change, on any connection, writes new rows under a new
// transaction, and so does a restore; a database copied from a template holds rows identical to its
// source's, so equal identities mean equal definitions on any database of the server. The server's start,
// port and search path (which decides how a type is named) keep servers and sessions apart. Null when there
// is no such table; beside it the table's id. The collations are looked up by their keys as a list: as a join
// the server read its whole collation catalogue (hundreds of rows) at every open, half the statement's time.
const QString ServerTableIdentitySql =
    QStringLiteral(
        "SELECT concat_ws(' ', pg_postmaster_start_time(), current_setting('port'), current_setting('search_path'), "
        "c.oid, c.xmin, c.ctid, "
        "(SELECT string_agg(concat(a.attnum, ':', a.xmin, ':', a.ctid), ',' ORDER BY a.attnum) FROM pg_attribute a "
        "WHERE a.attrelid = c.oid AND a.attnum > 0), "
        "(SELECT string_agg(concat(d.oid, ':', d.xmin, ':', d.ctid), ',' ORDER BY d.oid) FROM pg_attrdef d "
        "WHERE d.adrelid = c.oid), "
        "(SELECT string_agg(concat(x.indexrelid, ':', x.xmin, ':', x.ctid, ':', i.xmin, ':', i.ctid), ',' "
        "ORDER BY x.indexrelid) FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid WHERE x.indrelid = c.oid), "
        "(SELECT string_agg(concat(t.oid, ':', t.xmin, ':', t.ctid, ':', n.xmin, ':', n.ctid), ',' ORDER BY t.oid) "
        "FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace "
        "WHERE t.oid IN (SELECT atttypid FROM pg_attribute WHERE attrelid = c.oid AND attnum > 0)), "
        "(SELECT string_agg(concat(co.oid, ':', co.xmin, ':', co.ctid), ',' ORDER BY co.oid) FROM pg_collation co "
        "WHERE co.oid = ANY (ARRAY(SELECT attcollation FROM pg_attribute WHERE attrelid = c.oid AND attnum > 0 "
        "UNION SELECT unnest(indcollation::oid[]) FROM pg_index WHERE indrelid = c.oid)))), c.oid "
        "FROM pg_class c WHERE c.oid = %1")
        .arg(ServerTableOid);

bool isRowId(const QVariantList &columnRow)
{
    return columnRow[0].toString() == QLatin1String("rowid");
}

QList<TColumnInfo> serverColumnsOf(const std::vector<QVariantList> &rows)
{
    QList<TColumnInfo> columns;
    for (const QVariantList &row : rows)
        if (!isRowId(row))
            columns << TColumnInfo{row[0].toString(), DeclaredColumnType(row[1].toString()),
                                   row[2].toLongLong() != 0,
                                   row[3].isNull() ? QString() : plainDefault(row[3].toString()),
                                   declaredCollation(row[4].toString())};
    return columns;
}

// Every stored column's declared type by its number, the row id's too.
QHash<int, QString> declaredTypesOf(const std::vector<QVariantList> &rows)
{
    QHash<int, QString> types;
    for (const QVariantList &row : rows)
        types.insert(row[5].toInt(), DeclaredColumnType(row[1].toString()));
    return types;
}

QList<TIndexInfo> serverIndexesOf(const std::vector<QVariantList> &rows)
{
    QList<TIndexInfo> indexes;
    for (const QVariantList &row : rows) {
        const QString name = row[0].toString();
        if (indexes.isEmpty() || indexes.back().name != name)
            indexes << TIndexInfo{name, row[1].toLongLong() != 0, {}};
        if (row[2].toString() == QLatin1String("rowid"))
            continue; // the row id every plain index ends with
        indexes.back().parts << TIndexInfo::Part{row[2].toString(), row[3].toLongLong() != 0,
                                                 row[4].isNull() ? QString() : declaredCollation(row[4].toString())};
    }
    indexes.removeIf([](const TIndexInfo &index) { return index.parts.isEmpty(); }); // the row id's own
    return indexes;
}
} // namespace

QList<TColumnInfo> TDatabase::serverColumns(const QString &schema, const QString &ident) const
{
    return serverColumnsOf(m_engine->server->queryKept(ServerColumnsSql, {serverSchema(schema), ident}));
}

QList<TIndexInfo> TDatabase::serverIndexes(const QString &schema, const QString &ident) const
{
    return serverIndexesOf(m_engine->server->queryKept(ServerIndexesSql, {serverSchema(schema), ident}));
}

void TDatabase::ReadTable(const QString &schema, const QString &table, QList<TColumnInfo> &columns,
                          QList<TIndexInfo> &indexes) const
{
    // A table that is not there has no columns, on either engine.
    if (!OnServer()) {
        columns = Columns(schema, table);
        indexes = Indexes(schema, table);
        return;
    }
    const QVariantList params{serverSchema(schema), TableIdentifier(table)};
    const auto identity = m_engine->server->queryKept(ServerTableIdentitySql, params);
    if (identity.empty() || identity[0][0].isNull()) {
        columns.clear();
        indexes.clear();
        return;
    }
    const QString key = identity[0][0].toString();
    // The statements on the table learn its columns' declared types from what was read now.
    const unsigned oid = identity[0][1].toUInt();
    if (const std::optional<TTableDefinition> known = KeptServerDefinition(key)) {
        columns = known->columns;
        indexes = known->indexes;
        m_engine->server->knowDeclaredTypes(oid, known->declaredTypes);
        return;
    }
    const auto rows = m_engine->server->queriesKept({{ServerColumnsSql, params}, {ServerIndexesSql, params}});
    const TTableDefinition read{serverColumnsOf(rows[0]), serverIndexesOf(rows[1]), declaredTypesOf(rows[0])};
    columns = read.columns;
    indexes = read.indexes;
    m_engine->server->knowDeclaredTypes(oid, read.declaredTypes);
    // Inside a unit of work the catalogue may show the unit's own changes, of which a later one of the
    // same unit could reuse a row's place; what a committed catalogue shows is final for its rows.
    if (!InTransaction())
        KeepServerDefinition(key, read);
}

int TDatabase::copyTablesOnServer(const QString &sourceSchema, const QStringList &idents, bool overwrite)
{
    // What the two schemas hold of these tables, and the source's indexes: then every copy in one piece.
    const QString names = ServerArrayLiteral(idents);
    const auto storedNames = [&](const QString &schema) {
        QHash<QString, QString> stored;
        for (const QVariantList &row : m_engine->server->query(
                 QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = $1 AND "
                                "upper(tablename) = ANY($2::text[])"),
                 {schema, names}))
            stored.insert(row[0].toString().toUpper(), row[0].toString());
        return stored;
    };
    const QHash<QString, QString> sourceTables = storedNames(sourceSchema);
    const QHash<QString, QString> targetTables = storedNames(m_engine->serverSchema);
    QHash<QString, QStringList> indexes; // upper-case table → its indexes' statements, oldest first
    for (const QVariantList &row : m_engine->server->query(
             QStringLiteral("SELECT upper(t.relname), pg_get_indexdef(x.indexrelid) FROM pg_index x "
                            "JOIN pg_class t ON t.oid = x.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace "
                            "WHERE n.nspname = $1 AND upper(t.relname) = ANY($2::text[]) ORDER BY x.indexrelid"),
             {sourceSchema, names}))
        indexes[row[0].toString()] << row[1].toString();
    const QString source = QuoteIdentifier(sourceSchema);
    const QString target = QuoteIdentifier(m_engine->serverSchema);
    QStringList script;
    QStringList copiedNames;
    int copied = 0;
    for (const QString &ident : idents) {
        const auto found = sourceTables.constFind(ident);
        if (found == sourceTables.cend())
            break;
        ++copied;
        if (targetTables.contains(ident) && !overwrite)
            continue;
        if (const auto old = targetTables.constFind(ident); old != targetTables.cend())
            script << QStringLiteral("DROP TABLE %1.%2").arg(target, QuoteIdentifier(*old));
        const QString table = QuoteIdentifier(*found);
        script << QStringLiteral("CREATE TABLE %1.%2 (LIKE %3.%2 INCLUDING DEFAULTS INCLUDING CONSTRAINTS)")
                      .arg(target, table, source);
        // The server writes an index's statement with its table's schema, which is the only one it names.
        for (QString sql : indexes.value(ident))
            script << sql.replace(QStringLiteral(" ON ") + sourceSchema + QLatin1Char('.'),
                                  QStringLiteral(" ON ") + m_engine->serverSchema + QLatin1Char('.'));
        script << QStringLiteral("INSERT INTO %1.%2 SELECT * FROM %3.%2").arg(target, table, source);
        copiedNames << ident;
    }
    if (script.isEmpty())
        return copied;
    // Outside a unit of work the copies are one of their own, begun and committed in the same round trip.
    const bool ownTransaction = !InTransaction();
    if (ownTransaction)
        endReadSnapshot();
    m_engine->server->execServerScript(script, ownTransaction ? m_engine->writerKey : 0);
    for (const QString &ident : std::as_const(copiedNames))
        TableChanged(QStringLiteral("main"), ident);
    return copied;
}

int TDatabaseEngine::copyTablesOnServer(TDatabase &target, const TDatabase &source, const QStringList &tableNames)
{
    QStringList idents;
    for (const QString &name : tableNames)
        idents << TDatabase::TableIdentifier(name);
    return target.copyTablesOnServer(source.m_engine->serverSchema, idents, true);
}

std::unique_ptr<DbStatement> PrepareStatement(const TDatabase &db, const QString &sql)
{
    if (db.m_engine->server)
        return std::make_unique<ServerStatement>(db.m_engine->server, sql);
    return std::make_unique<SqliteStatement>(TDatabaseEngine::of(db), sql, db.m_engine->snapshot.get());
}

sqlite3 *TDatabaseEngine::of(const TDatabase &database)
{
    return database.m_engine->db;
}

std::shared_ptr<TStoredRowChunks> TDatabaseEngine::rowChunksOf(const TDatabase &database)
{
    return database.m_engine->rowChunks;
}

void TDatabaseEngine::noteOtherPrograms(TDatabase &database)
{
    TDatabaseEngine &engine = *database.m_engine;
    TReadSnapshot *snapshot = engine.snapshot.get();
    if (database.m_depth > 0 || !snapshot)
        return; // inside the own unit, or a database in memory that nobody else reaches
    // Under a running event loop the look begins the turn's snapshot, so that it sees what the turn reads;
    // outside one (batch work before the loop starts) the starts of units look.
    snapshot->beforeRead();
    if (!snapshot->isOpen() || snapshot->serial() == engine.otherProgramsAt)
        return;
    lookAtOtherPrograms(database);
    engine.otherProgramsAt = snapshot->serial();
}

void TDatabaseEngine::lookAtOtherPrograms(TDatabase &database)
{
    TDatabaseEngine &engine = *database.m_engine;
    QByteArray mark;
    if (engine.server) {
        // Any transaction that wrote since shows in the server's list of transactions (this program's own
        // too, which only costs a read more).
        pg_result *r = engine.server->execPlain("SELECT pg_current_snapshot()::text");
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
            mark = QByteArray(PQgetvalue(r, 0, 0));
        PQclear(r);
    } else {
        if (!engine.dataVersion &&
            sqlite3_prepare_v2(engine.db, "PRAGMA data_version", -1, &engine.dataVersion, nullptr) != SQLITE_OK)
            return;
        if (sqlite3_step(engine.dataVersion) == SQLITE_ROW)
            mark = QByteArray::number(sqlite3_column_int64(engine.dataVersion, 0));
        sqlite3_reset(engine.dataVersion);
    }
    if (mark.isEmpty() || mark == engine.otherPrograms)
        return;
    const bool first = engine.otherPrograms.isEmpty();
    engine.otherPrograms = mark;
    if (!first)
        database.AnyTableChanged();
}

void TDatabaseEngine::endReadSnapshot(const TDatabase &database)
{
    if (database.m_engine->snapshot)
        database.m_engine->snapshot->end();
}

QString TDatabaseEngine::serverSchemaOf(const TDatabase &database)
{
    return database.m_engine->server ? database.m_engine->serverSchema : QString();
}

QString TDatabase::TableKey(const QString &schema, const QString &table)
{
    return schema + QLatin1Char('.') + TableIdentifier(table);
}

quint64 TDatabase::TableVersion(const QString &schema, const QString &table) const
{
    return TableVersion(TableKey(schema, table));
}

void TDatabase::TableChanged(const QString &schema, const QString &table)
{
    TableChanged(TableKey(schema, table));
}

void TDatabase::TablesWrittenBy(const DbStatement &statement)
{
    const std::optional<std::vector<TWrittenTable>> written = statement.writtenTables();
    if (!written) {
        AnyTableChanged();
        return;
    }
    for (const auto &[schema, table] : *written)
        TableChanged(schema, table);
}

void TDatabase::RegisterOpen(const QString &schema, const QString &table, bool exclusive)
{
    OpenCount &c = m_open[TableKey(schema, table)];
    if (c.exclusive > 0)
        throw EDBEngineError(DbErrorCode::FileLocked,
                             QStringLiteral("Tabulka %1 je otevřena výhradně").arg(TableIdentifier(table)));
    if (exclusive && c.shared > 0)
        throw EDBEngineError(DbErrorCode::TableInUse,
                             QStringLiteral("Tabulka %1 je používána").arg(TableIdentifier(table)));
    ++(exclusive ? c.exclusive : c.shared);
}

void TDatabase::UnregisterOpen(const QString &schema, const QString &table, bool exclusive)
{
    OpenCount &c = m_open[TableKey(schema, table)];
    --(exclusive ? c.exclusive : c.shared);
}
