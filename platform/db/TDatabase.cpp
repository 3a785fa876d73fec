#include "platform/db/TDatabase.h"

#include "platform/db/CzechCollation.h"
#include "platform/db/DbErrors.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/SqlIdentifier.h"
#include "platform/db/TLockManager.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <set>

#include <pwd.h>
#include <unistd.h>

namespace {

QString cleanFolder(const QString &folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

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
QByteArray fileUri(const QString &folder, bool readOnly)
{
    if (isMemory(folder))
        return folder.toUtf8();
    const QString file = filePath(folder);
    QUrl url = QUrl::fromLocalFile(file);
    if (readOnly)
        url.setQuery(QFileInfo(QFileInfo(file).absolutePath()).isWritable() ? QStringLiteral("mode=ro")
                                                                            : QStringLiteral("mode=ro&immutable=1"));
    return url.toEncoded();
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

[[noreturn]] void failOpen(const QString &folder, const EngineResult &result)
{
    const QString where = QDir::toNativeSeparators(folder);
    switch (result.code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        throw EDBEngineError(DbErrorCode::EngineFailure,
                             QStringLiteral("Soubor %1 ve složce dat %2 je poškozen. Obnovte data ze zálohy.")
                                 .arg(TDatabase::fileName(), where));
    case SQLITE_READONLY:
    case SQLITE_PERM:
        throw EDBEngineError(DbErrorCode::EngineFailure,
                             QStringLiteral("Do složky dat %1 nelze zapisovat.").arg(where));
    case SQLITE_CANTOPEN:
        throw EDBEngineError(
            DbErrorCode::EngineFailure,
            QStringLiteral("Soubor %1 ve složce dat %2 nelze otevřít.").arg(TDatabase::fileName(), where));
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
} // namespace

TDatabase::TDatabase(const QString &folder, OpenMode mode)
    : m_folder(isMemory(folder) ? folder : cleanFolder(folder))
    , m_engine(std::make_unique<TDatabaseEngine>())
{
    checkFolder(m_folder, mode);
    m_file = filePath(m_folder);
    m_readOnly = !writable(m_folder);
    try {
        openFile();
    } catch (...) {
        sqlite3_close_v2(m_engine->db);
        throw;
    }
    m_userName = lockUserName();
    programUser().databases.insert(this);
    installLockManagers();
}

void TDatabase::openFile()
{
    const QByteArray uri = fileUri(m_folder, m_readOnly);
    const int flags =
        (m_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_URI;
    if (sqlite3_open_v2(uri.constData(), &m_engine->db, flags, nullptr) != SQLITE_OK)
        failOpen(m_folder, {sqlite3_errcode(m_engine->db), QString::fromUtf8(sqlite3_errmsg(m_engine->db))});
    m_engine->busy.installOn(m_engine->db);
    CzechCollation::registerOn(m_engine->db);
    // Reading the schema reads the file's header, so a damaged file shows here and not at some later table.
    for (const QString &sql :
         {QStringLiteral("PRAGMA foreign_keys=OFF"), QStringLiteral("SELECT count(*) FROM sqlite_master")})
        if (const EngineResult r = run(m_engine->db, sql); r.code != SQLITE_OK)
            failOpen(m_folder, r);
    if (!isMemory(m_folder) && !m_readOnly)
        if (const EngineResult r = run(m_engine->db, QStringLiteral("PRAGMA journal_mode=WAL")); r.code != SQLITE_OK)
            failOpen(m_folder, r);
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
    programUser().databases.erase(this);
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
        if (TLockManager *locks = LockManager(folder))
            locks->unlockRecord(table, recordKey);
    };
}

TLockManager *TDatabase::LockManager(const QString &folder)
{
    if (folder.isEmpty() || isMemory(folder))
        return nullptr;
    const QString clean = cleanFolder(folder);
    if (!writable(clean))
        return nullptr; // nobody writes there, so there is nothing to lock
    auto it = m_lockManagers.find(clean);
    if (it == m_lockManagers.end())
        it = m_lockManagers.emplace(clean, std::make_unique<TLockManager>(clean, m_userName)).first;
    return it->second.get();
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
    const QString clean = cleanFolder(folder);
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
    checkFolder(cleanFolder(companyFolder), OpenMode::CreateFolder);
    const QString file = QDir(cleanFolder(companyFolder)).filePath(CompanyFileName());
    sqlite3 *db = nullptr;
    const QByteArray uri = QUrl::fromLocalFile(file).toEncoded();
    const int rc =
        sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    const auto close = qScopeGuard([db] { sqlite3_close_v2(db); });
    if (rc != SQLITE_OK)
        failOpen(companyFolder, {rc, QString::fromUtf8(sqlite3_errmsg(db))});
    if (const EngineResult r = run(db, QStringLiteral("PRAGMA journal_mode=WAL")); r.code != SQLITE_OK)
        failOpen(companyFolder, r);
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
    const bool readOnly = !writable(folder);
    const QString schema = QuoteIdentifier(schemaName);
    EngineResult r = run(m_engine->db, QStringLiteral("ATTACH DATABASE ? AS %1").arg(schema),
                         QString::fromUtf8(fileUri(folder, readOnly)));
    if (r.code != SQLITE_OK)
        failOpen(folder, r);
    r = run(m_engine->db, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(schema));
    if (r.code == SQLITE_OK && !isMemory(folder) && !readOnly)
        r = run(m_engine->db, QStringLiteral("PRAGMA %1.journal_mode=WAL").arg(schema));
    if (r.code != SQLITE_OK) {
        run(m_engine->db, QStringLiteral("DETACH DATABASE %1").arg(schema));
        failOpen(folder, r);
    }
    m_schemaFiles.insert(schemaName, filePath(folder));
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
    const QString clean = isMemory(folder) ? folder : cleanFolder(folder);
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
    sessionAliases().insert(alias.toLower(), isMemory(folder) ? folder : cleanFolder(folder));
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
    const QString clean = cleanFolder(databaseName);
    if (const QString schema = schemaOfFile(filePath(clean)); !schema.isEmpty())
        return schema;
    const QString alias = QStringLiteral("db%1").arg(++m_generatedAliases);
    AddAlias(alias, clean);
    return m_aliasSchemas.value(alias);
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
        execPlain(m_engine->db, "BEGIN IMMEDIATE");
        m_unitRolledBack = false;
    }
    ++m_depth;
}

namespace {
void rollbackOpen(sqlite3 *db)
{
    if (sqlite3_get_autocommit(db) == 0)
        run(db, QStringLiteral("ROLLBACK"));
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
    // The engine ends a transaction by itself after some failures; what was written since is not kept.
    if (m_unitRolledBack || sqlite3_get_autocommit(m_engine->db) != 0) {
        m_unitRolledBack = false;
        rollbackOpen(m_engine->db);
        AnyTableChanged();
        throw EDatabaseError(QStringLiteral("Změny nebyly uloženy, protože se nepodařilo uložit jejich část."));
    }
    try {
        execPlain(m_engine->db, "COMMIT");
    } catch (...) {
        rollbackOpen(m_engine->db);
        AnyTableChanged();
        throw;
    }
}

void TDatabase::Rollback()
{
    if (m_depth == 0)
        throw EDatabaseError(QStringLiteral("Neprobíhá žádná transakce"));
    if (!m_unitRolledBack) {
        rollbackOpen(m_engine->db);
        AnyTableChanged();
        m_unitRolledBack = true;
        // The outer parts go on until their end; what they write meanwhile goes nowhere.
        if (m_depth > 1)
            run(m_engine->db, QStringLiteral("BEGIN"));
    }
    if (--m_depth == 0) {
        rollbackOpen(m_engine->db);
        m_unitRolledBack = false;
    }
}

bool TDatabase::InTransaction() const
{
    return m_depth > 0 || sqlite3_get_autocommit(m_engine->db) == 0;
}

void TDatabase::SetBusyLimit(int milliseconds)
{
    m_engine->busy.limitMs = milliseconds;
}

int TDatabase::BusyLimit() const
{
    return m_engine->busy.limitMs;
}

void TDatabase::Compact(const QString &schema)
{
    if (InTransaction())
        throw EDatabaseError(QStringLiteral("Databázi nelze setřást během transakce"));
    SqliteStatement st(m_engine->db, QStringLiteral("VACUUM %1").arg(QuoteIdentifier(schema)));
    st.exec();
}

int TDatabase::ExecSQL(const QString &sql, const QVariantList &params)
{
    SqliteStatement st(m_engine->db, sql);
    for (int i = 0; i < params.size(); ++i)
        st.bind(i + 1, params[i]);
    st.exec();
    AnyTableChanged();
    return sqlite3_changes(m_engine->db);
}

QVariant TDatabase::SelectValue(const QString &sql, const QVariantList &params)
{
    SqliteStatement st(m_engine->db, sql);
    for (int i = 0; i < params.size(); ++i)
        st.bind(i + 1, params[i]);
    return st.step() ? st.column(0) : QVariant();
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
    SqliteStatement st(m_engine->db, QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type='table' AND "
                                                    "upper(name)=?")
                                         .arg(QuoteIdentifier(schema)));
    st.bind(1, TableIdentifier(table));
    return st.step();
}

QStringList TDatabase::TableNames(const QString &schema) const
{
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
    SqliteStatement st(m_engine->db, QStringLiteral("PRAGMA %1.index_list(%2)")
                                         .arg(QuoteIdentifier(schema), QuoteIdentifier(TableIdentifier(table))));
    QStringList names;
    while (st.step())
        names.prepend(st.column(1).toString()); // listed newest first
    return names;
}

QStringList TDatabase::CheckTable(const QString &schema, const QString &table) const
{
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
    const QString ident = TableIdentifier(tableName);
    AddAlias(CopyAlias, sourceFolder);
    const auto detach = qScopeGuard([this] { RemoveAlias(CopyAlias); });
    if (SchemaFor(CopyAlias) == QLatin1String("main"))
        return TableExists(QStringLiteral("main"), ident); // the same file: nothing to copy
    QString storedName;
    const QStringList statements = createStatements(m_engine->db, SchemaFor(CopyAlias), ident, storedName);
    if (statements.isEmpty())
        return false;
    if (!overwrite && TableExists(QStringLiteral("main"), ident))
        return true;
    const bool ownTransaction = !InTransaction();
    if (ownTransaction)
        StartTransaction();
    try {
        QString oldName;
        if (!createStatements(m_engine->db, QStringLiteral("main"), ident, oldName).isEmpty())
            ExecSQL(QStringLiteral("DROP TABLE main.%1").arg(QuoteIdentifier(oldName)));
        // The stored statements name no schema: they create in the main file.
        for (const QString &sql : statements)
            ExecSQL(sql);
        ExecSQL(QStringLiteral("INSERT INTO main.%1 SELECT * FROM %2.%1")
                    .arg(QuoteIdentifier(storedName), QuoteIdentifier(SchemaFor(CopyAlias))));
        if (ownTransaction)
            Commit();
    } catch (...) {
        if (ownTransaction)
            Rollback();
        throw;
    }
    TableChanged(QStringLiteral("main"), ident);
    return true;
}

sqlite3 *TDatabaseEngine::of(const TDatabase &database)
{
    return database.m_engine->db;
}

QString TDatabase::key(const QString &schema, const QString &table)
{
    return schema + QLatin1Char('.') + TableIdentifier(table);
}

quint64 TDatabase::TableVersion(const QString &schema, const QString &table) const
{
    return m_globalVersion + m_tableVersions.value(key(schema, table));
}

void TDatabase::TableChanged(const QString &schema, const QString &table)
{
    ++m_tableVersions[key(schema, table)];
}

void TDatabase::RegisterOpen(const QString &schema, const QString &table, bool exclusive)
{
    OpenCount &c = m_open[key(schema, table)];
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
    OpenCount &c = m_open[key(schema, table)];
    --(exclusive ? c.exclusive : c.shared);
}
