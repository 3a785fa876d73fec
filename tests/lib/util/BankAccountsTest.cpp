#include "lib/util/BankAccounts.h"

#include <gtest/gtest.h>

namespace {

struct TextCase
{
    const char *name;
    const char *input;
    const char *expected;
};

// Each row's input given to Convert gives the row's expected text.
template <size_t N, typename Convert>
void ExpectRows(const TextCase (&cases)[N], Convert convert)
{
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(convert(QString::fromLatin1(c.input)), QString::fromLatin1(c.expected));
    }
}

} // namespace

TEST(NormBaUcet, PadsPrefixAndNumber)
{
    const TextCase cases[] = {
        {"prefix and number", "35-123", "000035-0000000123"},
        {"number only", "123", "000000-0000000123"},
        {"dash before the last digit is dropped", "123-4", "000000-0000001234"},
        {"dash before the last two digits is dropped", "12-34", "000000-0000001234"},
        {"dash before the last three digits separates", "1-234", "000001-0000000234"},
        {"sixteen digits split six and ten", "0000192000145399", "000019-2000145399"},
        {"already normal", "000019-2000145399", "000019-2000145399"},
        {"empty", "", "000000-0000000000"},
        {"short text with a dash is split", "1-", "000001-0000000000"},
        {"three characters keep their dash", "1-9", "000001-0000000009"},
        {"three characters with a dash before the last two", "-12", "000000-0000000012"},
        {"four characters drop a dash among the last three", "1-23", "000000-0000000123"},
        {"first dash splits", "1-23-456", "000001-000023-456"},
    };
    ExpectRows(cases, NormBaUcet);
}

TEST(BaUcetFromDigits16, DropsLeadingZeros)
{
    const TextCase cases[] = {
        {"prefix and number", "0000350000000123", "35-0000000123"},
        {"no prefix", "0000000000000123", "123"},
        {"full prefix", "1234560000000019", "123456-0000000019"},
        {"all zeros", "0000000000000000", ""},
    };
    ExpectRows(cases, BaUcetFromDigits16);
}

TEST(ConvertBaUcetAboOrder, FromInternalOrder)
{
    const TextCase cases[] = {
        {"every position", "PNOLGHIJKMABCDEF", "ABCDEFGHIJKLMNOP"},
        {"prefix 19 number 2000145399", "9394200015000019", "0000192000145399"},
        {"fifteen characters", "939420001500001", ""},
        {"seventeen characters", "93942000150000190", ""},
        {"empty", "", ""},
    };
    ExpectRows(cases, [](const QString &a) { return ConvertBaUcetAboOrder(a, true); });
}

TEST(ConvertBaUcetAboOrder, ToInternalOrder)
{
    const TextCase cases[] = {
        {"every position", "ABCDEF-GHIJKLMNOP", "PNOLGH-IJKMABCDEF"},
        {"normal form", "000019-2000145399", "939420-0015000019"},
        {"as typed", "19-2000145399", "939420-0015000019"},
        {"sixteen digits", "0000192000145399", "939420-0015000019"},
        {"number only", "123", "312000-0000000000"},
        {"empty", "", ""},
        {"prefix too long", "1234567-123", ""},
        {"number too long", "19-12345678901", ""},
    };
    ExpectRows(cases, [](const QString &a) { return ConvertBaUcetAboOrder(a, false); });
}

TEST(ConvertBaUcetAboOrder, RoundTripsGiveTheStandardDigits)
{
    const char *accounts[] = {"35-123", "19-2000145399", "123456-9876543210", "2000145399", "0"};
    for (const char *account : accounts) {
        SCOPED_TRACE(account);
        const QString normal = NormBaUcet(QString::fromLatin1(account));
        const QString standard = QString(normal).remove(u'-');
        const QString internal = QString(ConvertBaUcetAboOrder(normal, false)).remove(u'-');
        EXPECT_EQ(ConvertBaUcetAboOrder(internal, true), standard);
        EXPECT_EQ(QString(ConvertBaUcetAboOrder(ConvertBaUcetAboOrder(internal, true), false)).remove(u'-'), internal);
    }
}

TEST(IsValidBankAccount, PrefixAndNumberEachOnTheirOwn)
{
    const struct
    {
        const char *name;
        const char *account;
        bool valid;
    } cases[] = {
        {"prefix and number valid", "19-2000145399", true},
        {"number only valid", "2000145399", true},
        {"number only invalid", "2000145398", false},
        {"prefix invalid", "18-2000145399", false},
        {"number invalid", "19-2000145398", false},
        {"both invalid though joined digits pass", "1-9", false},
        {"both invalid", "1-8", false},
        {"empty", "", true},
        {"empty prefix", "-2000145399", true},
        {"prefix of seven digits", "0000019-2000145399", false},
        {"number of eleven digits", "19-02000145399", false},
        {"sixteen digits without a dash", "0000192000145399", true},
        {"sixteen digits, prefix invalid", "0000182000145399", false},
        {"twelve digits: prefix 19 and the number", "192000145399", true},
        {"sixteen digits whose joined digits pass", "0000030000000008", false},
        {"seventeen digits", "00000192000145399", false},
        {"bank code typed in", "2000145399/0800", false},
        {"blank", "19 -2000145399", false},
        {"second dash", "19-2000-145399", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsValidBankAccount(QString::fromLatin1(c.account)), c.valid);
    }
}
