#include "tests/support/FolderImage.h"

#include "tests/support/ImageFiles.h"
#include "tests/support/MadeOnce.h"
#include "tests/support/TestServer.h"

bool CopyFolderImage(const QString &key, const QString &folder, const std::function<void(const QString &)> &make)
{
    if (TestServer::Active())
        return false;
    const MadeOnce image =
        MadeOnce::Of(QStringLiteral("folder ") + key, [&make](const MadeOnce &place) { make(place.folder); });
    CopyImageFiles(image.folder, folder);
    return true;
}
