#include "tests/data/update/GoldenFiles.h"
#include "tests/support/SourceTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QByteArray GoldenFile(const QString &name)
{
    QFile file(SourceTreePath(QStringLiteral("tests/data/update/golden/") + name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
