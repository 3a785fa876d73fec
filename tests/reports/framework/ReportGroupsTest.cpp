/*
 * Checks the tree of report groups: which groups a company type sees, how a group finds its basic
 * report, and how a copy gets a free name. Each test works in its own temporary folder, creates
 * the empty files it needs, builds the tree and then calls ScanReports where reports matter. The
 * file names alone carry the information, since the mark between the @ signs decides for which
 * company type a report is basic.
 */
#include "reports/framework/ReportGroups.h"
#include "reports/framework/TReportRec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The captions of the groups a company type sees, as paths of captions, depth first.
QStringList shownCaptions(const TReportGroup &group, QChar type, const QString &above = {})
{
    QStringList result;
    for (const auto &sub : group.SubGroups()) {
        // A hidden group is skipped with everything below it, so a path in the result means that
        // each group along it is shown.
        if (!sub->IsShown(type))
            continue;
        const QString path = above.isEmpty() ? sub->Caption() : above + u'/' + sub->Caption();
        result << path << shownCaptions(*sub, type, path);
    }
    return result;
}

// Both lists hold samples and not the full tree, so a group that appears in neither is left
// unchecked. Full paths are used because a caption alone need not be unique.
struct TVisibilityCase
{
    const char *Name;
    char Type; // 0: no company open
    QStringList Shown;
    QStringList Hidden;
};

// The main split is the journal: H, C and J see Peněžní deník, while P and N see Účetní deník.
// Details then differ within each side, for example Deník do roku 2001 is there for C but not for
// J.
const TVisibilityCase visibilityCases[] = {
    {"NoCompany", 0, {QStringLiteral("Seznamy")}, {QStringLiteral("Účetnictví"), QStringLiteral("Kancelář")}},
    {"HouseholdSeesCashAsHotovost",
     'H',
     {QStringLiteral("Účetnictví/Hotovost"), QStringLiteral("Účetnictví/Peněžní deník"),
      QStringLiteral("Účetnictví/Osoby"), QStringLiteral("Kancelář/Spotřeby")},
     {QStringLiteral("Účetnictví/Pokladna"), QStringLiteral("Účetnictví/Účetní deník"), QStringLiteral("Sklady"),
      QStringLiteral("Účetnictví/Peněžní deník/Deník do roku 2001")}},
    {"SingleEntryC",
     'C',
     {QStringLiteral("Účetnictví/Pokladna"), QStringLiteral("Účetnictví/Peněžní deník/Deník do roku 2001"),
      QStringLiteral("Účetnictví/Peněžní deník/Účetní uzávěrka"), QStringLiteral("Sklady/Ceník")},
     {QStringLiteral("Účetnictví/Hotovost"), QStringLiteral("Účetnictví/Účetní deník"),
      QStringLiteral("Sklady/Ceník/Zásoby")}},
    {"SingleEntryJ",
     'J',
     {QStringLiteral("Sklady/Ceník/Zásoby"), QStringLiteral("Účetnictví/Peněžní deník")},
     {QStringLiteral("Účetnictví/Peněžní deník/Deník do roku 2001"), QStringLiteral("Účetnictví/Výkazy")}},
    {"DoubleEntryP",
     'P',
     {QStringLiteral("Účetnictví/Účetní deník/Saldokonto/Nevyrovnané"), QStringLiteral("Účetnictví/Výkazy"),
      QStringLiteral("Účetnictví/Výkazy/Do roku 2001"), QStringLiteral("Majetek/Dlouhodobý majetek/Majetek v evidenci/Účetní odpisy")},
     {QStringLiteral("Účetnictví/Peněžní deník"), QStringLiteral("Kancelář/Spotřeby")}},
    {"DoubleEntryN",
     'N',
     {QStringLiteral("Účetnictví/Výkazy/Pro rok 2004"), QStringLiteral("Účetnictví/Účetní deník")},
     {QStringLiteral("Účetnictví/Výkazy/Do roku 2001"), QStringLiteral("Sklady/Ceník/Zásoby")}},
};

class ReportGroupVisibility : public ::testing::TestWithParam<TVisibilityCase>
{
};

TEST_P(ReportGroupVisibility, GroupsFollowTheKindOfBooks)
{
    // The folder stays empty, so the groups listed in the cases must be shown or hidden without
    // any report files.
    QTemporaryDir reports;
    const auto tree = BuildReportTree(reports.path());
    const QStringList shown = shownCaptions(*tree, QChar::fromLatin1(GetParam().Type));
    for (const QString &caption : GetParam().Shown)
        EXPECT_TRUE(shown.contains(caption)) << caption.toStdString();
    for (const QString &caption : GetParam().Hidden)
        EXPECT_FALSE(shown.contains(caption)) << caption.toStdString();
}

INSTANTIATE_TEST_SUITE_P(CompanyTypes, ReportGroupVisibility, ::testing::ValuesIn(visibilityCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// Creates the missing folders too. The ASSERT leaves only this helper, so the calling test goes on
// after a failure, though it is still marked as failed.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// The household's "Hotovost" shares the folder of "Pokladna": found by folder name, the first registered.
TEST(ReportGroups, FindGroupAndSharedFolders)
{
    QTemporaryDir reports;
    touch(reports.filePath(QStringLiteral("Ucetnictvi/Pokladna/00100OS@1@Pokladní kniha.txt")));
    const auto tree = BuildReportTree(reports.path());
    // The mark 1 in the file name is stored as 2, the household's bit, so the report counts as
    // basic when scanned for H.
    tree->ScanReports(reports.path(), QChar(u'H'));
    TReportGroup *cash = tree->FindGroup(QStringLiteral("Pokladna"));
    ASSERT_TRUE(cash);
    // H does not see the group Pokladna, but FindGroup still returns it: the search goes by folder
    // name and does not ask whether the group is shown.
    EXPECT_EQ(cash->Caption(), QStringLiteral("Pokladna"));
    EXPECT_EQ(cash->GetPath(), QStringLiteral("Ucetnictvi/Pokladna"));
    ASSERT_TRUE(cash->GetBasicReport());
    EXPECT_EQ(cash->GetBasicReport()->GetTitle(), QStringLiteral("Pokladní kniha"));
    EXPECT_EQ(cash->GetDepth(), 2);
    EXPECT_EQ(cash->GetImageIndex(), 2);
}

// A group without a basic report of its own gives the first of its subgroups'.
TEST(ReportGroups, BasicReportOfASubgroup)
{
    QTemporaryDir reports;
    // Nothing stands between the two @ signs, so this report has no mark and cannot be the basic
    // one. The one in Kontroly has 4, stored as 8, the bit of P.
    touch(reports.filePath(QStringLiteral("Ucetnictvi/Denik/00100OS@@Deník.txt")));
    touch(reports.filePath(QStringLiteral("Ucetnictvi/Denik/Kontroly/00100OS@4@Kontrola deníku.txt")));
    const auto tree = BuildReportTree(reports.path());
    tree->ScanReports(reports.path(), QChar(u'P'));
    TReportGroup *journal = tree->FindGroup(QStringLiteral("Denik"));
    ASSERT_TRUE(journal && journal->GetBasicReport());
    EXPECT_EQ(journal->GetBasicReport()->GetTitle(), QStringLiteral("Kontrola deníku"));
    tree->ScanReports(reports.path(), QChar(u'J'));
    // The pointer found before the second scan is used again, so scanning must keep the group
    // objects. For J, whose bit is 4, neither report matches and the result is null.
    journal->Reload(reports.path(), QChar(u'J'));
    EXPECT_FALSE(journal->GetBasicReport());
}

TEST(ReportGroups, SecondDruhyOnlyWithItsConfigFile)
{
    QTemporaryDir reports;
    // Builds a new tree on each call, so a config file created in between is noticed.
    auto druhyFor = [&](QChar type) {
        const auto tree = BuildReportTree(reports.path());
        return shownCaptions(*tree, type).contains(QStringLiteral("Účetnictví/Druhy"));
    };
    EXPECT_FALSE(druhyFor(QChar(u'P')));
    // The file is empty, so its presence alone makes the group appear.
    touch(reports.filePath(QStringLiteral("Ucetnictvi/Druhy/config.ini")));
    EXPECT_TRUE(druhyFor(QChar(u'P')));
}

TEST(ReportGroups, CopyNames)
{
    QTemporaryDir reports;
    touch(reports.filePath(QStringLiteral("Ucetnictvi/Banka/00101OS@X.txt")));
    touch(reports.filePath(QStringLiteral("Ucetnictvi/Banka/00200OS@Kopie X.txt")));
    const auto tree = BuildReportTree(reports.path());
    tree->ScanReports(reports.path(), QChar(u'P'));
    TReportGroup *bank = tree->FindGroup(QStringLiteral("Banka"));
    QString base = QStringLiteral("00100");
    QString title = QStringLiteral("X");
    // Both arguments are input and output. The number 00101 is taken, so the base is extended to
    // 00100ZB instead of being counted up, and since Kopie X is taken as well, the title becomes
    // Kopie(2) X.
    bank->MakeCopyNames(base, title);
    EXPECT_EQ(base, QStringLiteral("00100ZB"));
    EXPECT_EQ(title, QStringLiteral("Kopie(2) X"));
}

} // namespace
