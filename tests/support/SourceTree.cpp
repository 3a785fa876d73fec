#include "tests/support/SourceTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <stdexcept>

namespace {

QString SourceRoot()
{
    const QString given = qEnvironmentVariable("TOVREL_SOURCE_DIR");
    if (!given.isEmpty())
        return given;
    QFile cache(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("CMakeCache.txt")));
    if (cache.open(QIODevice::ReadOnly)) {
        const QByteArray key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
        while (!cache.atEnd()) {
            const QByteArray line = cache.readLine().trimmed();
            if (line.startsWith(key))
                return QString::fromUtf8(line.mid(key.size()));
        }
    }
    throw std::runtime_error("the source tree is unknown: set TOVREL_SOURCE_DIR");
}

} // namespace

QString SourceTreePath(const QString &relative)
{
    static const QString root = SourceRoot();
    return QDir(root).filePath(relative);
}
