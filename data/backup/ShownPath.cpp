/*
 * Converts "/" through Qt, so Windows shows "data/x" as "data\x".
 */
#include "data/backup/ShownPath.h"

#include <QDir>

QString ShownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}
