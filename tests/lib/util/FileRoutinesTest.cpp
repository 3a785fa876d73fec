#include "lib/util/FileContent.h"
#include "lib/util/FileNames.h"
#include "lib/util/FileTree.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class FileRoutinesTest : public testing::Test
{
protected:
    QString Path(const QString &rel) const { return m_dir.filePath(rel); }
    void Make(const QString &rel, const QByteArray &bytes = "x") const
    {
        QDir().mkpath(QFileInfo(Path(rel)).path());
        SaveStrToFile(Path(rel), bytes);
    }
    QTemporaryDir m_dir;
};

TEST(FileNamesTest, EscapingAndCleaning)
{
    EXPECT_EQ(EscapeFileNameChars("a|b%"), "a%Bb%%");
    EXPECT_EQ(EscapeFileNameChars("/\\:*?\"<>[]|'"), "%1%2%3%4%5%6%7%8%9%A%B%C");
    EXPECT_EQ(EscapeFileNameChars(QStringLiteral("Novák")), QStringLiteral("Novák"));
    EXPECT_EQ(RemoveInvalidFileChars("a/b:c?d'"), "abcd");
    EXPECT_TRUE(IsValidFileName("/home/x:y.txt"));
    EXPECT_FALSE(IsValidFileName("a?b"));
    EXPECT_FALSE(IsValidFileName(""));
    EXPECT_EQ(StripExtension("a.b.c"), "a.b");
    EXPECT_EQ(ExtractFileBaseName("/x/y.z/soubor.txt"), "soubor");
    EXPECT_EQ(AddBackslash("/x"), "/x/");
    EXPECT_EQ(AddBackslash(""), "");
}

// A NUL, a line break or another control character would cut a name kept in a list of lines, or a path
// (at either end the typed name is trimmed anyway).
TEST(FileNamesTest, ControlCharactersAndLineBreaksMakeNoName)
{
    const struct
    {
        const char *name;
        QString text;
    } rows[] = {
        {"Nul", QStringLiteral("Vzor") + QChar(0) + QStringLiteral("x")},
        {"LineFeed", QStringLiteral("Vzor\nDruhy")},
        {"CarriageReturn", QStringLiteral("Vzor\rx")},
        {"Tab", QStringLiteral("Vzor\t1")},
        {"LineSeparator", QStringLiteral("Vzor") + QChar(0x2028) + QStringLiteral("x")},
        {"ParagraphSeparator", QStringLiteral("Vzor") + QChar(0x2029) + QStringLiteral("x")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(IsValidFileName(row.text));
        EXPECT_FALSE(IsSingleFileName(row.text));
        EXPECT_TRUE(IsSingleFileName(RemoveInvalidFileChars(row.text)));
    }
}

TEST(FileNamesTest, AddCounts)
{
    EXPECT_EQ(AddCounts(2, 3), 5);
    EXPECT_EQ(AddCounts(-1, 3), -4);
    EXPECT_EQ(AddCounts(2, -1), -3);
    EXPECT_EQ(AddCounts(-1, -2), -3);
}

TEST(FileNamesTest, PathsFromDataStayInTheirFolder)
{
    EXPECT_EQ(PathInsideFolder("/data/firma", "CDATA/S/a.db"), "/data/firma/CDATA/S/a.db");
    EXPECT_EQ(PathInsideFolder("/data/firma", "CDATA\\S\\a.db"), "/data/firma/CDATA/S/a.db");
    EXPECT_EQ(PathInsideFolder("/data/firma", "x/../a.db"), "/data/firma/a.db");
    EXPECT_TRUE(PathInsideFolder("/data/firma", "../jina/a.db").isEmpty());
    EXPECT_TRUE(PathInsideFolder("/data/firma", "x/../../a.db").isEmpty());
    EXPECT_TRUE(PathInsideFolder("/data/firma", "/etc/passwd").isEmpty());
    EXPECT_TRUE(PathInsideFolder("/data/firma", "C:\\a.db").isEmpty());
    EXPECT_TRUE(PathInsideFolder("/data/firma", "..").isEmpty());
    EXPECT_TRUE(PathInsideFolder("/data/firma", "").isEmpty());
}

// A folder copied from Windows keeps any case of its names: each part of the path is found as the disk
// spells it, and a path that leaves the folder or a part that is missing finds nothing.
TEST_F(FileRoutinesTest, PathsFoundWithoutRegardToCase)
{
    Make("firma/SData/s/STypPoh.DB");
    Make("jina/SDATA/S/STYPPOH.DB");
    const QString firma = Path("firma");
    EXPECT_EQ(FindPathIgnoringCase(firma, "SDATA/S/STYPPOH.DB"), Path("firma/SData/s/STypPoh.DB"));
    EXPECT_EQ(FindPathIgnoringCase(firma, "sdata\\S\\styppoh.db"), Path("firma/SData/s/STypPoh.DB"));
    EXPECT_EQ(FindPathIgnoringCase(firma, "SData/s/STypPoh.DB"), Path("firma/SData/s/STypPoh.DB"));
    EXPECT_TRUE(FindPathIgnoringCase(firma, "SDATA/S/SCENIK.DB").isEmpty());
    EXPECT_TRUE(FindPathIgnoringCase(firma, "../jina/SDATA/S/STYPPOH.DB").isEmpty());
    EXPECT_TRUE(FindPathIgnoringCase(firma, Path("jina/SDATA/S/STYPPOH.DB")).isEmpty());
}

TEST_F(FileRoutinesTest, UniqueNames)
{
    Make("a.txt");
    Make("a (2).txt");
    Make("bez");
    EXPECT_EQ(MakeUniqueFileName(Path("a.txt")), Path("a (3).txt"));
    EXPECT_EQ(MakeUniqueFileName(Path("bez")), Path("bez (2)"));
    EXPECT_EQ(MakeUniqueFileName(Path("nove.txt")), Path("nove.txt"));

    const QString temp = MakeTempFileName(m_dir.path(), ".tmp");
    EXPECT_TRUE(QFileInfo(temp).fileName().startsWith(u'_'));
    EXPECT_TRUE(temp.endsWith(".tmp"));

    EXPECT_EQ(MakeUniqueSubFolder(m_dir.path(), "?*|"), Path("_Dir0"));
    EXPECT_EQ(MakeUniqueSubFolder(m_dir.path(), "?*|"), Path("_Dir1_Dir0"));
    EXPECT_EQ(MakeUniqueSubFolder(m_dir.path(), " Firma: A "), Path("Firma A"));
    EXPECT_TRUE(IsExistingDir(Path("Firma A")));
    EXPECT_TRUE(CanWriteToDir(m_dir.path()));
}

// Stations starting at once probe the same program-data folder in the same millisecond.
TEST_F(FileRoutinesTest, ProbesOfOneFolderAtOnceAllFindItWritableAndLeaveNothing)
{
    constexpr int kProbes = 16;
    std::atomic<int> writable{0};
    std::vector<std::thread> probes;
    for (int i = 0; i < kProbes; ++i)
        probes.emplace_back([&] {
            for (int round = 0; round < 50; ++round)
                writable += CanWriteToDir(m_dir.path()) ? 1 : 0;
        });
    for (std::thread &t : probes)
        t.join();
    EXPECT_EQ(writable.load(), kProbes * 50);
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(FileRoutinesTest, SameAndSubPaths)
{
    Make("Data/sub/x");
    EXPECT_TRUE(IsSamePath(Path("Data"), Path("data/")));
    EXPECT_TRUE(IsSubPath(Path("Data/sub"), Path("Data")));
    EXPECT_FALSE(IsSubPath(Path("Data"), Path("Data")));
    EXPECT_FALSE(IsSubPath(Path("Data"), Path("Data/sub")));
}

TEST_F(FileRoutinesTest, CopyDirTreeCountsBytesAndRefusesItsOwnSubfolder)
{
    Make("src/a.txt", "12345");
    Make("src/sub/b.txt", "123");
    Make("src/.skryty", "123456789");
    EXPECT_EQ(CopyDirTree(Path("src"), Path("src/sub/copy")), -1);
    EXPECT_FALSE(QFileInfo::exists(Path("src/sub/copy")));
    EXPECT_EQ(CopyDirTree(Path("src"), Path("src")), -1);
    EXPECT_EQ(CopyDirTree(Path("chybi"), Path("dst")), -1);

    EXPECT_EQ(CopyDirTree(Path("src"), Path("dst")), 8);
    EXPECT_TRUE(SameFileContent(Path("src/sub/b.txt"), Path("dst/sub/b.txt")));
    EXPECT_FALSE(QFileInfo::exists(Path("dst/.skryty")));
}

TEST_F(FileRoutinesTest, MaskedCopyDeleteAndSearch)
{
    Make("d/a.DB");
    Make("d/b.db");
    Make("d/c.txt");
    Make("d/sub/e.db");
    Make("d/x.db/f.txt");
    EXPECT_EQ(CopyFilesByMask(Path("d"), Path("kopie"), "*.db"), 2);
    EXPECT_EQ(CopyFilesByMask(Path("chybi"), Path("kopie"), "*.db"), -1);

    QStringList flat;
    EXPECT_EQ(FindFilesToList(Path("d"), "*.*", false, &flat), 5) << "folders too without recursion";
    QStringList deep;
    EXPECT_EQ(FindFilesToList(Path("d"), "*.*", true, &deep), 5);
    EXPECT_TRUE(deep.contains(Path("d/sub/e.db")));
    EXPECT_FALSE(deep.contains(Path("d/sub")));
    EXPECT_THROW(FindFilesToList(Path("d"), "*", false, nullptr), Exception);
    EXPECT_EQ(FindFilesToList(Path("chybi"), "*", false, &flat), -1);

    QStringList subs;
    ListSubFolders(Path("d"), subs, true);
    EXPECT_EQ(subs.size(), 2);

    EXPECT_EQ(DeleteFilesByMask(Path("d"), "*.none"), 0);
    EXPECT_EQ(DeleteFilesByMask(Path("d"), "*.txt"), 1);
    // The folder x.db matches and cannot go as a file: a failure, while the files still go.
    EXPECT_EQ(DeleteFilesByMask(Path("d"), "*.db"), -1);
    EXPECT_FALSE(QFileInfo::exists(Path("d/a.DB")));
    EXPECT_FALSE(QFileInfo::exists(Path("d/b.db")));
    EXPECT_EQ(DeleteFilesByMask(Path("kopie"), "*.*"), 2);

    EXPECT_FALSE(IsFolderEmpty(Path("d")));
    EXPECT_TRUE(DeleteDirTree(Path("d")));
    EXPECT_FALSE(QFileInfo::exists(Path("d")));
    EXPECT_TRUE(IsFolderEmpty(Path("d")));
    EXPECT_FALSE(DeleteDirTree(Path("d")));
}

TEST_F(FileRoutinesTest, WholeFiles)
{
    SaveStrToFile(Path("a"), "abc");
    AppendStrToFile(Path("a"), "def");
    AppendStrToFile(Path("b"), "abcdef");
    EXPECT_EQ(GetFileSizeByName(Path("a")), 6);
    EXPECT_EQ(GetFileSizeByName(Path("chybi")), -1);
    EXPECT_TRUE(SameFileContent(Path("a"), Path("b")));
    SaveStrToFile(Path("c"), "abcdeX");
    EXPECT_FALSE(SameFileContent(Path("a"), Path("c")));
    SaveStrToFile(Path("e1"), "");
    SaveStrToFile(Path("e2"), "");
    EXPECT_TRUE(SameFileContent(Path("e1"), Path("e2")));
    EXPECT_THROW(SameFileContent(Path("a"), Path("chybi")), Exception);

    qint64 size = 0;
    QDateTime when;
    EXPECT_TRUE(GetFileSizeAndDate(Path("a"), size, when));
    EXPECT_EQ(size, 6);
    EXPECT_TRUE(when.isValid());
    EXPECT_FALSE(GetFileSizeAndDate(Path("chybi"), size, when));
    EXPECT_EQ(GetFileVersionText(Path("a")), "0.0.0.0");
}

} // namespace
