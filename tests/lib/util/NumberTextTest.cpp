#include "lib/util/NumberText.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

class CzechNumbers : public testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

} // namespace

TEST(IncNumberText, NextNumberOrCode)
{
    const struct
    {
        const char *Text;
        const char *Next;
    } cases[] = {{"PF0099", "PF0100"}, {"A-9", "B-0"}, {"99", "100"}, {"ZZ", "1AA"}, {"x/", "y/"},
                 {"", "1"},            {"2024/0015", "2024/0016"}, {"az", "ba"}, {"9-9", "10-0"}, {"-", "1-"}};
    for (const auto &c : cases)
        EXPECT_EQ(IncNumberText(QString::fromLatin1(c.Text)), QString::fromLatin1(c.Next)) << c.Text;
}

TEST(IsValidBankAccountNo, WeightedDigitsDivisibleByEleven)
{
    const struct
    {
        const char *Digits;
        bool Valid;
    } cases[] = {{"19", true},           {"0000000019", true}, {"0000000010", false}, {"2", false},
                 {"0000000000", true},   {"", true},           {"19-2", false},       {"1 9", false},
                 {"2000145399", true},   {"2000145398", false}, {"35", true},          {"000035", true}};
    for (const auto &c : cases)
        EXPECT_EQ(IsValidBankAccountNo(QString::fromLatin1(c.Digits)), c.Valid) << c.Digits;
}

TEST_F(CzechNumbers, ConversionsAnswerZeroInsteadOfFailing)
{
    const QString group = QLocale().groupSeparator();
    EXPECT_EQ(StrToFloatZero(QStringLiteral(" 1") + group + QStringLiteral("234,50 ")), 1234.5);
    EXPECT_EQ(StrToFloatZero(QStringLiteral("-0,25")), -0.25);
    EXPECT_EQ(StrToFloatZero(QStringLiteral("abc")), 0.0);
    EXPECT_EQ(StrToFloatZero(QString()), 0.0);
    EXPECT_EQ(StrToIntZero(QStringLiteral("-17")), -17);
    EXPECT_EQ(StrToIntZero(QStringLiteral("17x")), 0);
    EXPECT_EQ(StrToIntZero(QStringLiteral("1,5")), 0);
}

TEST_F(CzechNumbers, TextTests)
{
    EXPECT_TRUE(IsIntegerText(QStringLiteral("-42")));
    EXPECT_FALSE(IsIntegerText(QStringLiteral("4.2")));
    EXPECT_FALSE(IsIntegerText(QString()));
    EXPECT_TRUE(IsFloatText(QStringLiteral("1 234 567,89")));
    EXPECT_TRUE(IsFloatText(QStringLiteral("12")));
    EXPECT_FALSE(IsFloatText(QStringLiteral("12,3,4")));
    EXPECT_FALSE(IsFloatText(QStringLiteral("dvanáct")));
}

TEST_F(CzechNumbers, FloatToStrWithoutThousands)
{
    EXPECT_EQ(FloatToStr(1234567.5), QStringLiteral("1234567,5"));
    EXPECT_EQ(FloatToStr(3000000000.0), QStringLiteral("3000000000"));
}
