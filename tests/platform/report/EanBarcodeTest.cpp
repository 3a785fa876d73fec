#include "platform/report/EanBarcode.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
struct CheckRow
{
    const char *name;
    const char *digits;
    int check;
};

class EanCheckDigits : public ::testing::TestWithParam<CheckRow>
{};
} // namespace

TEST_P(EanCheckDigits, Compute)
{
    EXPECT_EQ(EanBarcode::CheckDigit(QString::fromLatin1(GetParam().digits)), GetParam().check);
}

INSTANTIATE_TEST_SUITE_P(EanBarcode, EanCheckDigits,
                         ::testing::Values(CheckRow{"Ean13", "400638133393", 1},
                                           CheckRow{"Ean13Poland", "590123412345", 7},
                                           CheckRow{"Ean13CheckZero", "000000000000", 0},
                                           CheckRow{"Ean8", "9638507", 4}, CheckRow{"Ean8Other", "5512345", 7},
                                           CheckRow{"WrongLength", "12345678901", -1},
                                           CheckRow{"Letters", "40063813339A", -1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(EanBarcode, ValidCodesNeedTheirCheckDigit)
{
    EXPECT_TRUE(EanBarcode::IsValid(QStringLiteral("4006381333931")));
    EXPECT_FALSE(EanBarcode::IsValid(QStringLiteral("4006381333932")));
    EXPECT_TRUE(EanBarcode::IsValid(QStringLiteral("96385074")));
    EXPECT_FALSE(EanBarcode::IsValid(QStringLiteral("400638133393")));
    EXPECT_FALSE(EanBarcode::IsValid(QString()));
}

TEST(EanBarcode, BarPatternsFollowTheNumberSets)
{
    // 4 chooses the sets A B A A B B for the left half of an EAN-13.
    const QString ean13 = EanBarcode::Modules(QStringLiteral("4006381333931"));
    ASSERT_EQ(ean13.size(), 95);
    EXPECT_EQ(ean13.left(3), QStringLiteral("101"));
    EXPECT_EQ(ean13.mid(3, 7), QStringLiteral("0001101"));  // 0 in set A
    EXPECT_EQ(ean13.mid(10, 7), QStringLiteral("0100111")); // 0 in set B
    EXPECT_EQ(ean13.mid(17, 7), QStringLiteral("0101111")); // 6 in set A
    EXPECT_EQ(ean13.mid(45, 5), QStringLiteral("01010"));
    EXPECT_EQ(ean13.mid(50, 7), QStringLiteral("1000010")); // 3 in set C
    EXPECT_EQ(ean13.mid(85, 7), QStringLiteral("1100110")); // 1 in set C
    EXPECT_EQ(ean13.right(3), QStringLiteral("101"));
    const QString ean8 = EanBarcode::Modules(QStringLiteral("96385074"));
    ASSERT_EQ(ean8.size(), 67);
    EXPECT_EQ(ean8.mid(3, 7), QStringLiteral("0001011")); // 9 in set A
    EXPECT_EQ(ean8.mid(31, 5), QStringLiteral("01010"));
    EXPECT_EQ(ean8.mid(57, 7), QStringLiteral("1011100")); // 4 in set C
    EXPECT_TRUE(EanBarcode::Modules(QStringLiteral("4006381333932")).isEmpty());
}

namespace {
struct PictureRow
{
    const char *name;
    const char *text;
    int width, height;
    bool showText;
    int pictureWidth, pictureHeight;
};

class EanPictures : public ::testing::TestWithParam<PictureRow>
{};
} // namespace

TEST_P(EanPictures, HaveTheirSize)
{
    const PictureRow &r = GetParam();
    const QImage picture = EanBarcode::Picture(QString::fromLatin1(r.text), r.width, r.height, r.showText);
    EXPECT_EQ(picture.format(), QImage::Format_Mono);
    EXPECT_EQ(picture.size(), QSize(r.pictureWidth, r.pictureHeight));
}

INSTANTIATE_TEST_SUITE_P(EanBarcode, EanPictures,
                         ::testing::Values(PictureRow{"NewControl", "4006381333931", 113, 79, true, 113, 79},
                                           PictureRow{"Narrow", "4006381333931", 100, 79, true, 113, 79},
                                           PictureRow{"TwoPixelModules", "4006381333931", 226, 79, true, 226, 79},
                                           PictureRow{"WiderStillTwo", "4006381333931", 300, 79, true, 226, 79},
                                           PictureRow{"LowWithText", "4006381333931", 113, 5, true, 113, 11},
                                           PictureRow{"BarsOnly", "4006381333931", 113, 40, false, 113, 40},
                                           PictureRow{"Ean8", "96385074", 162, 50, true, 162, 50},
                                           PictureRow{"TwelveDigitsShowTheError", "400638133393", 113, 79, true, 113,
                                                      79}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(EanBarcode, PictureRowsShowBarsGuardsAndDigits)
{
    const QImage p = EanBarcode::Picture(QStringLiteral("4006381333931"), 113, 79, true);
    auto black = [&](int x, int y) { return p.pixelIndex(x, y) == (qGray(p.color(0)) < 128 ? 0 : 1); };
    const QString modules = EanBarcode::Modules(QStringLiteral("4006381333931"));
    // The first row is white, then 69 rows of bars after the 11 modules of the quiet zone.
    for (int x = 0; x < 113; ++x)
        EXPECT_FALSE(black(x, 0)) << x;
    for (int i = 0; i < 95; ++i)
        EXPECT_EQ(black(11 + i, 30), modules[i] == u'1') << i;
    // Below the bars the guards go on while the data modules are white.
    EXPECT_TRUE(black(11, 70));
    EXPECT_FALSE(black(11 + 3, 70));
    EXPECT_TRUE(black(11, 73));
    EXPECT_FALSE(black(11, 75));
    // The digit 4 of the first character sits in the quiet zone: its top row is ".....#.".
    EXPECT_TRUE(black(5, 71));
    EXPECT_FALSE(black(4, 71));
    // The error picture shows no bars.
    const QImage error = EanBarcode::Picture(QStringLiteral("400638133393"), 113, 79, true);
    int dark = 0;
    for (int x = 0; x < 113; ++x)
        dark += error.pixelIndex(x, 75) == (qGray(error.color(0)) < 128 ? 0 : 1);
    EXPECT_EQ(dark, 0);
}
