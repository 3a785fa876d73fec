#include "office/tskp/FilledForm.h"
#include "office/tskp/ValueText.h"

#include "tests/support/GoldenFile.h"

#include <gtest/gtest.h>

namespace {

TEST(ValueText, KeysAreFoundInAnySectionButNotInSectionLines)
{
    const QStringList lines = ValueTextLines(
        QStringLiteral("[FormHead]\r\nDefID=dz_05DPH5401_13\r\n[Values]\nR1=a=b\rcisFU=\r\n[Comment]\r\nJan Novák\r\n"));
    struct
    {
        const char *name;
        const char *key;
        std::optional<QString> expected;
    } rows[] = {
        {"in the head", "DefID", QStringLiteral("dz_05DPH5401_13")},
        {"without regard to case", "defid", QStringLiteral("dz_05DPH5401_13")},
        {"equals sign in the value", "R1", QStringLiteral("a=b")},
        {"empty value", "cisFU", QString()},
        {"missing", "R2", std::nullopt},
        {"section name", "[Values]", std::nullopt},
        {"comment line", "Jan Novák", std::nullopt},
    };
    for (const auto &row : rows)
        EXPECT_EQ(ValueTextValue(lines, QString::fromUtf8(row.key)), row.expected) << row.name;
}

TEST(ValueText, LinesAreJoinedWithALineEndAfterEach)
{
    EXPECT_EQ(JoinValueTextLines(ValueTextLines(QStringLiteral("a=1\nb=2"))), QStringLiteral("a=1\r\nb=2\r\n"));
    EXPECT_EQ(JoinValueTextLines(ValueTextLines(QStringLiteral("a=1\r\n\r\nb=2\r\n"))),
              QStringLiteral("a=1\r\n\r\nb=2\r\n"));
}

TEST(FilledFormResult, PeriodLosesLeadingPartsAndQuotes)
{
    struct
    {
        const char *name;
        const char *period;
        const char *expected;
    } rows[] = {
        {"four parts", "\"a\",\"b\",\"c\",\"2025\"", "2025"},
        {"five parts", "\"a\",\"b\",\"c\",\"1\",\"2025\"", "1,2025"},
        {"no comma", "\"2. čtvrtletí 2025\"", "2. čtvrtletí 2025"},
        {"empty", "", ""},
    };
    for (const auto &row : rows)
        EXPECT_EQ(CleanPeriod(QString::fromUtf8(row.period)), QString::fromUtf8(row.expected)) << row.name;
}

TEST(FilledFormResult, LockedReadsTheWordAsWellAsANumber)
{
    struct
    {
        const char *name;
        std::optional<QString> locked;
        bool expected;
    } rows[] = {
        {"word written by the program", QStringLiteral("TRUE"), true},
        {"word in lower case", QStringLiteral("true"), true},
        {"word for unlocked", QStringLiteral("FALSE"), false},
        {"one", QStringLiteral("1"), true},
        {"other number", QStringLiteral("-1"), true},
        {"zero", QStringLiteral("0"), false},
        {"missing", std::nullopt, false},
        {"empty", QString(), false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(ReadLocked(row.locked), row.expected) << row.name;
}

TEST(FilledFormResult, FormTypeAndYearFromTheResultFile)
{
    struct
    {
        const char *name;
        const char *result;
        int tskp;
        int year;
    } rows[] = {
        {"definition id", "[FaResult]\r\nDefID=dz_05DPH5401_13\r\nPeriodYear=2025\r\n", -1, 2025},
        {"number", "[FaResult]\r\nDefID=7\r\n", -7, 0},
        {"missing", "[FaResult]\r\n", -1, 0},
        {"year that is no number", "[FaResult]\r\nPeriodYear=rok\r\n", -1, 0},
    };
    for (const auto &row : rows) {
        const TFilledForm form = ReadFilledForm(ValueTextLines(QString::fromUtf8(row.result)), {}, std::nullopt);
        EXPECT_EQ(form.Tskp, row.tskp) << row.name;
        EXPECT_EQ(form.RokZdanovaciObdobi, row.year) << row.name;
    }
}

TEST(FilledFormResult, EditingTime)
{
    struct
    {
        const char *name;
        std::optional<QString> text;
        double expected;
    } rows[] = {
        {"decimal comma", QStringLiteral(" 0,25 "), 0.25},
        {"decimal point", QStringLiteral("0.5"), 0.5},
        {"thousands", QStringLiteral("1 200,5"), 1200.5},
        {"no number", QStringLiteral("dlouho"), 0},
        {"missing", std::nullopt, 0},
    };
    for (const auto &row : rows)
        EXPECT_DOUBLE_EQ(ReadModifiedTime(row.text), row.expected) << row.name;
}

TEST(FilledFormResult, TheFormFileIsKeptWithCrLfLineEnds)
{
    const QString formText = QStringLiteral("[FormHead]\nDefID=dz_05DPH5401_13\nGroup=DPH\nSubGroup=Přiznání\n"
                                            "ModifiedTime=0,125\n[Values]\nR1=1200\nckRadne=TRUE");
    const TFilledForm form = ReadFilledForm({}, formText, QStringLiteral("Plátce\nměsíční"));
    ExpectGolden(QStringLiteral("tests/office/tskp/golden/filled-form.txt"), form.Body.toUtf8());
    EXPECT_EQ(form.DefID, QStringLiteral("dz_05DPH5401_13"));
    EXPECT_EQ(form.DefGroup, QStringLiteral("DPH"));
    EXPECT_EQ(form.SubGroup, QStringLiteral("Přiznání"));
    EXPECT_DOUBLE_EQ(form.DobaUprav, 0.125);
    EXPECT_EQ(form.Characteristics, QStringLiteral("Plátce\r\nměsíční\r\n"));
}

} // namespace
