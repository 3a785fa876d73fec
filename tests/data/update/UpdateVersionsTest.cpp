#include "data/update/UpdateVersions.h"
#include "data/update/WebUpdateInfo.h"
#include "tests/support/GoldenFile.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

struct OfferCase
{
    const char *name;
    const char *local;
    const char *server;
    bool testMinor;
    bool offered;
};

class ModuleOfferTest : public ::testing::TestWithParam<OfferCase>
{};

TEST_P(ModuleOfferTest, Decides)
{
    const OfferCase &c = GetParam();
    EXPECT_EQ(IsModuleOffered(QString::fromLatin1(c.local), QString::fromLatin1(c.server), c.testMinor), c.offered);
}

INSTANTIATE_TEST_SUITE_P(Rules, ModuleOfferTest,
                         ::testing::Values(OfferCase{"NewerReleaseMinorRule", "8.1.4.0", "8.1.5.0", true, true},
                                           OfferCase{"NewerReleaseReleaseRule", "8.1.4.0", "8.1.5.0", false, true},
                                           OfferCase{"NewerMinorMinorRule", "8.1.4.0", "8.2.0.0", true, true},
                                           OfferCase{"NewerMinorReleaseRule", "8.1.4.0", "8.2.0.0", false, false},
                                           OfferCase{"NewerMajorNever", "8.1.4.0", "9.0.0.0", true, false},
                                           OfferCase{"SameRelease", "8.1.5.0", "8.1.5.0", true, false},
                                           OfferCase{"BuildNeverCompared", "8.1.5.1", "8.1.5.9", true, false},
                                           OfferCase{"OlderRelease", "8.1.6.0", "8.1.5.0", true, false},
                                           OfferCase{"MissingFileMajorZero", "", "0.0.1.0", false, true},
                                           OfferCase{"MissingFileMajorEight", "", "8.1.5.0", true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(UpdateVersions, ParseFillsMissingPartsWithZero)
{
    EXPECT_EQ(ParseVersionText(QStringLiteral("8.1")), (VersionNumbers{8, 1, 0, 0}));
    EXPECT_EQ(ParseVersionText(QString()), (VersionNumbers{0, 0, 0, 0}));
    EXPECT_EQ(ParseVersionText(QStringLiteral("1.2.3.4.5")), (VersionNumbers{1, 2, 3, 4}));
}

TEST(UpdateVersions, PartThatIsNoNumberRaises)
{
    EXPECT_THROW(ParseVersionText(QStringLiteral("8.1.x.0")), std::exception);
}

TEST(UpdateVersions, NewVersionRaisesTheRelease)
{
    EXPECT_EQ(MakeNewVersionText(QStringLiteral("8.1.4.120")), QStringLiteral("8,1,5,120"));
}

TEST(WebUpdateInfo, ListsTheModulesInOrder)
{
    const QStringList cabs{QStringLiteral("/opt/tovrel/Update/tovrel/jadro.cab"),
                           QStringLiteral("/opt/tovrel/Update/tovrel/sestavy.cab")};
    ExpectGolden(QStringLiteral("tests/data/update/golden/webupd.inf"),
                 WebUpdateInfoText(QStringLiteral("8.1.4.120"), QStringLiteral("tovrel"), cabs));
}

TEST(WebUpdateInfo, WithoutModulesIsWrittenWithCountZeroAndAnswersFalse)
{
    ExpectGolden(QStringLiteral("tests/data/update/golden/webupd-empty.inf"),
                 WebUpdateInfoText(QStringLiteral("8.1.4.120"), QStringLiteral("tovrel"), {}));
    QTemporaryDir dir;
    EXPECT_FALSE(WriteWebUpdateInfo(dir.filePath(QStringLiteral("webupd.inf")), QStringLiteral("8.1.4.120"),
                                    QStringLiteral("tovrel"), {}));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("webupd.inf"))));
}
