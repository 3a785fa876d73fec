#include "tests/data/update/GoldenFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QByteArray GoldenFile(const QString &name)
{
    QFile file(QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("golden/") + name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
