#include "app/settings/EnvironmentValues.h"
#include "app/MainSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

const QString Backup = QStringLiteral("/ZALOHY/TOVRELv01");

struct BasicRow
{
    const char *name;
    std::function<void(TEnvValues &)> change;
    bool basic;
};

void PrintTo(const BasicRow &row, std::ostream *os)
{
    *os << row.name;
}

class EnvironmentBasic : public testing::TestWithParam<BasicRow>
{};

TEST_P(EnvironmentBasic, BasicOnlyWhenEveryValueIs)
{
    TEnvValues values = TEnvValues::Basic(Backup);
    GetParam().change(values);
    EXPECT_EQ(values.IsBasic(Backup), GetParam().basic);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, EnvironmentBasic,
    testing::Values(
        BasicRow{"AllBasic", [](TEnvValues &) {}, true},
        BasicRow{"IntervalSeven", [](TEnvValues &v) { v.Interval = QStringLiteral("7"); }, false},
        BasicRow{"IntervalZeroWrittenWithSpaces", [](TEnvValues &v) { v.Interval = QStringLiteral(" 0 "); }, true},
        BasicRow{"IntervalNotANumber", [](TEnvValues &v) { v.Interval = QStringLiteral("x"); }, false},
        BasicRow{"TimeSixtyAsText", [](TEnvValues &v) { v.TiToEd = QStringLiteral("060"); }, true},
        BasicRow{"TimeNotANumber", [](TEnvValues &v) { v.TiToAb = QString(); }, false},
        BasicRow{"TimeLimitOn", [](TEnvValues &v) { v.TiEdEn = true; }, false},
        BasicRow{"F2EntersField", [](TEnvValues &v) { v.IM = 1; }, false},
        BasicRow{"NoDeleteConfirmation", [](TEnvValues &v) { v.ConfDel = false; }, false},
        BasicRow{"HiddenMailCompressionOff", [](TEnvValues &v) { v.ZipEmail = false; }, false},
        BasicRow{"BackupFolderWithTrailingSlash", [](TEnvValues &v) { v.DirZaloh = Backup + QLatin1Char('/'); }, true},
        BasicRow{"OtherBackupFolder", [](TEnvValues &v) { v.DirZaloh = QStringLiteral("/home/zalohy"); }, false}),
    [](const testing::TestParamInfo<BasicRow> &info) { return std::string(info.param.name); });

TEST(EnvironmentValues, TimesGoToTheSettingsOnlyWhenBothAreNumbers)
{
    TMainSettings settings;
    TEnvValues values = TEnvValues::From(settings, 0);
    values.TiEdEn = false;
    values.TiToEd = QStringLiteral("30");
    values.TiToAb = QStringLiteral("pět");
    values.ConfPost = false;
    values.ApplyTo(settings);
    EXPECT_TRUE(settings.TiEdEn);
    EXPECT_EQ(settings.TiToEd, 60);
    EXPECT_FALSE(settings.ConfPost);

    values.TiToAb = QStringLiteral("45");
    values.ApplyTo(settings);
    EXPECT_FALSE(settings.TiEdEn);
    EXPECT_EQ(settings.TiToEd, 30);
    EXPECT_EQ(settings.TiToAb, 45);
}

} // namespace
