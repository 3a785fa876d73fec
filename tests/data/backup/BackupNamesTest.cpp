#include "data/backup/BackupNames.h"
#include "data/backup/BackupKinds.h"
#include "data/backup/BackupZip.h"

#include <gtest/gtest.h>

namespace {

struct LabelRow
{
    const char *Name;
    QStringList Firmy;
    int FirmaCount;
    QList<int> Kinds;
    SubjectKind Kind;
    const char *Label;
};

class BackupLabelTest : public ::testing::TestWithParam<LabelRow>
{};

TEST_P(BackupLabelTest, LabelFollowsTheCheckedItems)
{
    const LabelRow &row = GetParam();
    EXPECT_EQ(BackupLabel(TBackupSelection{row.Firmy, row.FirmaCount, row.Kinds}, row.Kind),
              QString::fromUtf8(row.Label));
}

const QList<int> AllKinds{60, 10, 50, 20, 40};

INSTANTIATE_TEST_SUITE_P(
    Rows, BackupLabelTest,
    ::testing::Values(
        LabelRow{"OneCompany", {QStringLiteral("Alfa")}, 3, {}, SubjectKind::Firm, "Alfa"},
        LabelRow{"AllCompanies", {QStringLiteral("A"), QStringLiteral("B")}, 2, {}, SubjectKind::Firm, "všechny firmy"},
        LabelRow{"AllHouseholds",
                 {QStringLiteral("A"), QStringLiteral("B")},
                 2,
                 {},
                 SubjectKind::Household,
                 "všechny domácnosti"},
        LabelRow{"AllTaxpayers",
                 {QStringLiteral("A"), QStringLiteral("B")},
                 2,
                 {},
                 SubjectKind::Taxpayer,
                 "všichni poplatníci"},
        LabelRow{"SomeCompanies", {QStringLiteral("A"), QStringLiteral("B")}, 3, {}, SubjectKind::Firm, "výběr firem"},
        LabelRow{"OnlyUserSettings", {}, 3, {60}, SubjectKind::Firm, "dp uživatelská nastavení"},
        LabelRow{"AllProgramData", {}, 3, AllKinds, SubjectKind::Firm, "dp vše"},
        LabelRow{"SomeProgramData", {}, 3, {10, 50}, SubjectKind::Firm, "výběr"},
        LabelRow{"Everything", {QStringLiteral("A")}, 1, AllKinds, SubjectKind::Firm, "vše"},
        LabelRow{"SomeOfBoth", {QStringLiteral("A")}, 2, AllKinds, SubjectKind::Firm, "výběr"},
        LabelRow{"Nothing", {}, 2, {}, SubjectKind::Firm, ""}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(BackupNames, FileNameEscapesTheLabel)
{
    // The slash is the first character a file name cannot hold.
    EXPECT_EQ(BackupFileName(QDate(2026, 3, 3), QStringLiteral("A/B")), QStringLiteral("0303A%1B.zip"));
    EXPECT_EQ(BackupFileName(QDate(2026, 12, 24), QStringLiteral("dp vše")), QStringLiteral("1224dp vše.zip"));
}

TEST(BackupNames, StoredFolders)
{
    const struct
    {
        const char *Name;
        const char *Folder;
        const char *Stored;
    } rows[] = {
        {"BelowRoot", "/r/DATA/Alfa/LDATA/L", "data/alfa/ldata/l/"},
        {"RootItself", "/r", ""},
        {"Elsewhere", "/srv/Net/DATA/Alfa/LDATA/S", "srv/net/data/alfa/ldata/s/"},
        {"NameOnlyStartsLikeRoot", "/root2/X", "root2/x/"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(StoredFolder(QString::fromUtf8(row.Folder), QStringLiteral("/r")), QString::fromUtf8(row.Stored));
    }
}

TEST(BackupNames, FileCounts)
{
    EXPECT_EQ(FileCountText(1), QStringLiteral("1 soubor"));
    EXPECT_EQ(FileCountText(3), QStringLiteral("3 soubory"));
    EXPECT_EQ(FileCountText(5), QStringLiteral("5 souborů"));
    EXPECT_EQ(FileCountText(32768), QStringLiteral("32768 souborů"));
}

TEST(BackupNames, CommentLeavesOutThePlaceholder)
{
    const QString header = QStringLiteral("Záloha programu X");
    EXPECT_EQ(BackupComment(BackupNotePlaceholder() + QStringLiteral("  "), header, {QStringLiteral("Alfa")}),
              QStringLiteral("Záloha programu X\r\n- Alfa"));
    EXPECT_EQ(
        BackupComment(QStringLiteral("pátek"), header, {QStringLiteral("Alfa"), QStringLiteral("pohledy a filtry")}),
        QStringLiteral("pátek\r\nZáloha programu X\r\n- Alfa\r\n- pohledy a filtry"));
}

TEST(BackupNames, CommentHeaderNamesTheUserOnlyWithLogon)
{
    const QDateTime when(QDate(2026, 3, 3), QTime(10, 5, 0));
    EXPECT_TRUE(BackupCommentHeader(QStringLiteral("Tovrel 1.0"), QStringLiteral("Správce"), true, when,
                                    QStringLiteral("pc"), QStringLiteral("eva"))
                    .contains(QStringLiteral("Vytvořena uživatelem Správce ")));
    EXPECT_FALSE(BackupCommentHeader(QStringLiteral("Tovrel 1.0"), QStringLiteral("Správce"), false, when,
                                     QStringLiteral("pc"), QStringLiteral("eva"))
                     .contains(QStringLiteral("Správce")));
}

// The program runs on Linux: the comment names the system's user, not a Windows one.
TEST(BackupNames, CommentHeaderNamesTheSystemUser)
{
    const QString header = BackupCommentHeader(QStringLiteral("Tovrel 1.0"), QStringLiteral("Správce"), false,
                                               QDateTime(QDate(2026, 3, 3), QTime(10, 5, 0)), QStringLiteral("pc"),
                                               QStringLiteral("eva"));
    EXPECT_TRUE(header.contains(QStringLiteral("na počítači pc s přihlášeným uživatelem systému eva.")));
    EXPECT_FALSE(header.contains(QStringLiteral("Windows")));
}

TEST(BackupNames, EntryNames)
{
    const struct
    {
        const char *Name;
        const char *Entry;
        bool Safe;
    } rows[] = {
        {"Plain", "data/alfa/ldata/l/tables.sqlite", true},
        {"TopFile", "obsah.ini", true},
        {"DotsInName", "data/..alfa/x..db", true},
        {"ClimbsOut", "../evil.txt", false},
        {"ClimbsOutLater", "data/../../evil.txt", false},
        {"Absolute", "/etc/passwd", false},
        {"Drive", "C:/x.txt", false},
        {"Backslash", "data\\..\\x", false},
        {"ControlCharacter", "a\nb", false},
        {"EmptyFolder", "data//x", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(IsSafeEntryName(QString::fromUtf8(row.Entry)), row.Safe);
    }
}

} // namespace
