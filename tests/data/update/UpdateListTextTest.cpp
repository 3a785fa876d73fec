#include "data/update/UpdateListText.h"
#include "data/update/UpdateLists.h"
#include "platform/sys/Cp1250Codec.h"
#include "tests/support/GoldenFile.h"

#include <gtest/gtest.h>

namespace {

ListRow DefsRow(std::initializer_list<std::pair<int, QVariant>> values)
{
    ListRow row(DefsColumns().size());
    for (const auto &[column, value] : values)
        row[column] = value;
    return row;
}

QList<ListRow> GoldenDefs()
{
    using namespace DefsCol;
    return {DefsRow({{DefID, "DPH2006"},
                     {Aktualizovat, true},
                     {Verze, 3},
                     {PlatnostOd, QDate(2006, 1, 1)},
                     {PlatnostDo, QDate(2006, 12, 31)},
                     {Skupina, QStringLiteral("Daně")},
                     {Nazev, QStringLiteral("Přiznání k DPH \"řádné\"")},
                     {PopisZmen, QStringLiteral("Nový řádek 5\r\n100% kontrola")},
                     {VariantySestav, "EN,DE"},
                     {Velikost, 12},
                     {BezTisku, false},
                     {VerzeRep, 2},
                     {Poradi, 7},
                     {VelikostReport, 30},
                     {VelikostReportVariants, 0}}),
            DefsRow({{DefID, "Mzdy1"},
                     {Verze, 1},
                     {Skupina, "Mzdy"},
                     {Nazev, QStringLiteral("Mzdový list")},
                     {BezTisku, true}})};
}

} // namespace

TEST(UpdateListText, WritesTheDefinitionListByteForByte)
{
    ExpectGolden(QStringLiteral("tests/data/update/golden/defs.fdl"), WriteListText(GoldenDefs(), DefsColumns()));
}

TEST(UpdateListText, ReadsTheDefinitionListBackUnchanged)
{
    const QList<ListRow> rows = ReadListText(GoldenFile(QStringLiteral("tests/data/update/golden/defs.fdl")), DefsColumns());
    const QList<ListRow> expected = GoldenDefs();
    ASSERT_EQ(rows.size(), expected.size());
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < DefsColumns().size(); ++c) {
            SCOPED_TRACE(DefsColumns().at(c).Name.toStdString());
            const QVariant a = rows.at(r).at(c), e = expected.at(r).at(c);
            EXPECT_EQ(a.isNull(), e.isNull());
            if (!e.isNull()) {
                EXPECT_EQ(a.toString(), e.toString());
            }
        }
}

struct LineCase
{
    const char *name;
    const char *line;         // as UTF-8; the file is in code page 1250
    QList<QVariant> expected; // Seznam, Caption, PlatiOd of the lists' columns, then the rest null
};

class ListLineTest : public ::testing::TestWithParam<LineCase>
{};

TEST_P(ListLineTest, ReadsLine)
{
    const LineCase &c = GetParam();
    const QList<ListRow> rows = ReadListText(ToCp1250(QString::fromUtf8(c.line)), ListsColumns());
    ASSERT_EQ(rows.size(), 1);
    const ListRow &row = rows.first();
    ASSERT_EQ(row.size(), ListsColumns().size());
    for (qsizetype i = 0; i < c.expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(row.at(i).isNull(), c.expected.at(i).isNull());
        if (!c.expected.at(i).isNull()) {
            EXPECT_EQ(row.at(i).toString(), c.expected.at(i).toString());
        }
    }
    for (qsizetype i = c.expected.size(); i < row.size(); ++i)
        EXPECT_TRUE(row.at(i).isNull()) << "column " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ListLineTest,
    ::testing::Values(LineCase{"TrailingCommaGivesNoExtraColumn",
                               "\"5\",\"KURZY\",\"Kurzy\",\"31/12/2006\",\"2\",,,\"40\",\r\n",
                               {5, "KURZY", "Kurzy", QDate(2006, 12, 31), 2, QVariant(), QVariant(), 40}},
                      LineCase{"FewerFieldsLeaveTheRestNull", "\"5\",\"KURZY\"\r\n", {5, "KURZY"}},
                      LineCase{"DoubledQuoteReadsAsOne",
                               "\"1\",\"A\",\"Řekl \"\"ano\"\"\",\r\n",
                               {1, "A", QStringLiteral("Řekl \"ano\"")}},
                      LineCase{"EscapesReadBack",
                               "\"1\",\"A\",\"a%c%nb%%c%0\",\r\n",
                               {1, "A", QString(QStringLiteral("a\r\nb%c") + QChar(0))}},
                      LineCase{"UnknownEscapeKeptAsWritten", "\"1\",\"A\",\"%x\",\r\n", {1, "A", "%x"}},
                      LineCase{"UnquotedFieldRunsToComma", "1,KURZY,Kurzy,\r\n", {1, "KURZY", "Kurzy"}},
                      LineCase{"TooLongTextIsCut", "\"1\",\"ABCDEFGHIJKLMNOPQRS\",\r\n", {1, "ABCDEFGHIJKLMNO"}},
                      LineCase{"DateWithTimeReadsItsDay",
                               "\"1\",\"A\",\"B\",\"31/12/2006 10:20:30\",\r\n",
                               {1, "A", "B", QDate(2006, 12, 31)}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UpdateListText, BooleanIsTrueOnlyForTheExactText)
{
    const QList<ListRow> rows =
        ReadListText("\"A\",\"True\",\r\n\"B\",\"true\",\r\n\"C\",\"False\",\r\n", GroupColumns());
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows.at(0).at(1).toBool());
    EXPECT_FALSE(rows.at(1).at(1).toBool());
    EXPECT_FALSE(rows.at(2).at(1).toBool());
}

TEST(UpdateListText, LinesSplitAtCrLfAndNulAndSkipEmptyOnes)
{
    QByteArray text("\"A\",\"True\",\n\n\"B\",\"False\",\r");
    text.append('\0');
    text.append("\"C\",,");
    const QList<ListRow> rows = ReadListText(text, GroupColumns());
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(2).at(0).toString(), QStringLiteral("C"));
    EXPECT_TRUE(rows.at(2).at(1).isNull());
}

TEST(UpdateListText, GroupLineOfTheStationConfiguration)
{
    ListRow row{QStringLiteral("Daně"), true};
    EXPECT_EQ(WriteListText({row}, GroupColumns()), ToCp1250(QStringLiteral("\"Daně\",\"True\",\r\n")));
}

TEST(UpdateListText, MissingFileRaisesTheOpenError)
{
    TListTable table(ListsColumns());
    EXPECT_THROW(table.LoadFromFile(QStringLiteral("/nonexistent/lists.fal")), std::exception);
}
