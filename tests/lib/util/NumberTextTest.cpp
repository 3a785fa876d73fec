/*
 * Checks the helpers that count up a document number, verify a bank account number and convert
 * between numbers and text. The first two work on characters alone and run as plain tests. The
 * conversions depend on the default locale, so they run in a fixture that switches it to Czech and
 * back.
 */
#include "lib/util/NumberText.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

class CzechNumbers : public testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic)); }
    // The default locale belongs to the whole process, so leaving it Czech would change the
    // results of tests that run later.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

} // namespace

// Counting starts at the last letter or digit and carries left. In PF0099 both nines turn to 0 and
// the next 0 becomes 1, giving PF0100. In A-9 the carry skips the dash and turns A into B. When no
// place is left a 1 is put in front, so ZZ becomes 1AA.
TEST(IncNumberText, NextNumberOrCode)
{
    const struct
    {
        const char *Name;
        const char *Text;
        const char *Next;
    } cases[] = {{"the number carries into the next place", "PF0099", "PF0100"},
                 {"a digit carries into a letter", "A-9", "B-0"},
                 {"a number grows a place", "99", "100"},
                 {"letters grow a place", "ZZ", "1AA"},
                 {"a separator at the end is kept", "x/", "y/"},
                 {"empty starts at one", "", "1"},
                 {"year and number", "2024/0015", "2024/0016"},
                 {"small letters carry", "az", "ba"},
                 {"a carry jumps the separator", "9-9", "10-0"},
                 {"only a separator", "-", "1-"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(IncNumberText(QString::fromLatin1(c.Text)), QString::fromLatin1(c.Next)) << c.Text;
    }
}

// Digits are weighted from the right, starting with 1 and 2, so 19 gives 9*1 + 1*2 = 11 and
// passes. An empty text sums to zero and passes too, so a caller that requires an account must
// test for that itself.
TEST(IsValidBankAccountNo, WeightedDigitsDivisibleByEleven)
{
    const struct
    {
        const char *Name;
        const char *Digits;
        bool Valid;
    } cases[] = {{"short valid number", "19", true},         {"leading zeros change nothing", "0000000019", true},
                 {"sum not divisible", "0000000010", false}, {"one digit", "2", false},
                 {"all zeros", "0000000000", true},          {"empty", "", true},
                 {"a dash is no digit", "19-2", false},      {"a space is no digit", "1 9", false},
                 {"ten digits valid", "2000145399", true},   {"ten digits, last changed", "2000145398", false},
                 {"two digits valid", "35", true},           {"two digits with zeros", "000035", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(IsValidBankAccountNo(QString::fromLatin1(c.Digits)), c.Valid) << c.Digits;
    }
}

TEST_F(CzechNumbers, ConversionsAnswerZeroInsteadOfFailing)
{
    // Taken from the locale, because the kind of space used as separator depends on its data.
    const QString group = QLocale().groupSeparator();
    EXPECT_EQ(StrToFloatZero(QStringLiteral(" 1") + group + QStringLiteral("234,50 ")), 1234.5);
    EXPECT_EQ(StrToFloatZero(QStringLiteral("-0,25")), -0.25);
    // Unreadable and empty text both give zero, so the result cannot tell them from a real 0.
    EXPECT_EQ(StrToFloatZero(QStringLiteral("abc")), 0.0);
    EXPECT_EQ(StrToFloatZero(QString()), 0.0);
    EXPECT_EQ(StrToIntZero(QStringLiteral("-17")), -17);
    // The whole text must be a number; the leading 17 is not salvaged.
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
    // The value exceeds a 32-bit integer and must still come out in full, without an exponent.
    EXPECT_EQ(FloatToStr(3000000000.0), QStringLiteral("3000000000"));
}
