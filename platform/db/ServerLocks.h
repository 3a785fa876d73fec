#pragma once

#include "platform/db/TLockManager.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ServerConnection;

// The lock table of a data folder kept on the database server, shared by every station that works on
// the data root: sessions and their table and record locks, keyed by the folder's place under the root.
// A session holds an advisory lock of the server for as long as its connection lives, so the locks of
// a station that died (its connection gone) are recognised and removed before any decision. Every
// decision runs in a transaction under one more advisory lock, so two stations never decide at once.
// The lock tables of a program's folders on one database share one connection: each is one more backend
// the server starts and ends otherwise, and the folders of one program never decide at once.
class ServerLocks
{
public:
    // The first half of the advisory lock that each session's connection holds; the second is its id.
    static constexpr int SessionLockClass = 0x7476;

    // localAlive tells whether a process of this station lives: its death is known here at once, while
    // the server learns it only when its connection breaks.
    ServerLocks(const QString &connectionInfo, const QString &folderKey, const TLockManager::Session &self,
                std::function<bool(const TLockManager::Session &)> localAlive);
    ~ServerLocks();
    ServerLocks(const ServerLocks &) = delete;
    ServerLocks &operator=(const ServerLocks &) = delete;

    void acquireTable(const QString &table, bool exclusive);
    void releaseTable(const QString &table, bool exclusive);
    void lockRecord(const QString &table, const QString &recordKey);
    void unlockRecord(const QString &table, const QString &recordKey);
    void setUserName(const QString &userName);
    // The live sessions of the folder, this one excluded.
    QList<TLockManager::Session> otherSessions() const;

private:
    template <typename F>
    void decide(F &&step);
    void purgeDeadSessions();
    // Whether a session of this station, as its row reads, still has its process.
    bool livesHere(const QVariantList &session) const;

    std::shared_ptr<ServerConnection> m_conn;
    QString m_folder;
    TLockManager::Session m_self;
    std::function<bool(const TLockManager::Session &)> m_localAlive;
};
