#include "tests/support/TestProgramRoot.h"

#include "data/PrgParam.h"
#include "data/schema/DataImage.h"
#include "lib/util/FileTree.h"
#include "platform/db/TDatabase.h"
#include "tests/support/CompanyTemplates.h"
#include "tests/support/MadeOnce.h"

#include <QDir>

#include <stdexcept>

namespace {
QString imageOf(const QString &root)
{
    return QDir(root).filePath(QStringLiteral("DATAPRG/OBRAZY"));
}

// The root the image is built in, on the server with its own database.
const MadeOnce &imageRoot()
{
    static const MadeOnce root = MadeOnce::Of(QStringLiteral("data image"), [](const MadeOnce &place) {
        if (TestServer::MakesDatabases()) {
            TestServer::CreateDatabase(place.name, TestServer::EmptyTemplate());
            TDatabase::SetServer(place.folder, TestServer::ConnectionTo(place.name));
        }
        // Its connections are closed when it is done: the server copies only a database nobody uses.
        TBoPrgParam param(place.folder, {QStringLiteral("tovrel"), place.folder});
        BuildDataImage(nullptr);
    });
    return root;
}

// Asked by the CTest entries on the server, whose cases that make a company say so: a whole test program run
// on the server by hand keeps the templates for every case.
bool templatesLeftOutAsked()
{
    return qEnvironmentVariableIsSet("TOVREL_TEST_LEAN_TEMPLATES");
}

// The image's database without the company templates, for the tests that make no company.
QString leanImageDatabase()
{
    static const QString name = MadeOnce::Of(QStringLiteral("data image without company templates"),
                                             [](const MadeOnce &place) {
                                                 if (!TestServer::MakesDatabases())
                                                     return;
                                                 TestServer::CreateDatabase(place.name, imageRoot().name);
                                                 LeaveOutCompanyTemplates(imageRoot().folder, place.name);
                                             })
                                    .name;
    return name;
}
} // namespace

TestProgramRoot::TestProgramRoot(const QString &root, Database database, Templates templates)
    : m_root(root)
    , m_onServer(TestServer::Active())
    , m_templates(templatesLeftOutAsked() ? templates : Templates::Kept)
{
    const QString image = imageOf(imageRoot().folder);
    if (m_onServer && database == Database::FromImage)
        m_database = std::make_unique<TestServerDatabase>(
            root, templates == Templates::Kept ? imageRoot().name : leanImageDatabase());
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

bool CopyDataImage(const QString &root)
{
    if (TestServer::Active())
        return false;
    if (CopyDirTree(imageOf(imageRoot().folder), imageOf(root)) < 0)
        throw std::runtime_error("the data image could not be copied");
    return true;
}
