#include "data/update/UpdateSource.h"

QString UpdateAreaPath(UpdateArea area, bool folderSpelling)
{
    switch (area) {
    case UpdateArea::Root:
        return QString();
    case UpdateArea::Defs:
        return folderSpelling ? QStringLiteral("2006/Defs") : QStringLiteral("2006/defs");
    case UpdateArea::Lists:
        return folderSpelling ? QStringLiteral("2006/Lists") : QStringLiteral("2006/lists");
    case UpdateArea::Program:
        return QStringLiteral("2006/tovrel");
    }
    return QString();
}

QString UpdateManifestPath(UpdateArea area, const QString &name)
{
    const QString folder = UpdateAreaPath(area, false);
    return folder.isEmpty() ? name : folder + u'/' + name;
}
