#include "platform/db/FolderUsers.h"

#include "platform/db/SqliteStatement.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TLockManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// A session's byte in the session file stays locked while its process lives.
bool SessionAlive(int sessionFile, qint64 id)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = off_t(id);
    lock.l_len = 1;
    if (::fcntl(sessionFile, F_OFD_GETLK, &lock) != 0)
        return true; // cannot tell: count it as a live holder
    return lock.l_type != F_UNLCK;
}

bool FolderUsedByOther(const QString &folder)
{
    if (!TDatabase::ServerOf(folder).isEmpty()) {
        try {
            const TLockManager probe(folder, QString());
            return !probe.otherProgramUsers().isEmpty();
        } catch (...) {
            return true; // cannot tell: count it as used
        }
    }
    const QString locks = QDir(folder).filePath(TLockManager::fileName());
    const QString sessions = QDir(folder).filePath(QStringLiteral("tables.sessions"));
    if (!QFileInfo::exists(locks) || !QFileInfo::exists(sessions))
        return false;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(locks).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return true;
    }
    sqlite3_busy_timeout(db, 5000);
    const int sessionFile = ::open(QFile::encodeName(sessions).constData(), O_RDONLY | O_CLOEXEC);
    bool used = false;
    try {
        SqliteStatement st(db, QStringLiteral("SELECT id, station, pid FROM tovrel_sessions"));
        const QString station = QSysInfo::machineHostName();
        const qint64 pid = QCoreApplication::applicationPid();
        while (!used && st.step()) {
            if (st.column(1).toString() == station && st.columnInt64(2) == pid)
                continue;
            used = sessionFile < 0 || SessionAlive(sessionFile, st.columnInt64(0));
        }
    } catch (...) {
        used = true;
    }
    if (sessionFile >= 0)
        ::close(sessionFile);
    sqlite3_close_v2(db);
    return used;
}

} // namespace

bool IsFolderUsedByOtherProgram(const QString &folder)
{
    if (FolderUsedByOther(folder))
        return true;
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (FolderUsedByOther(it.next()))
            return true;
    return false;
}
