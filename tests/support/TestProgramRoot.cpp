#include "tests/support/TestProgramRoot.h"

#include "data/PrgParam.h"
#include "data/schema/DataImage.h"
#include "lib/util/FileTree.h"
#include "platform/db/TDatabase.h"

#include <QDir>
#include <QTemporaryDir>

#include <stdexcept>

namespace {
const QString ImageDatabase = QStringLiteral("tovrel_image");

QString imageOf(const QString &root)
{
    return QDir(root).filePath(QStringLiteral("DATAPRG/OBRAZY"));
}

// The root the image is built in once, on the server with its own database.
const QTemporaryDir &imageRoot()
{
    static const auto root = [] {
        auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tovrel-image-XXXXXX"));
        if (!dir->isValid())
            throw std::runtime_error("no temporary folder for the data image");
        if (TestServer::Active()) {
            TestServer::CreateDatabase(ImageDatabase, TestServer::EmptyTemplate());
            TDatabase::SetServer(dir->path(), TestServer::ConnectionTo(ImageDatabase));
        }
        // Its connections are closed when it is done: the server copies only a database nobody uses.
        TBoPrgParam param(dir->path(), {QStringLiteral("tovrel"), dir->path()});
        BuildDataImage(nullptr);
        return dir;
    }();
    return *root;
}
} // namespace

TestProgramRoot::TestProgramRoot(const QString &root, Database database)
    : m_root(root)
    , m_onServer(TestServer::Active())
{
    const QString image = imageOf(imageRoot().path());
    if (m_onServer && database == Database::FromImage)
        m_database = std::make_unique<TestServerDatabase>(root, ImageDatabase);
    else if (m_onServer)
        // until the database is given, the program finds none on the server rather than another test's
        TDatabase::SetServer(root, TestServer::ConnectionTo(QStringLiteral("tovrel_root_not_made")));
    // a company image's copy brings the data image along
    if (database == Database::FromImage && CopyDirTree(image, imageOf(root)) < 0)
        throw std::runtime_error("the data image could not be copied");
}

TestProgramRoot::~TestProgramRoot() = default;

QString TestProgramRoot::DatabaseName() const
{
    return m_database ? m_database->Name() : QString();
}

void TestProgramRoot::UseDatabaseFrom(const QString &templateName)
{
    if (!m_onServer)
        return;
    // The one there goes first: it puts the root back on the run's main database, the new one on itself.
    m_database.reset();
    m_database = std::make_unique<TestServerDatabase>(m_root, templateName);
}
