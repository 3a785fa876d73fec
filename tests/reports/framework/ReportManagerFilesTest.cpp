/*
 * Tests the file operations behind managing reports: copying, marking as changed, restoring,
 * deleting, and laying a language variant over the reports folder. The fixture creates one group
 * folder in a temporary directory, and add() writes a definition with its template, reloads the
 * group and returns the record. The operations then change the disk and the group together, so the
 * tests look at both. ScriptedMessages records what the user would be told, which separates a
 * quiet success from a reported failure.
 */
#include "reports/framework/ReportManagerFiles.h"

#include "reports/framework/ReportDefinitionFile.h"
#include "reports/framework/ReportGroups.h"
#include "reports/framework/TReportRec.h"
#include "tests/support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// AfterRestore is the result of restoring the edited code, not the original one. That is why OR,
// which stays OR when edited, ends as OS.
struct TKindCase
{
    const char *Name;
    const char *Kind;
    const char *AfterEdit;
    const char *AfterRestore;
};

// The kind letter never changes; the origin letter records a changed template and its restoring.
const TKindCase kindCases[] = {
    {"ShippedChangedAndRestored", "OS", "OR", "OS"},
    {"UserCopyChangedAndRestored", "OK", "OX", "OK"},
    {"ChangedAgainStaysChanged", "OR", "OR", "OS"},
    {"UserReportKeepsItsLetter", "OU", "OU", "OU"},
};

class ReportKindCodes : public ::testing::TestWithParam<TKindCase>
{
};

TEST_P(ReportKindCodes, FollowEditAndRestore)
{
    const TKindCase &c = GetParam();
    const QString edited = ModifiedKindCode(QString::fromLatin1(c.Kind));
    EXPECT_EQ(edited, QString::fromLatin1(c.AfterEdit));
    EXPECT_EQ(RestoredKindCode(edited), QString::fromLatin1(c.AfterRestore));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportKindCodes, ::testing::ValuesIn(kindCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// Jobs times CopiesPerJob gives the number of printed copies. Three copies are one job of three or
// three jobs of one, and a count of 0 is raised to 1.
struct TJobsCase
{
    const char *Name;
    int Copies;
    bool PrinterMakesCopies;
    int Jobs;
    int CopiesPerJob;
};

const TJobsCase jobsCases[] = {
    {"DriverMakesTheCopies", 3, true, 1, 3},
    {"ProgramMakesTheCopies", 3, false, 3, 1},
    {"NoCopiesIsOne", 0, false, 1, 1},
};

class ReportPrintJobs : public ::testing::TestWithParam<TJobsCase>
{
};

TEST_P(ReportPrintJobs, ForTheCopies)
{
    const TPrintJobs jobs = PrintJobsFor(GetParam().Copies, GetParam().PrinterMakesCopies);
    EXPECT_EQ(jobs.Jobs, GetParam().Jobs);
    EXPECT_EQ(jobs.CopiesPerJob, GetParam().CopiesPerJob);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportPrintJobs, ::testing::ValuesIn(jobsCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// A group folder with one definition and its template.
class ReportManagerFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(reports.isValid());
        env.ReportsDir = reports.path();
        env.CompanyType = QChar(u'P');
        tree = BuildReportTree(reports.path());
        group = tree->FindGroup(QStringLiteral("Denik"));
        ASSERT_TRUE(group);
        // GetPath is relative to the reports folder, and an empty path means the reports folder
        // itself.
        folder = QDir(group->GetPath().isEmpty() ? reports.path() : QDir(reports.path()).filePath(group->GetPath()));
        // The temporary folder starts empty, so this one call creates the group's folder along
        // with its Predlohy subfolder.
        folder.mkpath(QStringLiteral("Predlohy"));
    }

    TReportRec *add(const QString &fileName, bool withTemplate = true)
    {
        // The definition names its template by file name alone, and the template itself lies in
        // the Predlohy subfolder next to the definition.
        write(folder.filePath(fileName), withTemplate ? "[Nastaveni]\r\nPredloha=Denik.qrt\r\n" : "[Nastaveni]\r\n");
        if (withTemplate)
            write(folder.filePath(QStringLiteral("Predlohy/Denik.qrt")), "original");
        // The group learns of the new file only by reading its folder again, so FindReport has to
        // come after this.
        group->Reload(env.ReportsDir, env.CompanyType);
        return group->FindReport(fileName);
    }

    // The file is flushed and closed when f goes out of scope, so the bytes are on disk before the
    // tested function reads them.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A file that is missing or cannot be opened gives empty bytes, so a comparison with the
    // expected content fails without any extra check.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString templatePath() const { return folder.filePath(QStringLiteral("Predlohy/Denik.qrt")); }

    QTemporaryDir reports;
    TReportEnvironment env;
    std::unique_ptr<TReportGroup> tree;
    // Points into the tree and is owned by it, so it must not be used after the tree is replaced.
    TReportGroup *group = nullptr;
    QDir folder;
    ScriptedMessages messages;
};

// A copy keeps the company-type letters, drops the basic mark, is the user's, and has its own template.
TEST_F(ReportManagerFiles, CopyIsTheUsersWithItsOwnTemplate)
{
    TReportRec *report = add(QStringLiteral("00100OS@64PRVN@Deník.txt"));
    ASSERT_TRUE(report);
    const QString name = CopyReport(*report, QStringLiteral("Můj deník"), env);
    // The base counts up from 00100 to 00101, the second kind letter turns from S to K, the mark
    // 64 is gone and the letters PRVN stay.
    EXPECT_EQ(name, QStringLiteral("00101OK@PRVN@Můj deník.txt"));
    TReportRec *copy = group->FindReport(name);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsUserReport());
    // N is asked for because 64 in the source name is the mark of N, which the copy must not
    // inherit.
    EXPECT_FALSE(copy->IsBasicReport(QChar(u'N')));
    // Loaded from disk again, so this checks the definition that was written and not just the
    // record in memory.
    const QString copied = TReportDefinitionFile::Load(copy->GetFullPath(env.ReportsDir))
                               .Value(QStringLiteral("Nastaveni"), QStringLiteral("Predloha"));
    // Denik.qrt already exists in the same folder, so the copy's template gets a number. Sharing
    // one template would let an edit of the copy change the original report.
    EXPECT_EQ(copied, QStringLiteral("Denik (2).qrt"));
    EXPECT_EQ(read(folder.filePath(QStringLiteral("Predlohy/Denik (2).qrt"))), QByteArray("original"));
    EXPECT_TRUE(messages.Asked().empty());
}

struct TBadTitleCase
{
    const char *Name;
    const char *Title;
};

// A slash would turn the title into a path, and an @ would be read as a separator when the name is
// parsed again.
const TBadTitleCase badTitles[] = {
    {"OutOfTheFolder", "../../venku"}, {"Separator", "a/b"}, {"NameSeparator", "a@b"}, {"Blank", " "},
};

class ReportCopyTitles : public ReportManagerFiles, public ::testing::WithParamInterface<TBadTitleCase>
{
};

// A typed title that is no single file name makes no file anywhere.
TEST_P(ReportCopyTitles, ThatAreNoFileNameAreRefused)
{
    TReportRec *report = add(QStringLiteral("00100OS@Deník.txt"));
    const QStringList before = folder.entryList(QDir::Files);
    EXPECT_TRUE(CopyReport(*report, QString::fromUtf8(GetParam().Title), env).isEmpty());
    EXPECT_EQ(folder.entryList(QDir::Files), before);
    // The reports folder is checked as well as the group's folder, because a title with ../ points
    // above the latter.
    EXPECT_EQ(QDir(reports.path()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(messages.Asked().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportCopyTitles, ::testing::ValuesIn(badTitles),
                         [](const auto &info) { return std::string(info.param.Name); });

// Editing a shipped report's template marks it changed (S to R); restoring brings the template and the
// name back; an edit that changed nothing marks nothing.
TEST_F(ReportManagerFiles, EditMarksAndRestoreBringsBack)
{
    TReportRec *report = add(QStringLiteral("00100OS@Deník.txt"));
    ASSERT_TRUE(BackupTemplateBeforeEdit(templatePath()));
    // The template has been backed up but not changed, so the report keeps its S.
    MarkModifiedAfterEdit(*report, templatePath(), env);
    EXPECT_EQ(report->GetKindCode(), QStringLiteral("OS"));

    write(templatePath(), "changed");
    // The template already holds the changed text here. If this call replaced the first backup,
    // backup and template would be equal, the change would go unmarked and the restore below could
    // not bring back the original.
    ASSERT_TRUE(BackupTemplateBeforeEdit(templatePath())); // the backup of the first edit stays
    MarkModifiedAfterEdit(*report, templatePath(), env);
    EXPECT_EQ(report->GetFileName(), QStringLiteral("00100OR@Deník.txt"));
    // The record's new name has to match a file on disk, otherwise later operations on the report
    // would not find its definition.
    EXPECT_TRUE(QFile::exists(report->GetFullPath(env.ReportsDir)));
    EXPECT_TRUE(report->IsModified());

    ASSERT_TRUE(RestoreReport(*report, env));
    EXPECT_EQ(report->GetFileName(), QStringLiteral("00100OS@Deník.txt"));
    EXPECT_TRUE(QFile::exists(report->GetFullPath(env.ReportsDir)));
    EXPECT_EQ(read(templatePath()), QByteArray("original"));
    EXPECT_TRUE(messages.Asked().empty());
}

// Without a backup the template stays as it is.
TEST_F(ReportManagerFiles, RestoreWithoutBackupKeepsTheTemplate)
{
    // The letter R says that the template was changed, but no backup exists. The restore must then
    // fail with one message and leave both the name and the template alone.
    TReportRec *report = add(QStringLiteral("00100OR@Deník.txt"));
    EXPECT_FALSE(RestoreReport(*report, env));
    EXPECT_EQ(read(templatePath()), QByteArray("original"));
    EXPECT_EQ(report->GetFileName(), QStringLiteral("00100OR@Deník.txt"));
    EXPECT_EQ(messages.Asked().size(), 1u);
}

// Deleting removes the definition and its template; the backup stays.
TEST_F(ReportManagerFiles, DeleteKeepsTheBackup)
{
    TReportRec *report = add(QStringLiteral("00100OK@Deník.txt"));
    ASSERT_TRUE(BackupTemplateBeforeEdit(templatePath()));
    // The path is read beforehand, since the group no longer holds the record after a successful
    // deletion.
    const QString definition = report->GetFullPath(env.ReportsDir);
    ASSERT_TRUE(DeleteReport(report, env));
    EXPECT_FALSE(QFile::exists(definition));
    EXPECT_FALSE(QFile::exists(templatePath()));
    EXPECT_TRUE(QFile::exists(TemplateBackupPath(templatePath())));
    EXPECT_FALSE(group->FindReport(QStringLiteral("00100OK@Deník.txt")));
}

// A language variant replaces the files of the same name in the reports folder and adds the rest; the
// other variants and the files it lacks stay.
TEST_F(ReportManagerFiles, LanguageVariantIsCopiedOverTheReportsFolder)
{
    const QDir root(reports.path());
    const QString en = ReportLanguageFolder(reports.path(), QStringLiteral("EN"));
    ASSERT_TRUE(QDir().mkpath(en + QStringLiteral("/GDenik/Predlohy")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("JazykoveVerze/DE")));
    write(en + QStringLiteral("/GDenik/Predlohy/Denik.qrt"), "english");
    write(en + QStringLiteral("/GDenik/Predlohy/Nova.qrt"), "new");
    // Lies at the top of the DE variant, so copying that variant by mistake would leave a
    // Denik.qrt directly in the reports folder, which is checked below.
    write(root.filePath(QStringLiteral("JazykoveVerze/DE/Denik.qrt")), "deutsch");
    ASSERT_TRUE(root.mkpath(QStringLiteral("GDenik/Predlohy")));
    // The three files in this folder cover the three outcomes: Denik.qrt is in both places and
    // gets replaced, Nova.qrt comes from the variant alone and is added, and Vlastni.qrt exists
    // just here and stays.
    write(root.filePath(QStringLiteral("GDenik/Predlohy/Denik.qrt")), "czech");
    write(root.filePath(QStringLiteral("GDenik/Predlohy/Vlastni.qrt")), "own");

    EXPECT_TRUE(ApplyReportLanguage(reports.path(), QStringLiteral("EN")));
    EXPECT_EQ(read(root.filePath(QStringLiteral("GDenik/Predlohy/Denik.qrt"))), "english");
    EXPECT_EQ(read(root.filePath(QStringLiteral("GDenik/Predlohy/Nova.qrt"))), "new");
    EXPECT_EQ(read(root.filePath(QStringLiteral("GDenik/Predlohy/Vlastni.qrt"))), "own");
    EXPECT_FALSE(root.exists(QStringLiteral("Denik.qrt"))) << "another variant is not copied";
    EXPECT_TRUE(messages.Asked().empty());
}

// A file that cannot be written (a folder of its name is in the way) is named to the user.
TEST_F(ReportManagerFiles, LanguageVariantThatCannotBeCopiedIsReported)
{
    const QDir root(reports.path());
    const QString en = ReportLanguageFolder(reports.path(), QStringLiteral("EN"));
    ASSERT_TRUE(QDir().mkpath(en + QStringLiteral("/GDenik")));
    write(en + QStringLiteral("/GDenik/Denik.qrt"), "english");
    // A folder with the target's name blocks the copy without relying on file permissions, which
    // would not stop a user with full rights.
    ASSERT_TRUE(root.mkpath(QStringLiteral("GDenik/Denik.qrt")));

    EXPECT_FALSE(ApplyReportLanguage(reports.path(), QStringLiteral("EN")));
    // The single message must contain the name of the file that failed, so the user can tell what
    // was not copied.
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_TRUE(messages.Last().Text.startsWith(QStringLiteral("Chyba při kopírování jazykové verze sestav")));
    EXPECT_TRUE(messages.Last().Text.contains(QStringLiteral("Denik.qrt")));
}

} // namespace
