#include "lib/util/AmountInWords.h"

#include <gtest/gtest.h>

namespace {

struct TWordsCase
{
    const char *Name;
    double Amount;
    const char16_t *Words;
};

} // namespace

TEST(AmountInWords, CzechWordsOfWholePart)
{
    const TWordsCase cases[] = {
        {"millions, thousands and units", 1234567, u"jedenmilión dvěstětřicetčtyřitisíc pětsetšedesátsedm"},
        {"negative", -2001, u"minus dvatisíce jedna"},
        {"haléře only are zero", 0.99, u"nula"},
        {"negative haléře are zero", -0.5, u"nula"},
        {"one thousand", 1000, u"jedentisíc"},
        {"two is feminine", 2, u"dvě"},
        {"one is feminine", 1, u"jedna"},
        {"one million", 1000000, u"jedenmilión"},
        {"two milliards", 2000000000, u"dvěmiliardy"},
        {"one milliard and one", 1000000001, u"jednamiliarda jedna"},
        {"twenty-one millions take the one form", 21000000, u"dvacetjedenmilión"},
        {"thirty-one millions take the many form", 31000000, u"třicetjedenmiliónů"},
        {"five millions", 5000000, u"pětmiliónů"},
        {"three millions", 3000000, u"třimilióny"},
        {"twenty-two thousands take the few form", 22000, u"dvacetdvatisíce"},
        {"thirty-two thousands take the many form", 32000, u"třicetdvatisíc"},
        {"teen thousands", 14000, u"čtrnácttisíc"},
        {"hundreds, tens and units", 999, u"devětsetdevadesátdevět"},
        {"haléře are left out", 412.99, u"čtyřistadvanáct"},
        {"the largest integer", 2147483647,
         u"dvěmiliardy stočtyřicetsedmmiliónů čtyřistaosmdesáttřitisíce šestsetčtyřicetsedm"},
    };
    for (const TWordsCase &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(AmountInWords(c.Amount), QString::fromUtf16(c.Words)) << c.Amount;
    }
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
        const char *Name;
        int N;
        const QString &Form;
    } cases[] = {{"none", 0, many},
                 {"one", 1, one},
                 {"two", 2, few},
                 {"four", 4, few},
                 {"five", 5, many},
                 {"eleven", 11, many},
                 {"twelve", 12, many},
                 {"twenty", 20, many},
                 {"twenty-one", 21, one},
                 {"twenty-two", 22, few},
                 {"twenty-five", 25, many},
                 {"thirty", 30, many},
                 {"a hundred and one", 101, one},
                 {"a hundred and twelve by its last digits", 112, few}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(CzechCountForm(c.N, one, few, many), c.Form) << c.N;
    }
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
