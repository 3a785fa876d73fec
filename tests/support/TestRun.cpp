#include "tests/support/TestRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {
constexpr const char *RunsVariable = "TOVREL_TEST_RUNS";
// The run's folder as a test process found it, for its child processes: their parent is no CTest.
constexpr const char *FolderVariable = "TOVREL_TEST_RUN_FOLDER";

QString noted()
{
    if (const QString known = qEnvironmentVariable(FolderVariable); !known.isEmpty())
        return known;
    // No note: CTest was told to leave the fixture out; the process then makes what it needs itself.
    QFile note(TestRun::Note());
    if (note.fileName().isEmpty() || !note.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(note.readAll()).trimmed();
}
} // namespace

QString TestRun::Folder()
{
    static const QString folder = [] {
        const QString found = noted();
        if (found.isEmpty() || !QFileInfo(found).isDir())
            return QString();
        qputenv(FolderVariable, found.toUtf8());
        return found;
    }();
    return folder;
}

QString TestRun::Note()
{
    const QString runs = qEnvironmentVariable(RunsVariable);
    return runs.isEmpty() ? QString() : QDir(runs).filePath(QString::number(getppid()));
}
