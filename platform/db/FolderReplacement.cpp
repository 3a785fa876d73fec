#include "platform/db/FolderReplacement.h"

#include "platform/db/DbErrors.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/FolderPath.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <map>
#include <memory>

namespace {

// Every data file under a folder, a folder's own file that its company's file took the place of too:
// on a server each of them names a schema that may hold tables.
QStringList dataFilesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, {TDatabase::fileName(), TDatabase::CompanyFileName()}, QDir::Files | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir::cleanPath(it.next());
    files.sort();
    return files;
}

// What one server does in its transaction: the schemas of the old folders go, those of the new folders
// take the names of their places.
struct ServerWork
{
    QString connectThrough; // a data file of the folders, whose schema the work drops or renames anyway
    QStringList drop;
    QList<QPair<QString, QString>> rename; // schema of the staged file → schema of its place
    std::unique_ptr<TDatabase> db;
};

void addDrop(ServerWork &work, const QString &file)
{
    if (const QString schema = ServerSchemaOfFile(file); !work.drop.contains(schema))
        work.drop << schema;
}

bool schemaExists(ServerConnection &server, const QString &schema)
{
    return !server.query(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = $1"), {schema}).empty();
}

void startWork(ServerWork &work)
{
    work.db->StartTransaction();
    ServerConnection &server = *TDatabaseEngine::serverOf(*work.db);
    for (const QString &schema : std::as_const(work.drop))
        server.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(QuoteIdentifier(schema)));
    for (const auto &[from, to] : std::as_const(work.rename))
        if (schemaExists(server, from))
            server.exec(QStringLiteral("ALTER SCHEMA %1 RENAME TO %2").arg(QuoteIdentifier(from), QuoteIdentifier(to)));
}

[[noreturn]] void failMove(const QString &folder)
{
    throw EDatabaseError(QStringLiteral("Nepodařilo se přesunout adresář %1.").arg(QDir::toNativeSeparators(folder)));
}

} // namespace

TFolderReplacement::~TFolderReplacement()
{
    if (!m_committed)
        putBack();
}

void TFolderReplacement::Replace(const QString &staged, const QString &target)
{
    m_moves.push_back(Move{CleanFolderPath(staged), CleanFolderPath(target), {}});
}

void TFolderReplacement::Remove(const QString &folder)
{
    m_moves.push_back(Move{CleanFolderPath(folder), {}, {}});
}

void TFolderReplacement::Commit()
{
    // The schemas are named from the places the folders have before anything moves.
    std::map<QString, ServerWork> work; // by server
    for (const Move &move : m_moves) {
        const QString place = move.to.isEmpty() ? move.from : move.to;
        const QString server = TDatabase::ServerOf(place);
        if (!move.to.isEmpty() && TDatabase::ServerOf(move.from) != server)
            failMove(move.from);
        if (server.isEmpty())
            continue;
        ServerWork &w = work[server];
        for (const QString &file : dataFilesUnder(place)) {
            addDrop(w, file);
            w.connectThrough = file;
        }
        if (move.to.isEmpty())
            continue;
        for (const QString &file : dataFilesUnder(move.from)) {
            const QString placed = QDir(move.to).filePath(QDir(move.from).relativeFilePath(file));
            addDrop(w, placed);
            w.rename << qMakePair(ServerSchemaOfFile(file), ServerSchemaOfFile(placed));
            w.connectThrough = file;
        }
    }
    for (auto &[server, w] : work) {
        if (w.connectThrough.isEmpty())
            continue;
        w.db = TDatabase::OpenDataFile(w.connectThrough, QString(), server);
        if (m_busyLimitMs >= 0)
            w.db->SetBusyLimit(m_busyLimitMs);
    }
    moveFolders();
    try {
        // Every server's part is done before any is committed.
        for (auto &[server, w] : work)
            if (w.db)
                startWork(w);
        for (auto &[server, w] : work)
            if (w.db)
                w.db->Commit();
    } catch (...) {
        for (auto &[server, w] : work)
            if (w.db && w.db->InTransaction())
                w.db->Rollback();
        putBack();
        throw;
    }
    m_committed = true;
    // The old folders' tables went with the transaction: what is left of them are plain files.
    for (const Move &move : m_moves)
        if (!move.aside.isEmpty())
            QDir(move.aside).removeRecursively();
}

void TFolderReplacement::moveFolders()
{
    for (Move &move : m_moves) {
        const QString place = move.to.isEmpty() ? move.from : move.to;
        if (QFileInfo::exists(place)) {
            const QString aside = FreeNameBeside(place, QStringLiteral("puvodni"));
            if (!QDir().rename(place, aside)) {
                putBack();
                failMove(place);
            }
            move.aside = aside;
        }
        if (move.to.isEmpty())
            continue;
        QDir().mkpath(QFileInfo(move.to).absolutePath());
        if (!QDir().rename(move.from, move.to)) {
            putBack();
            failMove(move.to);
        }
        move.placed = true;
    }
}

// The staged folders go back to where they were built, the old ones to their places.
void TFolderReplacement::putBack()
{
    for (auto it = m_moves.rbegin(); it != m_moves.rend(); ++it) {
        if (it->placed && QDir().rename(it->to, it->from))
            it->placed = false;
        const QString place = it->to.isEmpty() ? it->from : it->to;
        if (!it->aside.isEmpty() && !QFileInfo::exists(place) && QDir().rename(it->aside, place))
            it->aside.clear();
    }
}

QString FreeNameBeside(const QString &folder, const QString &what)
{
    const QFileInfo info(QDir::cleanPath(folder));
    for (int n = 1;; ++n) {
        const QString name = info.absolutePath() + QStringLiteral("/.%1-%2-%3").arg(info.fileName(), what).arg(n);
        if (!QFileInfo::exists(name))
            return name;
    }
}

bool RemoveDataFolder(const QString &folder)
{
    if (!QFileInfo::exists(folder))
        return true;
    try {
        TFolderReplacement removal;
        removal.Remove(folder);
        removal.Commit();
    } catch (const std::exception &) {
        return false;
    }
    return !QFileInfo::exists(folder);
}
