#include "tests/support/TestRun.h"
#include "tests/support/TestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

#include <unistd.h>

// The fixture of a CTest run, run by CTest as tests of their own around the others (cmake/TovrelLayers.cmake):
//   tovrel_test_run begin          makes the run's folder and notes it for the run's processes (TestRun.h)
//   tovrel_test_run server         starts the run's server in the run's folder
//   tovrel_test_run stop-server    stops it
//   tovrel_test_run end            removes the run's folder and its note
// A watcher started with the folder stops the server and removes both once the run (CTest, the parent of
// this program) is gone, also when it is killed before its end.
namespace {
void begin()
{
    const QString note = TestRun::Note();
    if (note.isEmpty())
        throw std::runtime_error("CTest names no folder for the runs' notes (TOVREL_TEST_RUNS)");
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tovrel-run-XXXXXX"));
    if (!folder.isValid() || !QDir().mkpath(QFileInfo(note).absolutePath()))
        throw std::runtime_error("no folder for the test run");
    // The server's own user reaches its folder inside.
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ExeGroup | QFileDevice::ExeOther);
    TestServer::WatchRun(folder.path(), getppid(), note);
    folder.setAutoRemove(false);
    QSaveFile file(note);
    if (!file.open(QIODevice::WriteOnly) || file.write(folder.path().toUtf8()) < 0 || !file.commit())
        throw std::runtime_error("the test run's folder could not be noted in " + note.toStdString());
}

QString runFolder()
{
    const QString folder = TestRun::Folder();
    if (folder.isEmpty())
        throw std::runtime_error("the test run has no folder: its beginning did not run");
    return folder;
}

void end()
{
    const QString folder = runFolder();
    TestServer::StopForRun(folder);
    if (!QDir(folder).removeRecursively() || !QFile::remove(TestRun::Note()))
        throw std::runtime_error("the test run's folder could not be removed: " + folder.toStdString());
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString command = arguments.value(1);
    try {
        if (command == u"begin" && arguments.size() == 2)
            begin();
        else if (command == u"server" && arguments.size() == 2)
            TestServer::StartForRun(runFolder());
        else if (command == u"stop-server" && arguments.size() == 2)
            TestServer::StopForRun(runFolder());
        else if (command == u"end" && arguments.size() == 2)
            end();
        else {
            std::fprintf(stderr, "usage: tovrel_test_run begin | server | stop-server | end\n");
            return 2;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tovrel_test_run %s: %s\n", qPrintable(command), e.what());
        return 1;
    }
    return 0;
}
