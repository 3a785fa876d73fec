#pragma once

#include "platform/sys/Exception.h"

#include <QString>
#include <QStringList>

class EDBEngineError;
class TLockManager;

// Whether another program works on a data folder, from the folder's lock table: a maintenance, backup
// or restore run is refused while another live session holds the folder. Nothing of anyone else's is
// removed; sessions of programs that died no longer count.

class EDatabaseInUse : public Exception
{
public:
    using Exception::Exception;
};

// With Locks (this program's own session on the folder) the folder is in use when another session
// holds it; without, any live session counts. A folder without data is not in use.
bool IsFolderLocked(const QString &folder, const TLockManager *locks = nullptr);
// Whether anyone ever kept a session in the folder's lock table.
bool HasLockTable(const QString &folder);
// The folder or any of its subfolders at any depth.
bool IsDatabaseInUse(const QString &folder);
void CheckDatabaseNotInUse(const QString &folder, const TLockManager *locks = nullptr);
// The users who work on the folder through Locks, this one first.
void GetBdeUserNames(const TLockManager &locks, QStringList &list);
int GetBdeUserCount(const TLockManager &locks);

// A record or table held by another user; UserName is the holder named by a record lock.
bool IsLockConflict(const EDBEngineError &e, QString &userName);
bool IsKeyViolation(const std::exception &e);
