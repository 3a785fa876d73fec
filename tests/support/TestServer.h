#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A private PostgreSQL server for one test executable: made in a temporary folder, listening on its
// own socket there and on a free port of the loopback address only, trusting its local users (it holds
// nothing but test data), stopped and removed when the object goes. Started as an unprivileged system
// user when the tests run as root, since the server refuses root.
class TestServer
{
public:
    // Throws std::runtime_error with the reason when the server does not come up.
    TestServer();
    ~TestServer();
    TestServer(const TestServer &) = delete;
    TestServer &operator=(const TestServer &) = delete;

    // A libpq connection string for the test database.
    QString connectionInfo() const;

    // The engine the tests run on: TOVREL_TEST_ENGINE=postgresql puts every data folder of this process on
    // a private server (its child processes on the same one); answers the server started, if any.
    static std::unique_ptr<TestServer> ApplyTestEngine();
    // Whether this run keeps its data folders on a server (a test of the local files skips then).
    static bool Active();
    // A server for a test that needs one on either engine: this run's own, else one started at the first
    // call and stopped when the program ends. Child processes of the test do not learn of the latter.
    static QString Shared();

    // On this run's own server: a database made from a template database (copied as it is, so nobody may
    // be connected to the template) and dropped again, whoever is still connected. The connection
    // string of a database of this run's server.
    static void CreateDatabase(const QString &name, const QString &templateName);
    static void DropDatabase(const QString &name);
    static QString ConnectionTo(const QString &database);
    // The empty database every test database starts from: the program's collations made already.
    static QString EmptyTemplate() { return QStringLiteral("tovrel_template"); }

private:
    QString run(const QString &program, const QStringList &arguments) const;

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_user; // the system user the server runs as; empty for the current one
    int m_port = 0;
};

// On the server engine, every folder of the test keeps its tables in a database of its own, made for the
// object from a template database (by default an empty one) and dropped when it goes: what one test
// leaves on the server neither slows the tests after it nor meets them. A template made for a data root
// (its folders' schemas named from their place under it) is given that root. Nothing on local files.
class TestServerDatabase
{
public:
    explicit TestServerDatabase(const QString &root = QString(),
                                const QString &templateName = TestServer::EmptyTemplate());
    ~TestServerDatabase();
    TestServerDatabase(const TestServerDatabase &) = delete;
    TestServerDatabase &operator=(const TestServerDatabase &) = delete;

    // The database's name on the server; empty on local files.
    const QString &Name() const { return m_name; }

private:
    QString m_root;
    QString m_name; // empty on local files
};
