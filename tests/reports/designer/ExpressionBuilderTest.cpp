#include "reports/designer/ExpressionBuilder.h"

#include "platform/report/TReportFunctionLibrary.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {
TReportFunctionEntry entry(const char *name, const char *description, const char *types)
{
    return {QString::fromUtf8(name), QString::fromUtf8(description), QString(), QString::fromLatin1(types), {}};
}

struct PromptRow
{
    const char *name;
    TReportFunctionEntry function;
    QStringList prompts;
    QString call; // with the arguments "a", "b", … as given
};

class FunctionPrompts : public ::testing::TestWithParam<PromptRow>
{};
} // namespace

TEST_P(FunctionPrompts, OnePerArgumentLetterNamedFromTheCallPattern)
{
    const PromptRow &row = GetParam();
    EXPECT_EQ(FunctionArgumentPrompts(row.function), row.prompts);
    QStringList arguments;
    for (int i = 0; i < row.prompts.size(); ++i)
        arguments.append(QString(QChar(u'a' + i)));
    EXPECT_EQ(FunctionCallText(row.function, arguments), row.call);
}

INSTANTIATE_TEST_SUITE_P(
    Designer, FunctionPrompts,
    ::testing::Values(
        PromptRow{"TextAndNumber",
                  entry("CalcMajetekDanOdpisyVRoceCastka",
                        "CalcMajetekDanOdpisyVRoceCastka(<AInvCislo>, <ARok>)|Dlouhodobý majetek", "7SN"),
                  {QStringLiteral("AInvCislo (text)"), QStringLiteral("ARok (číslo)")},
                  QStringLiteral("CalcMajetekDanOdpisyVRoceCastka(a, b)")},
        // A date is given as text or number: its prompt names no kind.
        PromptRow{"DateNamesNoKind",
                  entry("Mesic", "Mesic(<ADatum>, <APosun>)|Měsíc", "7DN"),
                  {QStringLiteral("ADatum"), QStringLiteral("APosun (číslo)")},
                  QStringLiteral("Mesic(a, b)")},
        PromptRow{"LogicalWithoutPattern",
                  entry("Je", "Vrací příznak", "5B"),
                  {QStringLiteral("Argument 1 (logická hodnota)")},
                  QStringLiteral("Je(a)")},
        PromptRow{"NoArguments", entry("NazevFirmy", "NazevFirmy|Název firmy", "7"), {}, QStringLiteral("NazevFirmy")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ExpressionBuilder, ListsTheDataSetsFieldsAndTheFunctionsOfACategory)
{
    const TDesignDataSets data = {{QStringLiteral("qDenik"), {{QStringLiteral("Celkem"), QStringLiteral("Částka")}}}};
    TfmExpressionBuilder builder(QStringLiteral("SUM("), data);
    QTreeWidgetItem *set = builder.Fields()->topLevelItem(0);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->text(0), QStringLiteral("qDenik"));
    EXPECT_EQ(set->child(0)->text(0), QStringLiteral("Částka"));
    builder.Edit()->setCursorPosition(4);
    builder.Insert(set->child(0)->data(0, Qt::UserRole).toString());
    EXPECT_EQ(builder.Expression(), QStringLiteral("SUM(qDenik.Celkem"));

    EXPECT_EQ(builder.Categories()->itemText(1), QStringLiteral("Datum & čas"));
    builder.Categories()->setCurrentIndex(1); // the engine's DATE is a date function
    EXPECT_FALSE(builder.Functions()->findItems(QStringLiteral("DATE"), Qt::MatchExactly).isEmpty());
    builder.Categories()->setCurrentIndex(7);
    EXPECT_TRUE(builder.Functions()->findItems(QStringLiteral("DATE"), Qt::MatchExactly).isEmpty());
}
