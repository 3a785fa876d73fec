/*
 * Pins the coding of report file names and of the number in them that tells for which company
 * types a report is the basic one. A name splits into base, two-letter kind, mark, type letters
 * and title, and composing these parts must give the same name again. The number in the name is
 * half the stored mark, except that the text 0 is stored as 1, which leaves a stored 0 free to
 * mean no mark. The later tests check the bits of that stored mark by company type.
 */
#include "reports/framework/ReportFileName.h"

#include <gtest/gtest.h>

namespace {

struct TNameCase
{
    const char *Name;
    const char *FileName;
    TReportFileName Parsed;
};

// In 00100OS@64PRVN@ the last two characters before the first @ are the kind, the digits 64 become
// mark 128 and the remaining PRVN are the letters. With neither mark nor letters a single @ is
// written, as in ABCDE@.
const TNameCase nameCases[] = {
    {"BasicForTypeN", "00100OS@64PRVN@Deník dle účtů.txt",
     {QStringLiteral("00100"), QStringLiteral("OS"), QStringLiteral("PRVN"), 128, QStringLiteral("Deník dle účtů")}},
    {"SingleAt", "ABCDE@Přehled.txt", {QStringLiteral("ABC"), QStringLiteral("DE"), QString(), 0, QStringLiteral("Přehled")}},
    {"NoCompanyOpen", "00200SS@0@Seznam firem.txt",
     {QStringLiteral("00200"), QStringLiteral("SS"), QString(), 1, QStringLiteral("Seznam firem")}},
    {"GlobalLetter", "00300SK@G@Kopie seznamu.txt",
     {QStringLiteral("00300"), QStringLiteral("SK"), QStringLiteral("G"), 0, QStringLiteral("Kopie seznamu")}},
    {"SeveralTypes", "010OR@6JC@Pokladní kniha.txt",
     {QStringLiteral("010"), QStringLiteral("OR"), QStringLiteral("JC"), 12, QStringLiteral("Pokladní kniha")}},
};

class ReportFileNames : public ::testing::TestWithParam<TNameCase>
{
};

TEST_P(ReportFileNames, ParseAndComposeBack)
{
    const TNameCase &c = GetParam();
    const QString fileName = QString::fromUtf8(c.FileName);
    EXPECT_EQ(ParseReportFileName(fileName), c.Parsed);
    EXPECT_EQ(ComposeReportFileName(ParseReportFileName(fileName)), fileName);
}

INSTANTIATE_TEST_SUITE_P(Parts, ReportFileNames, ::testing::ValuesIn(nameCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// A name without "@" keeps its first two characters as the kind and the whole name as the title.
TEST(ReportFileName, WithoutAtSign)
{
    const TReportFileName parsed = ParseReportFileName(QStringLiteral("Seznam.txt"));
    EXPECT_EQ(parsed.KindCode, QStringLiteral("Se"));
    EXPECT_TRUE(parsed.BaseName.isEmpty());
    EXPECT_TRUE(parsed.Letters.isEmpty());
    EXPECT_EQ(parsed.BasicMark, 0);
    EXPECT_EQ(parsed.Title, QStringLiteral("Seznam"));
}

// Back is separate from Text because refused input does not return as it was typed: 128 and x both
// become mark 0, which is written as an empty text.
struct TMarkCase
{
    const char *Name;
    const char *Text;
    quint8 Mark;
    const char *Back;
};

// The mark must fit in a quint8. 127 doubles to 254 and still fits, while 128 would need 256 and
// is refused.
const TMarkCase markCases[] = {
    {"Zero", "0", 1, "0"},       {"Empty", "", 0, ""},          {"One", "1", 2, "1"},
    {"TypeN", "64", 128, "64"},  {"Largest", "127", 254, "127"}, {"TooLarge", "128", 0, ""},
    {"NotANumber", "x", 0, ""},
};

class BasicMarkTexts : public ::testing::TestWithParam<TMarkCase>
{
};

TEST_P(BasicMarkTexts, TextToMarkAndBack)
{
    const TMarkCase &c = GetParam();
    EXPECT_EQ(TextToBasicMark(QString::fromUtf8(c.Text)), c.Mark);
    EXPECT_EQ(BasicMarkToText(c.Mark), QString::fromUtf8(c.Back));
}

INSTANTIATE_TEST_SUITE_P(Parts, BasicMarkTexts, ::testing::ValuesIn(markCases),
                         [](const auto &info) { return std::string(info.param.Name); });

struct TTypeCase
{
    const char *Name;
    char Type; // 0: no company open
    quint8 SetBit;
};

// P, R and V share the bit 8 when the mark is set. In a file name these bits appear halved, so the
// 128 of N is written as 64 and the 8 of P as 4.
const TTypeCase typeCases[] = {
    {"Household", 'H', 2}, {"SingleEntryJ", 'J', 4}, {"DoubleEntryC", 'C', 16}, {"NonProfitN", 'N', 128},
    {"DoubleEntryP", 'P', 8}, {"TypeR", 'R', 8},     {"TypeV", 'V', 8},
};

class BasicMarkTypes : public ::testing::TestWithParam<TTypeCase>
{
};

// The bit set for a type makes the report basic for it, except for R and V, which have no bit.
TEST_P(BasicMarkTypes, SetBitAndBasicFor)
{
    const TTypeCase &c = GetParam();
    const QChar type = QChar::fromLatin1(c.Type);
    EXPECT_EQ(BasicMarkBitToSet(type), c.SetBit);
    const bool hasOwnBit = c.Type != 'R' && c.Type != 'V';
    EXPECT_EQ(IsBasicFor(c.SetBit, type), hasOwnBit);
    // A type's bit must not make the report basic when no company is open, which a null QChar
    // stands for.
    EXPECT_FALSE(IsBasicFor(c.SetBit, QChar()));
}

INSTANTIATE_TEST_SUITE_P(Parts, BasicMarkTypes, ::testing::ValuesIn(typeCases),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(BasicMark, NoCompanyOpenOnlyForExactlyOne)
{
    EXPECT_TRUE(IsBasicFor(1, QChar()));
    // 3 contains the bit 1 as well as the household's 2, and still does not count for no company:
    // the mark is compared as a whole here, not tested bit by bit.
    EXPECT_FALSE(IsBasicFor(3, QChar()));
    EXPECT_FALSE(IsBasicFor(1, QChar(u'P')));
}

} // namespace
