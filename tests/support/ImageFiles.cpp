#include "tests/support/ImageFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

void CopyImageFiles(const QString &from, const QString &to)
{
    const QDir source(from);
    QDirIterator files(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString name = files.fileName();
        const QString place = source.relativeFilePath(file);
        const bool setting = !place.contains(u'/') || (place.count(u'/') == 1 && place.startsWith(u"DATAPRG/"));
        if (setting || name.contains(QLatin1String(".locks")) || name.contains(QLatin1String(".sessions")) ||
            name.endsWith(QLatin1String("-shm")))
            continue;
        const QString target = QDir(to).filePath(place);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        if (!QFile::copy(file, target))
            throw std::runtime_error("an image could not be copied: " + file.toStdString());
    }
    QDirIterator folders(from, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (folders.hasNext())
        QDir().mkpath(QDir(to).filePath(source.relativeFilePath(folders.next())));
}
