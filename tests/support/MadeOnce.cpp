#include "tests/support/MadeOnce.h"

#include "tests/support/TestRun.h"
#include "tests/support/TestServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// Where the run keeps what is made once for its processes on this engine: what is made on the run's
// server is of no use to a process on another; empty when this process makes its own.
QString runShare()
{
    const QString run = TestRun::Folder();
    if (run.isEmpty())
        return QString();
    if (!TestServer::Active())
        return QDir(run).filePath(QStringLiteral("made/files"));
    return TestServer::OfRun() ? QDir(run).filePath(QStringLiteral("made/server")) : QString();
}

// Held while this process makes something of the run or looks whether it is made; the system lets it go
// when the process ends, also when it is killed.
class FileLock
{
public:
    explicit FileLock(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        if (m_fd < 0 || ::flock(m_fd, LOCK_EX) != 0)
            throw std::runtime_error("no lock on " + path.toStdString());
    }
    ~FileLock() { ::close(m_fd); }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

private:
    int m_fd = -1;
};

MadeOnce ofRun(const QString &share, const QString &name, const std::function<void(const MadeOnce &)> &make)
{
    const MadeOnce made{QDir(share).filePath(name), name};
    const QString mark = made.folder + QStringLiteral(".made");
    if (!QDir().mkpath(share))
        throw std::runtime_error("no folder for what the run makes once: " + share.toStdString());
    FileLock lock(made.folder + QStringLiteral(".lock"));
    if (QFile::exists(mark))
        return made;
    // What a process killed while making it left
    if (!QDir(made.folder).removeRecursively() || !QDir().mkpath(made.folder))
        throw std::runtime_error("no folder for what the run makes once: " + made.folder.toStdString());
    if (TestServer::MakesDatabases())
        TestServer::DropDatabase(name);
    make(made);
    QFile done(mark);
    if (!done.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot mark as made: " + made.folder.toStdString());
    return made;
}
} // namespace

MadeOnce MadeOnce::Of(const QString &key, const std::function<void(const MadeOnce &)> &make)
{
    const QString name = QStringLiteral("made_") +
                         QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    if (const QString share = runShare(); !share.isEmpty())
        return ofRun(share, name, make);
    static std::map<QString, std::unique_ptr<QTemporaryDir>> folders;
    auto &folder = folders[key];
    if (!folder) {
        auto made = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tovrel-made-XXXXXX"));
        if (!made->isValid())
            throw std::runtime_error("no temporary folder for " + key.toStdString());
        make(MadeOnce{made->path(), name});
        folder = std::move(made);
    }
    return MadeOnce{folder->path(), name};
}
