/*
 * Makes a relative folder absolute against the current directory; symbolic links stay unresolved.
 */
#include "platform/db/FolderPath.h"

#include <QDir>

QString CleanFolderPath(const QString &folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}
