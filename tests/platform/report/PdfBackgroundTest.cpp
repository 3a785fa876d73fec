#include "platform/report/PdfBackground.h"

#include <gtest/gtest.h>

namespace {

struct TBackgroundCase
{
    const char *name;
    const char *content;
    const char *expected;
};

class BackgroundFills : public ::testing::TestWithParam<TBackgroundCase>
{
};

TEST_P(BackgroundFills, LeaveOnlyTintsUnpainted)
{
    // a form's own colour space, as a page's resources name it
    const TPdfColorSpaces spaces{{"/CS0", 3}, {"/CS1", 4}};
    EXPECT_EQ(WithoutBackgroundFills(GetParam().content, spaces), QByteArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Content, BackgroundFills,
    ::testing::Values(
        TBackgroundCase{"LightRgbTintUnpainted", "0.9 0.95 1 rg\n0 0 100 100 re f\n", "0.9 0.95 1 rg\n0 0 100 100 re n\n"},
        TBackgroundCase{"LightGreyUnpainted", "0.85 g 0 0 1 1 re f*", "0.85 g 0 0 1 1 re n"},
        TBackgroundCase{"CmykTintUnpainted", "0 0 0.25 0 k 0 0 1 1 re F", "0 0 0.25 0 k 0 0 1 1 re n"},
        TBackgroundCase{"BlackFillStays", "0 g 0 0 10 10 re f", "0 g 0 0 10 10 re f"},
        TBackgroundCase{"WhiteFillStays", "1 1 1 rg 0 0 10 10 re f", "1 1 1 rg 0 0 10 10 re f"},
        TBackgroundCase{"MidGreyLineStays", "0.5 g 0 0 100 0.5 re f", "0.5 g 0 0 100 0.5 re f"},
        TBackgroundCase{"StrongColourStays", "1 0 0 rg 0 0 10 10 re f", "1 0 0 rg 0 0 10 10 re f"},
        TBackgroundCase{"FillAndStrokeKeepsTheStroke", "0.9 g 0 0 1 1 re B 0 0 1 1 re b*",
                        "0.9 g 0 0 1 1 re S 0 0 1 1 re s"},
        TBackgroundCase{"NamedRgbSpace", "/CS0 cs 1 1 0.8 scn 0 0 1 1 re f", "/CS0 cs 1 1 0.8 scn 0 0 1 1 re n"},
        TBackgroundCase{"NamedCmykSpace", "/CS1 cs 0.1 0 0 0 sc 0 0 1 1 re f", "/CS1 cs 0.1 0 0 0 sc 0 0 1 1 re n"},
        TBackgroundCase{"DeviceSpaceByName", "/DeviceGray cs 0.9 sc 0 0 1 1 re f", "/DeviceGray cs 0.9 sc 0 0 1 1 re n"},
        // a spot colour's tint runs the other way: it is not judged
        TBackgroundCase{"UnknownSpaceStays", "/Spot cs 0.9 scn 0 0 1 1 re f", "/Spot cs 0.9 scn 0 0 1 1 re f"},
        TBackgroundCase{"PatternStays", "/CS0 cs 0.9 0.9 0.9 /P1 scn 0 0 1 1 re f",
                        "/CS0 cs 0.9 0.9 0.9 /P1 scn 0 0 1 1 re f"},
        TBackgroundCase{"ANewSpaceStartsBlack", "0.9 g /DeviceRGB cs 0 0 1 1 re f", "0.9 g /DeviceRGB cs 0 0 1 1 re f"},
        TBackgroundCase{"RestoreBringsBackTheColour", "0 g q 0.9 g Q 0 0 1 1 re f", "0 g q 0.9 g Q 0 0 1 1 re f"},
        TBackgroundCase{"SaveKeepsTheTint", "0.9 g q 0 0 1 1 re f Q", "0.9 g q 0 0 1 1 re n Q"},
        TBackgroundCase{"TextInATintStays", "0.9 g BT /F1 12 Tf 10 10 Td (f) Tj ET",
                        "0.9 g BT /F1 12 Tf 10 10 Td (f) Tj ET"},
        TBackgroundCase{"ClippingStays", "0.9 g 0 0 1 1 re W n 0 g 0 0 1 1 re f", "0.9 g 0 0 1 1 re W n 0 g 0 0 1 1 re f"}),
    [](const ::testing::TestParamInfo<TBackgroundCase> &info) { return std::string(info.param.name); });

TEST(BackgroundTint, IsLightButNotWhite)
{
    EXPECT_TRUE(IsBackgroundTint(1, 1, 0.8));   // pale yellow of a form's boxes
    EXPECT_TRUE(IsBackgroundTint(0.8, 0.8, 0.8)); // light grey
    EXPECT_FALSE(IsBackgroundTint(1, 1, 1));
    EXPECT_FALSE(IsBackgroundTint(0, 0, 0));
    EXPECT_FALSE(IsBackgroundTint(0, 0, 1)); // a dark blue drawing
}

} // namespace
