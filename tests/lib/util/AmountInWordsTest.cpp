#include "lib/util/AmountInWords.h"

#include <gtest/gtest.h>

namespace {

struct TWordsCase
{
    double Amount;
    const char16_t *Words;
};

} // namespace

TEST(AmountInWords, CzechWordsOfWholePart)
{
    const TWordsCase cases[] = {
        {1234567, u"jedenmilión dvěstětřicetčtyřitisíc pětsetšedesátsedm"},
        {-2001, u"minus dvatisíce jedna"},
        {0.99, u"nula"},
        {-0.5, u"nula"},
        {1000, u"jedentisíc"},
        {2, u"dvě"},
        {1, u"jedna"},
        {1000000, u"jedenmilión"},
        {2000000000, u"dvěmiliardy"},
        {1000000001, u"jednamiliarda jedna"},
        {21000000, u"dvacetjedenmilión"},
        {31000000, u"třicetjedenmiliónů"},
        {5000000, u"pětmiliónů"},
        {3000000, u"třimilióny"},
        {22000, u"dvacetdvatisíce"},
        {32000, u"třicetdvatisíc"},
        {14000, u"čtrnácttisíc"},
        {999, u"devětsetdevadesátdevět"},
        {412.99, u"čtyřistadvanáct"},
        {2147483647, u"dvěmiliardy stočtyřicetsedmmiliónů čtyřistaosmdesáttřitisíce šestsetčtyřicetsedm"},
    };
    for (const TWordsCase &c : cases)
        EXPECT_EQ(AmountInWords(c.Amount), QString::fromUtf16(c.Words)) << c.Amount;
}

TEST(AmountInWords, BeyondIntegerRangeGivesDigits)
{
    EXPECT_EQ(AmountInWords(3000000000.0), QStringLiteral("3000000000"));
    EXPECT_EQ(AmountInWords(-3000000000.0), QStringLiteral("-3000000000"));
}

TEST(AmountInWords, GroupGenderChangesOnlyOneAndTwo)
{
    EXPECT_EQ(GroupToWords(0, TGender::Feminine), QString());
    EXPECT_EQ(GroupToWords(1, TGender::Masculine), QStringLiteral("jeden"));
    EXPECT_EQ(GroupToWords(1, TGender::Feminine), QStringLiteral("jedna"));
    EXPECT_EQ(GroupToWords(1, TGender::Neuter), QStringLiteral("jedno"));
    EXPECT_EQ(GroupToWords(202, TGender::Masculine), QStringLiteral("dvěstědva"));
    EXPECT_EQ(GroupToWords(202, TGender::Neuter), QStringLiteral("dvěstědvě"));
    EXPECT_EQ(GroupToWords(315, TGender::Feminine), QStringLiteral("třistapatnáct"));
    EXPECT_EQ(ThousandsToWords(0), QString());
    EXPECT_EQ(MillionsToWords(12), QStringLiteral("dvanáctmiliónů"));
    EXPECT_EQ(BillionsToWords(1), QStringLiteral("jednamiliarda"));
}

TEST(CzechCountForm, FormByCount)
{
    const QString one = QStringLiteral("položka"), few = QStringLiteral("položky"), many = QStringLiteral("položek");
    const struct
    {
        int N;
        const QString &Form;
    } cases[] = {{0, many}, {1, one}, {2, few},  {4, few},   {5, many}, {11, many}, {12, many},
                 {20, many}, {21, one}, {22, few}, {25, many}, {30, many}, {101, one}, {112, few}};
    for (const auto &c : cases)
        EXPECT_EQ(CzechCountForm(c.N, one, few, many), c.Form) << c.N;
}

TEST(CzechCountForm, OneAndFewTestsByTensAndTwenties)
{
    EXPECT_TRUE(IsOneForm(1));
    EXPECT_TRUE(IsOneForm(21));
    EXPECT_FALSE(IsOneForm(11));
    EXPECT_FALSE(IsOneForm(31));
    EXPECT_TRUE(IsFewForm(24));
    EXPECT_FALSE(IsFewForm(14));
    EXPECT_FALSE(IsFewForm(32));
    EXPECT_TRUE(IsFewForm(43));
}
