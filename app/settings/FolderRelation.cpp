#include "app/settings/FolderRelation.h"

#include "data/ProgramFolders.h"

#include <QDir>

bool IsSubFolderOf(const QString &folder, const QString &parent)
{
    const QString base = QDir::cleanPath(QDir(FromStoredPath(parent)).absolutePath()) + QLatin1Char('/');
    return QDir::cleanPath(QDir(FromStoredPath(folder)).absolutePath()).startsWith(base);
}
