#include "lib/util/DatabaseInUse.h"

#include "lib/util/FileTree.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TLockManager.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The sessions are kept beside the file that holds the folder's tables: the company file's for a shared
// folder of a company kept in one, and for the company's folder itself. Empty: the folder has no data.
QString sessionFolder(const QString &folder)
{
    if (const QString file = TDatabase::DataFileOf(folder); QFileInfo::exists(file))
        return QFileInfo(file).absolutePath();
    if (QFileInfo::exists(QDir(folder).filePath(TDatabase::CompanyFileName())))
        return folder;
    return {};
}
} // namespace

bool IsFolderLocked(const QString &folder, const TLockManager *locks)
{
    if (locks)
        return locks->inUseByOthers();
    const QString sessions = sessionFolder(folder);
    if (sessions.isEmpty())
        return false;
    try {
        const TLockManager probe(sessions, QString());
        return probe.inUseByOthers();
    } catch (...) {
        return false; // an inaccessible folder reads as not locked
    }
}

bool HasLockTable(const QString &folder)
{
    return QFileInfo::exists(
        QDir(QFileInfo(TDatabase::DataFileOf(folder)).absolutePath()).filePath(TLockManager::fileName()));
}

bool IsDatabaseInUse(const QString &folder)
{
    if (IsFolderLocked(folder))
        return true;
    QStringList subFolders;
    ListSubFolders(folder, subFolders, true);
    for (const QString &sub : subFolders)
        if (IsFolderLocked(sub))
            return true;
    return false;
}

void CheckDatabaseNotInUse(const QString &folder, const TLockManager *locks)
{
    if (IsFolderLocked(folder, locks))
        throw EDatabaseInUse(QStringLiteral("Databáze %1 je právě používána").arg(folder));
}

void GetBdeUserNames(const TLockManager &locks, QStringList &list)
{
    list << locks.userNames();
}

int GetBdeUserCount(const TLockManager &locks)
{
    return int(locks.userNames().size());
}

bool IsLockConflict(const EDBEngineError &e, QString &userName)
{
    userName.clear();
    bool conflict = false;
    for (int i = 0; i < e.ErrorCount(); ++i) {
        const TDBErrorEntry &entry = e.Errors(i);
        if (entry.ErrorCode != DbErrorCode::RecordLocked && entry.ErrorCode != DbErrorCode::TableInUse)
            continue;
        conflict = true;
        const qsizetype colon = entry.Message.indexOf(QLatin1Char(':'));
        // The data layer words its lock refusal in Czech; an English engine text says "user".
        const QString lower = entry.Message.toLower();
        const bool namesUser = lower.contains(QLatin1String("user")) || lower.contains(QStringLiteral("uživatel"));
        if (entry.ErrorCode == DbErrorCode::RecordLocked && namesUser && colon >= 0)
            userName = entry.Message.mid(colon + 1).trimmed();
    }
    return conflict;
}

bool IsKeyViolation(const std::exception &e)
{
    const auto *engine = dynamic_cast<const EDBEngineError *>(&e);
    return engine && engine->HasCode(DbErrorCode::KeyViolation);
}
