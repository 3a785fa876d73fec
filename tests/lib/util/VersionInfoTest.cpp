#include "lib/util/VersionInfo.h"
#include "lib/util/BdeInfo.h"
#include "platform/db/EngineAccess.h"

#include <QCoreApplication>
#include <QTemporaryFile>
#include <gtest/gtest.h>

TEST(VersionInfoTest, OwnExecutableCarriesTheBuildVersion)
{
    const TVersionInfo info(QCoreApplication::applicationFilePath());
    ASSERT_TRUE(info.Valid());
    const QString expected =
        QStringLiteral("%1.%2.%3.0").arg(TOVREL_VERSION_MAJOR).arg(TOVREL_VERSION_MINOR).arg(TOVREL_VERSION_PATCH);
    EXPECT_EQ(info.GetFileVersionValue(), expected);
    EXPECT_EQ(info.GetTranslationText(), "040504E2");
    const auto [high, low] = info.GetFileVersion();
    EXPECT_EQ(high, quint32(TOVREL_VERSION_MAJOR) << 16 | TOVREL_VERSION_MINOR);
    EXPECT_EQ(low, quint32(TOVREL_VERSION_PATCH) << 16);
    EXPECT_TRUE(info.GetFileDate().isValid());
    EXPECT_EQ(GetFileVersionString(QCoreApplication::applicationFilePath()), expected);
}

TEST(VersionInfoTest, OtherFileHasNoVersionData)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    const TVersionInfo info(file.fileName());
    EXPECT_FALSE(info.Valid());
    EXPECT_TRUE(info.GetTranslationText().isEmpty());
    EXPECT_EQ(info.GetFileVersion(), std::make_pair(0u, 0u));
    EXPECT_FALSE(info.GetFileDate().isValid());
    EXPECT_TRUE(GetFileVersionString(file.fileName()).isEmpty());
}

TEST(BdeInfoTest, DescribesTheLinkedEngine)
{
    const TBdeInfo info;
    EXPECT_EQ(info.GetSysVersion().version, QString::fromLatin1(sqlite3_libversion()));
    EXPECT_EQ(info.GetSysVersion().interfaceLevel, sqlite3_libversion_number());
    EXPECT_TRUE(info.GetVersionDateTime().isValid());
    EXPECT_EQ(info.GetVersionDateTime().time().second(), 0);
    if (!info.DllPath.isEmpty()) {
        EXPECT_FALSE(info.DllList.isEmpty());
    }
    EXPECT_EQ(info.GetLangDriver(), "CS");
}
