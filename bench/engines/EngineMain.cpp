// Every benchmark of this folder on local files and on a private PostgreSQL server started for the run
// (as the tests start theirs); without a server installed, on local files only.
#include "bench/engines/EngineSites.h"

#include "platform/db/TDatabase.h"
#include "tests/support/TestServer.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <stdexcept>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir local;
    QTemporaryDir onServer;
    QList<QPair<QString, QString>> roots{{QStringLiteral("sqlite"), local.path()}};
    std::unique_ptr<TestServer> server;
    try {
        server = std::make_unique<TestServer>();
        TDatabase::SetServer(onServer.path(), server->connectionInfo());
        roots.append({QStringLiteral("server"), onServer.path()});
    } catch (const std::runtime_error &e) {
        std::fprintf(stderr, "no server, local files only: %s\n", e.what());
    }
    RegisterOnEngines(roots);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseAll();
    return 0;
}
