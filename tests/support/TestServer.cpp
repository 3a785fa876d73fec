#include "tests/support/TestServer.h"

#include "platform/db/ServerConnection.h"
#include "platform/db/TDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>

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

int freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        throw std::runtime_error("no free port on the loopback address");
    return probe.serverPort();
}

constexpr const char *ServerVariable = "TOVREL_TEST_SERVER";
// The data root whose folders' schemas are named from their place under it, for the test's child
// processes: without it a child names them from the whole path and finds none of the root's tables.
constexpr const char *ServerRootVariable = "TOVREL_TEST_SERVER_ROOT";

// This run's own server, for the client programs that make and drop its databases.
struct OwnServer
{
    QString bin;
    QString socketFolder;
    int port = 0;
};

OwnServer &ownServer()
{
    static OwnServer own;
    return own;
}

void runClient(const QString &program, const QStringList &arguments)
{
    const OwnServer &own = ownServer();
    if (own.bin.isEmpty())
        throw std::runtime_error("this test run has no server of its own");
    QProcess process;
    process.start(QDir(own.bin).filePath(program),
                  QStringList{QStringLiteral("-h"), own.socketFolder, QStringLiteral("-p"), QString::number(own.port),
                              QStringLiteral("-U"), QStringLiteral("tovrel")} +
                      arguments);
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(QStringLiteral("%1 failed: %2")
                                     .arg(program, QString::fromLocal8Bit(process.readAllStandardError()))
                                     .toStdString());
}
} // namespace

TestServer::TestServer()
    : m_dir(QDir::tempPath() + QStringLiteral("/tovrel-pg-XXXXXX"))
{
    m_bin = serverBinaries();
    if (m_bin.isEmpty())
        throw std::runtime_error("the PostgreSQL server is not installed (scripts/setup installs it)");
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder for the server");
    if (geteuid() == 0) {
        // The server's own system user, made by its Debian package.
        const passwd *user = getpwnam("postgres");
        if (!user)
            throw std::runtime_error("running as root and there is no system user postgres to run the server");
        m_user = QStringLiteral("postgres");
        if (chown(QFile::encodeName(m_dir.path()).constData(), user->pw_uid, user->pw_gid) != 0)
            throw std::runtime_error("cannot give the server's folder to the user postgres");
    }
    const QString data = m_dir.filePath(QStringLiteral("data"));
    run(QStringLiteral("initdb"), {QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"),
                                   QStringLiteral("-U"), QStringLiteral("tovrel"), QStringLiteral("-E"),
                                   QStringLiteral("UTF8"), QStringLiteral("--locale=C"), QStringLiteral("--no-sync")});
    // The probe's port is free only until the probe closes: another run may take it before the server
    // binds it, and the start fails. A fresh port is then tried.
    constexpr int attempts = 4;
    for (int attempt = 1;; ++attempt) {
        m_port = freeLoopbackPort();
        const QString options = QStringLiteral("-k %1 -p %2 -c listen_addresses=127.0.0.1 -c fsync=off "
                                               "-c synchronous_commit=off -c full_page_writes=off "
                                               "-c max_connections=200")
                                    .arg(m_dir.path())
                                    .arg(m_port);
        try {
            // pg_ctl -w polls the server until it takes connections.
            run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-l"),
                                           m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
                                           QStringLiteral("-t"), QStringLiteral("120"), QStringLiteral("start")});
            break;
        } catch (const std::exception &e) {
            QFile log(m_dir.filePath(QStringLiteral("server.log")));
            const QString said = log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
            if (attempt == attempts || !said.contains(QLatin1String("could not bind")))
                throw std::runtime_error(std::string(e.what()) + "\n" + said.right(2000).toStdString());
        }
    }
    // The server outlives a test program that crashes or is killed: a watcher stops it and removes its
    // folder when the program is gone.
    QProcess::startDetached(
        QStringLiteral("sh"),
        {QStringLiteral("-c"),
         QStringLiteral("tail --pid=\"$0\" -f /dev/null 2>/dev/null; "
                        "if [ -n \"$3\" ]; then runuser -u \"$3\" -- \"$1\" -D \"$2\" -m immediate stop; "
                        "else \"$1\" -D \"$2\" -m immediate stop; fi >/dev/null 2>&1; rm -rf \"$4\""),
         QString::number(QCoreApplication::applicationPid()), QDir(m_bin).filePath(QStringLiteral("pg_ctl")), data,
         m_user, m_dir.path()});
    for (const QString &database : {QStringLiteral("tovrel"), EmptyTemplate()})
        run(QStringLiteral("createdb"),
            {QStringLiteral("-h"), m_dir.path(), QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-U"),
             QStringLiteral("tovrel"), database});
    // The first connection makes what the program needs in every database; the template has it then.
    ServerConnection prepare(
        QStringLiteral("host=%1 port=%2 user=tovrel dbname=%3").arg(m_dir.path()).arg(m_port).arg(EmptyTemplate()));
}

TestServer::~TestServer()
{
    try {
        run(QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"),
             QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
    } catch (const std::exception &) {
        // the folder goes anyway
    }
}

QString TestServer::connectionInfo() const
{
    return QStringLiteral("host=%1 port=%2 user=tovrel dbname=tovrel").arg(m_dir.path()).arg(m_port);
}

QString TestServer::run(const QString &program, const QStringList &arguments) const
{
    QProcess process;
    const QString path = QDir(m_bin).filePath(program);
    if (m_user.isEmpty())
        process.start(path, arguments);
    else
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), m_user, QStringLiteral("--"), path} + arguments);
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(QStringLiteral("%1 failed: %2 %3")
                                     .arg(program, QString::fromLocal8Bit(process.readAllStandardError()),
                                          QString::fromLocal8Bit(process.readAllStandardOutput()))
                                     .toStdString());
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

std::unique_ptr<TestServer> TestServer::ApplyTestEngine()
{
    if (const QString shared = qEnvironmentVariable(ServerVariable); !shared.isEmpty()) {
        TDatabase::SetServer(QString(), shared); // a child process of a test: its parent's server
        if (const QString root = qEnvironmentVariable(ServerRootVariable); !root.isEmpty())
            TDatabase::SetServer(root, shared);
        return nullptr;
    }
    if (qEnvironmentVariable("TOVREL_TEST_ENGINE").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) != 0)
        return nullptr;
    auto server = std::make_unique<TestServer>();
    ownServer() = OwnServer{server->m_bin, server->m_dir.path(), server->m_port};
    qputenv(ServerVariable, server->connectionInfo().toUtf8());
    TDatabase::SetServer(QString(), server->connectionInfo());
    return server;
}

bool TestServer::Active()
{
    return !TDatabase::ServerOf(QDir::tempPath()).isEmpty();
}

QString TestServer::Shared()
{
    if (const QString shared = qEnvironmentVariable(ServerVariable); !shared.isEmpty())
        return shared;
    static const std::unique_ptr<TestServer> own = std::make_unique<TestServer>();
    return own->connectionInfo();
}

void TestServer::CreateDatabase(const QString &name, const QString &templateName)
{
    // Copied file by file: a company's database is thousands of small tables, which the default copy
    // writes again page by page through the log, at several times the server's work per test.
    runClient(QStringLiteral("createdb"),
              {QStringLiteral("--strategy=file_copy"), QStringLiteral("-T"), templateName, name});
}

void TestServer::DropDatabase(const QString &name)
{
    runClient(QStringLiteral("dropdb"), {QStringLiteral("--force"), name});
}

QString TestServer::ConnectionTo(const QString &database)
{
    const OwnServer &own = ownServer();
    return QStringLiteral("host=%1 port=%2 user=tovrel dbname=%3").arg(own.socketFolder).arg(own.port).arg(database);
}

TestServerDatabase::TestServerDatabase(const QString &root, const QString &templateName)
    : m_root(root)
{
    if (ownServer().bin.isEmpty())
        return; // local files, or a child process of a test on its parent's server
    static int made = 0;
    m_name = QStringLiteral("test_%1").arg(++made);
    TestServer::CreateDatabase(m_name, templateName);
    const QString connection = TestServer::ConnectionTo(m_name);
    TDatabase::SetServer(QString(), connection);
    if (!root.isEmpty()) {
        TDatabase::SetServer(root, connection);
        qputenv(ServerRootVariable, QDir::cleanPath(root).toUtf8());
    }
    qputenv(ServerVariable, connection.toUtf8()); // the test's child processes
}

TestServerDatabase::~TestServerDatabase()
{
    if (m_name.isEmpty())
        return;
    const QString main = TestServer::ConnectionTo(QStringLiteral("tovrel"));
    TDatabase::SetServer(QString(), main);
    if (!m_root.isEmpty()) {
        TDatabase::SetServer(m_root, main);
        qunsetenv(ServerRootVariable);
    }
    qputenv(ServerVariable, main.toUtf8());
    try {
        TestServer::DropDatabase(m_name);
    } catch (const std::exception &) {
        // the server goes with the run anyway
    }
}
