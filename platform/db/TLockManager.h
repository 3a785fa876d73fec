#pragma once

#include "platform/db/BusyWait.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

struct sqlite3;
class ServerLocks;

// Table and record locks between the processes that work on one data folder. The locks live in a
// file of their own beside the folder's tables ("tables.locks"), so that a lock never waits for a
// transaction on the tables and never shows among them or in their copies. Every change to them runs
// under SQLite's write lock, so two processes never decide on the same lock at once. A process that died leaves rows
// behind: they are recognised (the process is gone, or its session byte in the folder's session file is no longer
// locked) and removed before any decision. A folder whose tables are on a database server keeps its locks
// there instead (ServerLocks), where every station of the data root meets them, and only an empty file
// in the lock file's place.
class TLockManager
{
public:
    TLockManager(const QString &folder, const QString &userName);
    ~TLockManager();
    TLockManager(const TLockManager &) = delete;
    TLockManager &operator=(const TLockManager &) = delete;

    void acquireTable(const QString &table, bool exclusive);
    void releaseTable(const QString &table, bool exclusive);
    void lockRecord(const QString &table, const QString &recordKey);
    void unlockRecord(const QString &table, const QString &recordKey);
    // Inside a unit of work on the folder's tables, whose writes no other program can make before it
    // ends: the lock is given back with this session's next record lock (on local files in the same
    // write of the lock file) or by releaseHeldRecords at the unit's end, whichever comes first.
    // Locked again before, it stays this session's.
    void unlockRecordLater(const QString &table, const QString &recordKey);
    void releaseHeldRecords();
    void setUserName(const QString &userName);

    static QString fileName() { return QStringLiteral("tables.locks"); }

    bool inUseByOthers() const;
    // The users of the live sessions of other programs; the other connections of this process are
    // none of them.
    QStringList otherProgramUsers() const;
    QStringList userNames() const;
    // The computers with a program still working on the folder, this one among them.
    QStringList liveStations() const;

    struct Session
    {
        qint64 id = 0;
        QString station;
        QString userName;
        qint64 pid = 0;
        QString started; // the process's start time, to tell a reused process id apart
    };

    class KeptStatements; // the lock table's statements, prepared once

private:
    void open();
    bool openLockFile();
    void closeLockFile();
    void rebuildLockFile();
    void registerSession();
    void purgeDeadSessions();
    void deleteHeldRecords();
    bool isAlive(const Session &s) const;
    QList<Session> otherSessions() const;
    [[noreturn]] void fail(const QString &what) const;

    QString m_folder;
    Session m_self;
    std::unique_ptr<ServerLocks> m_server;
    std::unique_ptr<KeptStatements> m_kept;
    sqlite3 *m_db = nullptr;
    TBusyWait m_busy;
    int m_sessionFile = -1;
    // record locks given back but not yet deleted from the lock file: table key and record key
    std::vector<std::pair<QString, QString>> m_held;
};
