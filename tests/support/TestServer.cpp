#include "tests/support/TestServer.h"

#include "platform/db/ServerConnection.h"
#include "platform/db/ServerConnectionPool.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "tests/support/TestRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTcpServer>

#include <memory>
#include <mutex>
#include <stdexcept>

#include <pwd.h>
#include <unistd.h>

namespace {
// The server's programs: the newest installed version of Debian's layout, else those on the PATH.
QString serverBinaries()
{
    if (const QString own = qEnvironmentVariable("TOVREL_PG_BINDIR"); !own.isEmpty())
        return own;
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &v : found)
        if (QFileInfo::exists(versions.filePath(v + QStringLiteral("/bin/initdb"))))
            return versions.filePath(v + QStringLiteral("/bin"));
    const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
    return initdb.isEmpty() ? QString() : QFileInfo(initdb).absolutePath();
}

// The system user the server runs as, made by its Debian package: the server refuses root. Empty for the
// current user.
QString serverUser()
{
    if (geteuid() != 0)
        return QString();
    if (!getpwnam("postgres"))
        throw std::runtime_error("running as root and there is no system user postgres to run the server");
    return QStringLiteral("postgres");
}

int freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        throw std::runtime_error("no free port on the loopback address");
    return probe.serverPort();
}

constexpr const char *ServerVariable = "TOVREL_TEST_SERVER";
// The data roots whose folders' schemas are named from their place under them, for the test's child
// processes: without them a child names them from the whole path and finds none of the roots' tables.
constexpr const char *ServerRootVariable = "TOVREL_TEST_SERVER_ROOT";
constexpr QChar RootsSeparator = u'\n';

// The server this process makes and drops its databases on, for the client programs.
struct ServerPlace
{
    QString bin;
    QString socketFolder;
    int port = 0;
    bool ofRun = false;
    QString main; // the connection string of this process's main database
};

ServerPlace &serverPlace()
{
    static ServerPlace place;
    return place;
}

QString runServerFolder(const QString &runFolder)
{
    return QDir(runFolder).filePath(QStringLiteral("server"));
}

// Written once the run's server takes connections.
QString runServerPortFile(const QString &runFolder)
{
    return QDir(runServerFolder(runFolder)).filePath(QStringLiteral("port"));
}

// One of the server's programs, as the server's user.
void runAsServer(const QString &program, const QStringList &arguments)
{
    QProcess process;
    const QString path = QDir(serverBinaries()).filePath(program);
    if (const QString user = serverUser(); user.isEmpty())
        process.start(path, arguments);
    else
        process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), user, QStringLiteral("--"), path} + arguments);
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(QStringLiteral("%1 failed: %2 %3")
                                     .arg(program, QString::fromLocal8Bit(process.readAllStandardError()),
                                          QString::fromLocal8Bit(process.readAllStandardOutput()))
                                     .toStdString());
}

QString connectionString(const QString &socketFolder, int port, const QString &database)
{
    return QStringLiteral("host=%1 port=%2 user=tovrel dbname=%3").arg(socketFolder).arg(port).arg(database);
}

// A new server in Folder, which its user gets: its data made and started on a free port of the loopback
// address, with the databases tovrel and the empty template. Answers the port.
int startServer(const QString &folder, int maxConnections)
{
    if (serverBinaries().isEmpty())
        throw std::runtime_error("the PostgreSQL server is not installed (scripts/setup installs it)");
    if (const QString user = serverUser(); !user.isEmpty()) {
        const passwd *owner = getpwnam(user.toLocal8Bit().constData());
        if (chown(QFile::encodeName(folder).constData(), owner->pw_uid, owner->pw_gid) != 0)
            throw std::runtime_error("cannot give the server's folder to the user postgres");
    }
    const QString data = QDir(folder).filePath(QStringLiteral("data"));
    const QString log = QDir(folder).filePath(QStringLiteral("server.log"));
    runAsServer(QStringLiteral("initdb"), {QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"),
                                           QStringLiteral("-U"), QStringLiteral("tovrel"), QStringLiteral("-E"),
                                           QStringLiteral("UTF8"), QStringLiteral("--locale=C"), QStringLiteral("--no-sync")});
    // The probe's port is free only until the probe closes: another run may take it before the server
    // binds it, and the start fails. A fresh port is then tried.
    constexpr int attempts = 4;
    int port = 0;
    for (int attempt = 1;; ++attempt) {
        port = freeLoopbackPort();
        const QString options = QStringLiteral("-k %1 -p %2 -c listen_addresses=127.0.0.1 -c fsync=off "
                                               "-c synchronous_commit=off -c full_page_writes=off "
                                               "-c max_connections=%3")
                                    .arg(folder)
                                    .arg(port)
                                    .arg(maxConnections);
        try {
            // pg_ctl -w polls the server until it takes connections.
            runAsServer(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-l"),
                                                   log, QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120"),
                                                   QStringLiteral("start")});
            break;
        } catch (const std::exception &e) {
            QFile file(log);
            const QString said = file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
            if (attempt == attempts || !said.contains(QLatin1String("could not bind")))
                throw std::runtime_error(std::string(e.what()) + "\n" + said.right(2000).toStdString());
        }
    }
    for (const QString &database : {QStringLiteral("tovrel"), TestServer::EmptyTemplate()})
        runAsServer(QStringLiteral("createdb"), {QStringLiteral("-h"), folder, QStringLiteral("-p"), QString::number(port),
                                                 QStringLiteral("-U"), QStringLiteral("tovrel"), database});
    // The first connection makes what the program needs in every database; the template has it then.
    ServerConnection prepare(connectionString(folder, port, TestServer::EmptyTemplate()));
    return port;
}

void stopServer(const QString &folder)
{
    runAsServer(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), QDir(folder).filePath(QStringLiteral("data")),
                                           QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"),
                                           QStringLiteral("stop")});
}

// Once the process Pid is gone: the server in ServerFolder stopped, if one runs there, and Removed and Also
// removed. Its channels go nowhere: CTest waits for a test's output until every process holding it ends.
void watch(qint64 pid, const QString &serverFolder, const QString &removed, const QString &also)
{
    QProcess watcher;
    watcher.setProgram(QStringLiteral("sh"));
    watcher.setArguments(
        {QStringLiteral("-c"),
         QStringLiteral("tail --pid=\"$0\" -f /dev/null; "
                        "if [ -f \"$2/data/postmaster.pid\" ]; then "
                        "if [ -n \"$3\" ]; then runuser -u \"$3\" -- \"$1\" -D \"$2/data\" -m immediate stop; "
                        "else \"$1\" -D \"$2/data\" -m immediate stop; fi; fi; rm -rf -- \"$4\" ${5:+\"$5\"}"),
         QString::number(pid), QDir(serverBinaries()).filePath(QStringLiteral("pg_ctl")), serverFolder, serverUser(),
         removed, also});
    watcher.setStandardInputFile(QProcess::nullDevice());
    watcher.setStandardOutputFile(QProcess::nullDevice());
    watcher.setStandardErrorFile(QProcess::nullDevice());
    if (!watcher.startDetached())
        throw std::runtime_error("the watcher of the test server did not start");
}
} // namespace

TestServer::TestServer()
    : m_dir(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tovrel-pg-XXXXXX")))
    , m_database(QStringLiteral("tovrel"))
{
    if (!m_dir->isValid())
        throw std::runtime_error("no temporary folder for the server");
    // The server outlives a test program that crashes or is killed: the watcher stops it and removes its
    // folder when the program is gone. Started first, so that it also ends a server that fails half way.
    watch(QCoreApplication::applicationPid(), m_dir->path(), m_dir->path(), QString());
    m_dir->setAutoRemove(false); // the watcher removes it, after the server stopped
    m_socketFolder = m_dir->path();
    m_port = startServer(m_dir->path(), 200);
}

TestServer::TestServer(OfRunTag)
    : m_database(UniqueName(QStringLiteral("tovrel")))
{
    const ServerPlace &place = serverPlace();
    m_socketFolder = place.socketFolder;
    m_port = place.port;
    CreateDatabase(m_database, EmptyTemplate());
}

TestServer::~TestServer()
{
    try {
        if (m_dir)
            stopServer(m_dir->path());
        else
            DropDatabase(m_database);
    } catch (const std::exception &) {
        // the server goes with the program or the run anyway
    }
}

QString TestServer::connectionInfo() const
{
    return connectionString(m_socketFolder, m_port, m_database);
}

std::unique_ptr<TestServer> TestServer::ApplyTestEngine()
{
    const QString runFolder = TestRun::Folder();
    if (const QString shared = qEnvironmentVariable(ServerVariable); !shared.isEmpty()) {
        TDatabase::SetServer(QString(), shared); // a child process of a test: its parent's server
        for (const QString &root : qEnvironmentVariable(ServerRootVariable).split(RootsSeparator, Qt::SkipEmptyParts))
            TDatabase::SetServer(root, shared);
        return nullptr;
    }
    if (qEnvironmentVariable("TOVREL_TEST_ENGINE").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) != 0)
        return nullptr;
    std::unique_ptr<TestServer> server;
    QFile port(runServerPortFile(runFolder));
    if (!runFolder.isEmpty() && port.open(QIODevice::ReadOnly)) {
        serverPlace() =
            ServerPlace{serverBinaries(), runServerFolder(runFolder), port.readAll().trimmed().toInt(), true, QString()};
        server.reset(new TestServer(OfRunTag{}));
    } else {
        server = std::make_unique<TestServer>();
        serverPlace() = ServerPlace{serverBinaries(), server->m_socketFolder, server->m_port, false, QString()};
    }
    serverPlace().main = server->connectionInfo();
    qputenv(ServerVariable, server->connectionInfo().toUtf8());
    TDatabase::SetServer(QString(), server->connectionInfo());
    return server;
}

bool TestServer::Active()
{
    return !TDatabase::ServerOf(QDir::tempPath()).isEmpty();
}

bool TestServer::MakesDatabases()
{
    return !serverPlace().bin.isEmpty();
}

bool TestServer::OfRun()
{
    return serverPlace().ofRun;
}

QString TestServer::Shared()
{
    if (const QString shared = qEnvironmentVariable(ServerVariable); !shared.isEmpty())
        return shared;
    static const std::unique_ptr<TestServer> own = std::make_unique<TestServer>();
    return own->connectionInfo();
}

void TestServer::StartForRun(const QString &runFolder)
{
    const QString folder = runServerFolder(runFolder);
    if (!QDir().mkpath(folder))
        throw std::runtime_error("no folder for the run's server");
    // Room for the connections of every test process and its stations at once.
    const int port = startServer(folder, 1000);
    QSaveFile file(runServerPortFile(runFolder));
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(port)) < 0 || !file.commit())
        throw std::runtime_error("the run's server's port could not be written down");
}

void TestServer::StopForRun(const QString &runFolder)
{
    if (!QFileInfo::exists(runServerPortFile(runFolder)))
        return;
    stopServer(runServerFolder(runFolder));
    if (!QFile::remove(runServerPortFile(runFolder)))
        throw std::runtime_error("the run's stopped server's port could not be removed");
}

void TestServer::WatchRun(const QString &runFolder, qint64 run, const QString &also)
{
    watch(run, runServerFolder(runFolder), runFolder, also);
}

namespace {
// Databases are made and dropped through one connection this process keeps to the server's first
// database, which is never copied nor dropped: a client program for each took two new processes on the
// machine and a new server process at every case.
void runMaintenance(const QString &sql)
{
    static std::mutex lock;
    static std::unique_ptr<ServerConnection> connection;
    const std::lock_guard guard(lock);
    const ServerPlace &place = serverPlace();
    if (place.bin.isEmpty())
        throw std::runtime_error("this test run has no server of its own");
    if (!connection || !connection->connected())
        connection = std::make_unique<ServerConnection>(
            connectionString(place.socketFolder, place.port, QStringLiteral("tovrel")));
    connection->exec(sql);
}
} // namespace

void TestServer::CreateDatabase(const QString &name, const QString &templateName)
{
    // Copied file by file: a company's database is thousands of small tables, which the default copy
    // writes again page by page through the log, at several times the server's work per test. The server
    // copies only a database nobody is connected to: the connections this program keeps idle are closed.
    ServerConnectionPool::CloseIdle();
    runMaintenance(QStringLiteral("CREATE DATABASE %1 STRATEGY file_copy TEMPLATE %2")
                       .arg(QuoteIdentifier(name), QuoteIdentifier(templateName)));
}

void TestServer::DropDatabase(const QString &name)
{
    // A forced drop that still finds a connection ends it and then waits a tenth of a second for it to go:
    // the idle connections this program keeps are closed first, as before a copy.
    ServerConnectionPool::CloseIdle();
    runMaintenance(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QuoteIdentifier(name)));
}

QString TestServer::ConnectionTo(const QString &database)
{
    const ServerPlace &place = serverPlace();
    return connectionString(place.socketFolder, place.port, database);
}

QString TestServer::UniqueName(const QString &stem)
{
    static int made = 0;
    return QStringLiteral("%1_%2_%3").arg(stem).arg(QCoreApplication::applicationPid()).arg(++made);
}

TestServerDatabase::TestServerDatabase(const QString &root, const QString &templateName)
    : TestServerDatabase(root.isEmpty() ? QStringList() : QStringList{root}, templateName)
{
}

TestServerDatabase::TestServerDatabase(const QStringList &roots, const QString &templateName)
    : m_roots(roots)
{
    if (!TestServer::MakesDatabases())
        return;
    m_name = TestServer::UniqueName(QStringLiteral("test"));
    TestServer::CreateDatabase(m_name, templateName);
    const QString connection = TestServer::ConnectionTo(m_name);
    TDatabase::SetServer(QString(), connection);
    QStringList clean;
    for (const QString &root : roots) {
        TDatabase::SetServer(root, connection);
        clean << QDir::cleanPath(root);
    }
    if (!clean.isEmpty())
        qputenv(ServerRootVariable, clean.join(RootsSeparator).toUtf8());
    qputenv(ServerVariable, connection.toUtf8()); // the test's child processes
}

TestServerDatabase::~TestServerDatabase()
{
    if (m_name.isEmpty())
        return;
    const QString main = serverPlace().main;
    TDatabase::SetServer(QString(), main);
    for (const QString &root : m_roots)
        TDatabase::SetServer(root, main);
    if (!m_roots.isEmpty())
        qunsetenv(ServerRootVariable);
    qputenv(ServerVariable, main.toUtf8());
    try {
        TestServer::DropDatabase(m_name);
    } catch (const std::exception &) {
        // the server goes with the run anyway
    }
}
