#include "data/update/UpdateNames.h"

#include <gtest/gtest.h>

struct NameCase
{
    const char *name;
    const char *text;
    bool plain;
    bool archivePath;
};

class UpdateNameTest : public ::testing::TestWithParam<NameCase>
{};

TEST_P(UpdateNameTest, Checks)
{
    const NameCase &c = GetParam();
    EXPECT_EQ(IsPlainUpdateName(QString::fromUtf8(c.text)), c.plain);
    EXPECT_EQ(IsSafeArchivePath(QString::fromUtf8(c.text)), c.archivePath);
}

INSTANTIATE_TEST_SUITE_P(
    Names, UpdateNameTest,
    ::testing::Values(NameCase{"Plain", "DPH2006.fde", true, true},
                      NameCase{"CzechLetters", "Daňové_přiznání-1", true, true},
                      NameCase{"ParentFolder", "..", false, false}, NameCase{"DotsInside", "a..b", false, false},
                      NameCase{"CurrentFolder", ".", false, false}, NameCase{"Empty", "", false, false},
                      NameCase{"Slash", "defs/a.fde", false, true},
                      NameCase{"ClimbsOut", "2006/../../etc/passwd", false, false},
                      NameCase{"Absolute", "/etc/passwd", false, false}, NameCase{"Backslash", "..\\a", false, false},
                      NameCase{"Blank", "a b", false, false}, NameCase{"Folder", "2006/Defs/", false, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UpdateNames, RelativeFolderOfAModule)
{
    EXPECT_TRUE(IsPlainRelativeFolder(QString()));
    EXPECT_TRUE(IsPlainRelativeFolder(QStringLiteral("moduly\\tisk")));
    EXPECT_FALSE(IsPlainRelativeFolder(QStringLiteral("..\\bin")));
    EXPECT_FALSE(IsPlainRelativeFolder(QStringLiteral("/usr/bin")));
}
