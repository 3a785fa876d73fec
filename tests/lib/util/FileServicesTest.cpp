#include "lib/util/ExIniFile.h"
#include "lib/util/FileContent.h"
#include "lib/util/IniCopy.h"
#include "lib/util/Printers.h"
#include "lib/util/WebPage.h"
#include "lib/util/ZipFiles.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zip.h>

namespace {

QStringList ZipEntries(const QString &zipName)
{
    QStringList names;
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(zipName).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names.append(QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0)));
    zip_discard(archive);
    return names;
}

TEST(ZipFilesTest, StoresPathsRelativeToTheRootOrNames)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("data/sub");
    SaveStrToFile(dir.filePath("data/a.txt"), "aaaa");
    SaveStrToFile(dir.filePath("data/sub/b.txt"), "bbbb");
    QString error;
    const QStringList files{dir.filePath("data/a.txt"), "sub/b.txt"};
    ASSERT_TRUE(ZipFiles(dir.filePath("p.zip"), files, dir.filePath("data"), error, true, 9)) << error.toStdString();
    EXPECT_EQ(ZipEntries(dir.filePath("p.zip")), QStringList({"a.txt", "sub/b.txt"}));
    ASSERT_TRUE(ZipFiles(dir.filePath("p.zip"), files, dir.filePath("data"), error, false, 0));
    EXPECT_EQ(ZipEntries(dir.filePath("p.zip")), QStringList({"a.txt", "b.txt"}));

    EXPECT_FALSE(
        ZipFiles(dir.filePath("q.zip"), {dir.filePath("data/a.txt")}, dir.filePath("data/sub"), error, true, 6));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(ZipFiles(dir.filePath("r.zip"), {"chybi.txt"}, dir.filePath("data"), error, false, 6));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("r.zip")));
}

// A failed archive leaves the previous one whole; links out of the folder are never followed.
TEST(ZipFilesTest, FailureKeepsTheOldArchiveAndLinksStayInTheFolder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("data/sub");
    QDir(dir.path()).mkpath("outside");
    SaveStrToFile(dir.filePath("data/a.txt"), "aaaa");
    SaveStrToFile(dir.filePath("data/..hidden"), "h");
    SaveStrToFile(dir.filePath("outside/secret.txt"), "tajné");
    ASSERT_TRUE(QFile::link(dir.filePath("outside/secret.txt"), dir.filePath("data/ven.txt")));
    ASSERT_TRUE(QFile::link(dir.filePath("data/a.txt"), dir.filePath("data/sub/uvnitr.txt")));
    const struct
    {
        const char *name;
        QStringList files;
        bool done;
        QStringList entries; // of the archive afterwards
        const char *error;
    } cases[] = {
        {"HiddenNameAndLinkInside",
         {"a.txt", "..hidden", "sub/uvnitr.txt"},
         true,
         {"a.txt", "..hidden", "sub/uvnitr.txt"},
         nullptr},
        {"MissingFile",
         {"a.txt", "chybi.txt"},
         false,
         {"a.txt", "..hidden", "sub/uvnitr.txt"},
         "neexistuje nebo jej nelze číst"},
        {"LinkOutOfTheFolder",
         {"a.txt", "ven.txt"},
         false,
         {"a.txt", "..hidden", "sub/uvnitr.txt"},
         "je odkaz na soubor mimo složku"},
        {"ParentFolder", {"../outside/secret.txt"}, false, {"a.txt", "..hidden", "sub/uvnitr.txt"}, "neleží ve složce"},
    };
    const QString zipName = dir.filePath("p.zip");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_EQ(ZipFiles(zipName, c.files, dir.filePath("data"), error, true, 6), c.done) << error.toStdString();
        EXPECT_EQ(ZipEntries(zipName), c.entries);
        if (c.error) {
            EXPECT_NE(error.indexOf(QString::fromUtf8(c.error)), -1) << error.toStdString();
        }
        EXPECT_EQ(QDir(dir.path()).entryList({"*.tmp"}, QDir::Files), QStringList()) << "no temporary file is left";
    }
    QString error;
    EXPECT_FALSE(ZipFiles(dir.filePath("chybi/p.zip"), {"a.txt"}, dir.filePath("data"), error, true, 6));
    EXPECT_EQ(error,
              QStringLiteral("Archiv %1 nelze vytvořit.").arg(QDir::toNativeSeparators(dir.filePath("chybi/p.zip"))));
}

TEST(WebPageTest, SchemeIsAddedOnlyWhenMissing)
{
    EXPECT_EQ(WebPageUrl("www.example.cz").toString(), "http://www.example.cz");
    EXPECT_EQ(WebPageUrl("HtTp://www.example.cz/a").toString(), "http://www.example.cz/a");
    EXPECT_EQ(WebPageUrl("https://www.example.cz/a?b=1").toString(), "https://www.example.cz/a?b=1");
}

TEST(PrintersTest, OutOfRangeIndexGivesTheCurrentPrinter)
{
    EXPECT_EQ(GetPrinterNameByIndex(-1), GetCurrentPrinterName());
    EXPECT_EQ(GetPrinterNameByIndex(100000), GetCurrentPrinterName());
    EXPECT_EQ(GetPrinterIndex(QStringLiteral("žádná taková tiskárna")), -1);
}

TEST(IniCopyTest, Rules)
{
    QTemporaryDir dir;
    SaveStrToFile(dir.filePath("src.ini"), "[A]\r\nx=1\r\ny=2\r\n[B]\r\nx=3\r\nz=\r\n");
    TExIniFile source(dir.filePath("src.ini"));
    TExIniFile target(dir.filePath("dst.ini"));
    CopyIniByRules(source, target, {"A;x;C;w", "B;;;", ";x;;", "A;chybi;;"});
    EXPECT_EQ(target.ReadSections(), QStringList({"C", "B", "A"}));
    EXPECT_EQ(target.ReadString("C", "w", ""), "1");
    EXPECT_EQ(target.ReadSectionValues("B"), QStringList({"x=3"}));
    EXPECT_EQ(target.ReadSectionValues("A"), QStringList({"x=1"}));
    EXPECT_THROW(CopyIniByRules(source, target, {"A;x"}), Exception);
    EXPECT_THROW(CopyIniByRules(source, target, {";;C;w"}), Exception);

    TExIniFile all(dir.filePath("all.ini"));
    CopyIniFileTo(dir.filePath("src.ini"), all);
    EXPECT_EQ(all.ReadSectionValues("A"), QStringList({"x=1", "y=2"}));
}

} // namespace
