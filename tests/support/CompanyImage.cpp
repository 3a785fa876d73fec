#include "tests/support/CompanyImage.h"

#include "app/FirmaSwitch.h"
#include "platform/db/TDatabase.h"
#include "tests/support/CompanyTemplates.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/MadeOnce.h"
#include "tests/support/TestProgramRoot.h"
#include "tests/support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QDebug>

#include <map>
#include <stdexcept>

namespace {
std::map<QString, CompanyImage> &madeImages()
{
    static std::map<QString, CompanyImage> images;
    return images;
}

// The image's database without the company templates (CompanyTemplates.h).
QString leanName(const QString &database)
{
    return database + QStringLiteral("_lean");
}

// The company's id, beside the root's settings, which a copy leaves out.
QString idFile(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("company.id"));
}

} // namespace

const CompanyImage &CompanyImage::Of(const QString &key, const Make &make)
{
    auto &images = madeImages();
    if (const auto found = images.find(key); found != images.end())
        return found->second;
    const MadeOnce made = MadeOnce::Of(QStringLiteral("company ") + key, [&make](const MadeOnce &place) {
        // Making a company reads the templates.
        TestProgramRoot programRoot(place.folder, TestProgramRoot::Database::FromImage,
                                    TestProgramRoot::Templates::Kept);
        const int id = make(place.folder);
        if (id <= 0)
            throw std::runtime_error("the company of an image was not made");
        {
            // The program that made it is no session of the copies.
            TDatabase program(QDir(place.folder).filePath(QStringLiteral("DATAPRG/GDATA/S")),
                              TDatabase::OpenMode::Existing);
            if (program.TableExists(QStringLiteral("main"), QStringLiteral("GSESSION")))
                program.ExecSQL(QStringLiteral("DELETE FROM GSESSION"));
        }
        // Kept under a name of its own: the root's database goes with the root. Its connections are
        // closed by now, so the server can copy it.
        if (TestServer::MakesDatabases()) {
            TestServer::CreateDatabase(place.name, programRoot.DatabaseName());
            TestServer::DropDatabase(leanName(place.name)); // what a process killed while making it left
            TestServer::CreateDatabase(leanName(place.name), place.name);
            LeaveOutCompanyTemplates(place.folder, leanName(place.name));
        }
        QFile file(idFile(place.folder));
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(id)) < 0 || !file.flush())
            throw std::runtime_error("the id of a company image could not be written down");
    });
    QFile file(idFile(made.folder));
    const int id = file.open(QIODevice::ReadOnly) ? file.readAll().toInt() : 0;
    if (id <= 0)
        throw std::runtime_error("a company image without its id: " + made.folder.toStdString());
    const QString database = TestServer::MakesDatabases() ? made.name : QString();
    return images.emplace(key, CompanyImage(made.folder, database, id)).first->second;
}

int CompanyImage::OpenedOnce(int id)
{
    if (id <= 0)
        return id;
    QString error;
    if (!TryOpenFirmaById(id, error, true)) {
        // Thrown out of the running program it would skip the program's own ending: told, and no image.
        qCritical("the company of an image does not open: %s", qPrintable(error));
        return 0;
    }
    CloseFirma();
    return id;
}

void CompanyImage::CopyInto(TestProgramRoot &programRoot, const QString &root) const
{
    CopyImageFiles(m_folder, root);
    if (!m_database.isEmpty())
        programRoot.UseDatabaseFrom(programRoot.KeepsTemplates() ? m_database : leanName(m_database));
}
