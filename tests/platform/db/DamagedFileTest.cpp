/*
 * Overwrites a stretch of a database file with 0xFF bytes and expects the next read to throw an
 * error that names that very file. Each row pairs a function that does the damage with one that
 * reads, and both take their paths from the fixture. The fixture first fills a company file and a
 * separate folder file, and its connections end with SetUp, so the read opens a new one after the
 * damage. One row reads both files through a single connection, where naming the connection's own
 * file would be wrong.
 */
#include "tests/support/TestServer.h"

#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A damaged data file is named in the message as the file it is: a company's shared folders keep their
// tables in the company's file, and a connection reaches the files of other folders too.
class DamagedFileNamed;

struct DamagedFileRow
{
    const char *name;
    QString (*damageOne)(const DamagedFileNamed &); // answers the file damaged
    void (*read)(const DamagedFileNamed &);
};

class DamagedFileNamed : public testing::TestWithParam<DamagedFileRow>
{
protected:
    void SetUp() override
    {
        if (TestServer::Active())
            GTEST_SKIP() << "damages a local file";
        ASSERT_TRUE(root.isValid());
        // Must come before the ledger folder is opened, so that LADRESY goes into the company file
        // and not into a file of the folder's own.
        TDatabase::CreateCompanyFile(company());
        TDatabase ledger(ledgerFolder());
        ledger.ExecSQL(QStringLiteral("CREATE TABLE LADRESY (Kod INTEGER, Nazev TEXT)"));
        ledger.StartTransaction();
        // 400 rows of about 70 characters take roughly 28 kB, so the damaged bytes 16384 to 20479
        // lie inside the file.
        for (int i = 1; i <= 400; ++i)
            ledger.ExecSQL(QStringLiteral("INSERT INTO LADRESY VALUES (?, ?)"),
                           {i, QString(QStringLiteral("Adresa %1 ").arg(i) + QString(60, QLatin1Char('x')))});
        ledger.Commit();
        TDatabase other(otherFolder());
        other.ExecSQL(QStringLiteral("CREATE TABLE GOBCE (Kod INTEGER, Nazev TEXT)"));
        other.StartTransaction();
        for (int i = 1; i <= 400; ++i)
            other.ExecSQL(QStringLiteral("INSERT INTO GOBCE VALUES (?, ?)"),
                          {i, QString(QStringLiteral("Obec %1 ").arg(i) + QString(60, QLatin1Char('y')))});
        other.Commit();
    }

public:
    QString company() const { return root.filePath(QStringLiteral("DATA/PEKARNA")); }
    QString ledgerFolder() const { return company() + QStringLiteral("/LDATA/S"); }
    QString companyFile() const { return QDir(company()).filePath(TDatabase::CompanyFileName()); }
    QString otherFolder() const { return root.filePath(QStringLiteral("DATAPRG/GDATA/S")); }
    QString otherFile() const { return QDir(otherFolder()).filePath(TDatabase::fileName()); }

    // The pages after the second hold a table's rows.
    static QString damage(const QString &file, qint64 at, qint64 length)
    {
        QFile f(file);
        // A range that touches or passes the end writes nothing, so the file never grows; the read
        // then succeeds and the test reports that the damage was not found.
        if (f.open(QIODevice::ReadWrite) && at + length < f.size() && f.seek(at))
            f.write(QByteArray(length, '\xFF'));
        return file;
    }

protected:
    QTemporaryDir root;
};

TEST_P(DamagedFileNamed, AsTheFileItIs)
{
    const QString damaged = GetParam().damageOne(*this);
    try {
        GetParam().read(*this);
        ADD_FAILURE() << "the damage was not found";
    } catch (const EDataDamaged &e) {
        // Canonical paths compare equal even if one side reached the temporary folder through a
        // link.
        EXPECT_EQ(QFileInfo(e.File()).canonicalFilePath(), QFileInfo(damaged).canonicalFilePath());
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Data v souboru "))) << e.Message().toStdString();
        EXPECT_NE(e.Message().indexOf(QFileInfo(damaged).fileName()), -1) << e.Message().toStdString();
        EXPECT_EQ(e.Message().indexOf(QStringLiteral("LDATA")), -1) << e.Message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileNamed,
    testing::Values(
        DamagedFileRow{
            "companyFilesRows",
            [](const DamagedFileNamed &t) { return DamagedFileNamed::damage(t.companyFile(), 4 * 4096, 4096); },
            [](const DamagedFileNamed &t) {
                // Counting the rows walks the table's pages, so the damaged one is met.
                TDatabase(t.ledgerFolder()).SelectValue(QStringLiteral("SELECT count(*) FROM LADRESY"));
            }},
        DamagedFileRow{"companyFilesHeader",
                       [](const DamagedFileNamed &t) { return DamagedFileNamed::damage(t.companyFile(), 0, 100); },
                       [](const DamagedFileNamed &t) { TDatabase db(t.ledgerFolder()); }},
        DamagedFileRow{
            "attachedFilesRows",
            [](const DamagedFileNamed &t) { return DamagedFileNamed::damage(t.otherFile(), 4 * 4096, 4096); },
            [](const DamagedFileNamed &t) {
                TDatabase db(t.ledgerFolder());
                const QString other = db.SchemaFor(t.otherFolder());
                // The company file is intact and must read without an error; only the next query
                // meets the damage.
                db.SelectValue(QStringLiteral("SELECT count(*) FROM LADRESY"));
                db.SelectValue(QStringLiteral("SELECT count(*) FROM \"%1\".GOBCE").arg(other));
            }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
