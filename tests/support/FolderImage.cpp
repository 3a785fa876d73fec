#include "tests/support/FolderImage.h"

#include "platform/db/TDatabase.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/MadeOnce.h"

#include <QDir>
#include <QStringList>

#include <stdexcept>

namespace {
// A part's folder in the image, which a fixture's folder of the case copies.
QString partFolder(const QString &image, std::size_t part)
{
    return QDir(image).filePath(QString::number(part));
}

MadeOnce imageOf(const std::vector<FolderImagePart> &parts)
{
    QStringList keys;
    for (const FolderImagePart &part : parts)
        keys << part.key;
    return MadeOnce::Of(QStringLiteral("folders ") + keys.join(QStringLiteral(" + ")), [&parts](const MadeOnce &place) {
        const bool server = TestServer::MakesDatabases();
        if (server)
            TestServer::CreateDatabase(place.name, TestServer::EmptyTemplate());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const QString folder = partFolder(place.folder, i);
            if (!QDir().mkpath(folder))
                throw std::runtime_error("no folder for an image: " + folder.toStdString());
            if (server)
                TDatabase::SetServer(folder, TestServer::ConnectionTo(place.name));
            parts[i].make(folder);
        }
        // Its connections are closed by now (the makers' tables are gone): the server copies only a
        // database nobody uses.
    });
}
} // namespace

std::unique_ptr<TestServerDatabase> StartFromFolderImage(const std::vector<FolderImagePart> &parts)
{
    if (TestServer::Active() && !TestServer::MakesDatabases())
        throw std::runtime_error("a child process of a test on its parent's server makes no database of its own");
    const MadeOnce image = imageOf(parts);
    QStringList roots;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        CopyImageFiles(partFolder(image.folder, i), parts[i].folder);
        if (!roots.contains(parts[i].folder))
            roots << parts[i].folder;
    }
    return std::make_unique<TestServerDatabase>(roots, TestServer::MakesDatabases() ? image.name
                                                                                    : TestServer::EmptyTemplate());
}

bool CopyFolderImage(const QString &key, const QString &folder, const std::function<void(const QString &)> &make)
{
    if (TestServer::Active())
        return false;
    const MadeOnce image = imageOf({FolderImagePart{key, folder, make}});
    CopyImageFiles(partFolder(image.folder, 0), folder);
    return true;
}
