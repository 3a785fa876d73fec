#include "data/update/UpdateNames.h"

#include <QStringList>

bool IsPlainUpdateName(const QString &name)
{
    if (name.isEmpty() || name.contains(QStringLiteral("..")) || name == u".")
        return false;
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-' && c != u'.')
            return false;
    return true;
}

bool IsPlainRelativeFolder(const QString &folder)
{
    if (folder.isEmpty())
        return true;
    QString f = folder;
    f.replace(u'\\', u'/');
    if (f.endsWith(u'/'))
        f.chop(1);
    const QStringList parts = f.split(u'/');
    for (const QString &part : parts)
        if (!IsPlainUpdateName(part))
            return false;
    return true;
}

bool IsSafeArchivePath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(u'\\'))
        return false;
    QString p = path;
    if (p.endsWith(u'/'))
        p.chop(1);
    const QStringList parts = p.split(u'/');
    for (const QString &part : parts)
        if (!IsPlainUpdateName(part))
            return false;
    return true;
}
