/*
 * Builds the absolute path of a picture from a folder and a bare file name, rejecting names that
 * could lead elsewhere.
 */
#include "stock/forms/CardPicture.h"

#include <QDir>
#include <QFileInfo>

QString CardPicturePath(const QString &folder, const QString &fileName)
{
    const QString name = fileName.trimmed();
    if (folder.trimmed().isEmpty() || name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') ||
        name.contains(u'\\') || name.contains(u':') || QDir::isAbsolutePath(name))
        return {};
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(root + u'/' + name);
    // Compares parents after cleaning, so the result lies directly in root.
    if (QFileInfo(path).absolutePath() != root)
        return {};
    return path;
}
