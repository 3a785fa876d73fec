#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A private PostgreSQL server for the tests, listening on its own socket in its folder and on a free port
// of the loopback address only, trusting its local users (it holds nothing but test data), run as an
// unprivileged system user when the tests run as root, since the server refuses root. In a CTest run the
// server entries share one, which the run's fixture starts in the run's folder and stops (TestRun.h); a
// test executable started by hand starts its own in a temporary folder and stops it when it ends. Either
// is stopped and removed when the run or the program is killed.
class TestServer
{
public:
    // This process's own server. Throws std::runtime_error with the reason when it does not come up.
    TestServer();
    ~TestServer();
    TestServer(const TestServer &) = delete;
    TestServer &operator=(const TestServer &) = delete;

    // A libpq connection string for this process's main database.
    QString connectionInfo() const;

    // The engine the tests run on: TOVREL_TEST_ENGINE=postgresql puts every data folder of this process on
    // a server (its child processes on the same one): the run's, in a database of this process's own, else
    // one started here. Answers what to keep until the process ends, if anything.
    static std::unique_ptr<TestServer> ApplyTestEngine();
    // Whether this run keeps its data folders on a server (a test of the local files skips then).
    static bool Active();
    // Whether this process makes and drops its databases on a server: not on local files, nor as a child
    // process of a test on its parent's server.
    static bool MakesDatabases();
    // Whether this process keeps them on the server of its CTest run, which the run's other processes share.
    static bool OfRun();
    // A server for a test that needs one on either engine: this run's own, else one started at the first
    // call and stopped when the program ends. Child processes of the test do not learn of the latter.
    static QString Shared();

    // The server of a CTest run, in the run's folder; the watcher started with the folder stops it when the
    // run (the process Run) is gone before it was stopped. Throws when it does not come up.
    static void StartForRun(const QString &runFolder);
    static void StopForRun(const QString &runFolder);
    // Stops the run's server, if it was started, and removes the run's folder and Also, once the process
    // Run is gone: what a killed run leaves behind.
    static void WatchRun(const QString &runFolder, qint64 run, const QString &also);

    // On this process's server: a database made from a template database (copied as it is, so nobody may
    // be connected to the template) and dropped again, if there, whoever is still connected. The
    // connection string of a database of this process's server.
    static void CreateDatabase(const QString &name, const QString &templateName);
    static void DropDatabase(const QString &name);
    static QString ConnectionTo(const QString &database);
    // The empty database every test database starts from: the program's collations made already.
    static QString EmptyTemplate() { return QStringLiteral("tovrel_template"); }
    // A database name of this process alone: the processes of a run share its server.
    static QString UniqueName(const QString &stem);

private:
    struct OfRunTag
    {};
    explicit TestServer(OfRunTag);

    std::unique_ptr<QTemporaryDir> m_dir; // the own server's folder; none on the run's server
    QString m_socketFolder;
    int m_port = 0;
    QString m_database; // this process's main database
};

// On the server engine, every folder of the test keeps its tables in a database of its own, made for the
// object from a template database (by default an empty one) and dropped when it goes: what one test
// leaves on the server neither slows the tests after it nor meets them. A template made for data roots
// (their folders' schemas named from their place under them) is given those roots. Nothing on local files.
class TestServerDatabase
{
public:
    explicit TestServerDatabase(const QString &root = QString(),
                                const QString &templateName = TestServer::EmptyTemplate());
    TestServerDatabase(const QStringList &roots, const QString &templateName);
    ~TestServerDatabase();
    TestServerDatabase(const TestServerDatabase &) = delete;
    TestServerDatabase &operator=(const TestServerDatabase &) = delete;

    // The database's name on the server; empty on local files.
    const QString &Name() const { return m_name; }

private:
    QStringList m_roots;
    QString m_name; // empty on local files
};
