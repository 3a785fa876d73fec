/*
 * Pins the text format of a tax form's items: the id, an equals sign, then kind, flag, value and
 * display text, each closed by a semicolon. The first tests take single lines through encoding and
 * decoding, including lines in a shape the encoder does not produce. The later ones work on a
 * whole body, whose SetText reads what Text wrote, sorts it and drops repeated lines, and whose
 * lookups ignore the case of an id. The decimal separator is not stored but detected from the
 * texts of given items.
 */
#include "office/tskp/TskpBody.h"

#include "tests/support/GoldenFile.h"

#include <gtest/gtest.h>

namespace {

struct EscapeRow
{
    const char *name;
    const char *value;
    const char *line;
};

// How values with the two special characters travel through one line and back.
const EscapeRow kEscapeRows[] = {
    {"plain", "12500", "R1=1;0;12500;12500;"},
    {"empty", "", "R1=1;0;;;"},
    {"semicolon", "a;b", "R1=1;0;a\\;b;a\\;b;"},
    {"backslash", "C:\\dane", "R1=1;0;C:\\\\dane;C:\\\\dane;"},
    {"backslash before semicolon", "x\\;", "R1=1;0;x\\\\\\;;x\\\\\\;;"},
    {"trailing backslash", "konec\\", "R1=1;0;konec\\\\;konec\\\\;"},
    {"equals sign", "a=b", "R1=1;0;a=b;a=b;"},
    {"Czech letters", "Příliš žluťoučký", "R1=1;0;Příliš žluťoučký;Příliš žluťoučký;"},
};

TEST(TskpBodyLine, ValuesWithSpecialCharactersComeBackAsWritten)
{
    // A backslash is doubled and a semicolon gets a backslash in front. So x, backslash, semicolon
    // is written as x, three backslashes, semicolon, and only the next, bare semicolon closes the
    // field. An equals sign needs no escape, because the first one in the line ends the id.
    for (const EscapeRow &row : kEscapeRows) {
        const QString value = QString::fromUtf8(row.value);
        // The same text goes in as value and as display, so each row checks the escaping in both
        // fields.
        const QString line = EncodeBodyLine(QStringLiteral("R1"), TTskpBody::kValue, false, value, value);
        EXPECT_EQ(line, QString::fromUtf8(row.line)) << row.name;
        const TTskpBodyItem item = DecodeBodyLine(line);
        EXPECT_EQ(item.Id, QStringLiteral("R1")) << row.name;
        EXPECT_EQ(item.Value, value) << row.name;
        EXPECT_EQ(item.Display, value) << row.name;
    }
}

struct DecodeRow
{
    const char *name;
    const char *line;
    const char *id;
    int kind;
    bool flag;
    const char *value;
    const char *display;
};

// Lines not written by the program: foreign escapes and missing fields.
const DecodeRow kDecodeRows[] = {
    {"tick item", "ckRadne=0;1;;ano;", "ckRadne", 0, true, "", "ano"},
    {"no fields", "R2=", "R2", 1, false, "", ""},
    {"no equals sign", "R3", "R3", 1, false, "", ""},
    {"only the kind", "R4=0;", "R4", 0, false, "", ""},
    {"flag read by its first character", "R5=0;10;;;", "R5", 0, true, "", ""},
    {"unknown escape drops both characters", "R6=1;0;a\\xb;d;", "R6", 1, false, "ab", "d"},
    {"lone backslash at the end is dropped", "R7=1;0;v;d\\", "R7", 1, false, "v", ""},
    {"equals sign in the value", "R8=1;0;a=b;c;", "R8", 1, false, "a=b", "c"},
    {"kind that is no number", "R9=x;0;v;d;", "R9", 1, false, "v", "d"},
};

TEST(TskpBodyLine, ForeignLinesReadWithDefaults)
{
    // A missing or unreadable kind reads as 1, a missing flag as false and a missing text as
    // empty; no line is rejected. In R5 the flag "10" is true because only its first character
    // counts. In R6 the backslash takes the x with it, so a\xb becomes ab. In R7 the display has
    // no closing semicolon, and its d is lost together with the backslash.
    for (const DecodeRow &row : kDecodeRows) {
        const TTskpBodyItem item = DecodeBodyLine(QString::fromUtf8(row.line));
        EXPECT_EQ(item.Id, QString::fromUtf8(row.id)) << row.name;
        EXPECT_EQ(item.Kind, row.kind) << row.name;
        EXPECT_EQ(item.Flag, row.flag) << row.name;
        EXPECT_EQ(item.Value, QString::fromUtf8(row.value)) << row.name;
        EXPECT_EQ(item.Display, QString::fromUtf8(row.display)) << row.name;
    }
}

// Six items, deliberately not in sorted order. Among them are a number with a decimal comma (R2),
// a name with both escaped characters (fesNazev), a date with points (dDatum) and a placeholder
// without a separator (R10); the tests below pick them by id.
TTskpBody sampleBody()
{
    TTskpBody body;
    body.SetItem(QStringLiteral("R2"), TTskpBody::kValue, false, QStringLiteral("1250,5"), QStringLiteral("1 250,50"));
    body.SetItem(QStringLiteral("ckRadne"), TTskpBody::kTick, true, {}, QStringLiteral("ano"));
    body.SetItem(QStringLiteral("fesNazev"), TTskpBody::kValue, false, QStringLiteral("Novák; syn \\ spol."),
                 QStringLiteral("Novák; syn \\ spol."));
    body.SetItem(QStringLiteral("dDatum"), TTskpBody::kValue, false, QStringLiteral("31.12.2025 08:30:00"),
                 QStringLiteral("31.12.2025"));
    body.SetItem(QStringLiteral("R10"), TTskpBody::kValue, false, {}, QStringLiteral("---"));
    body.SetItem(QStringLiteral("ckDodatecne"), TTskpBody::kTick, false, {}, QStringLiteral("ne"));
    return body;
}

TEST(TskpBody, StoredTextRoundTrips)
{
    const TTskpBody body = sampleBody();
    ExpectGolden(QStringLiteral("tests/office/tskp/golden/body.txt"), body.Text().toUtf8());
    TTskpBody read;
    // Comparing the text of the body read back with the first one covers all items at once,
    // including their order.
    read.SetText(body.Text());
    EXPECT_EQ(read.Text(), body.Text());
    // The ids are asked for in another case than they were written in, after the body has been
    // rebuilt from text.
    EXPECT_EQ(read.GetDisplay(QStringLiteral("FESNAZEV")), QStringLiteral("Novák; syn \\ spol."));
    EXPECT_EQ(read.GetKind(QStringLiteral("ckradne")), TTskpBody::kTick);
}

TEST(TskpBody, SettingAnItemAgainReplacesItsLine)
{
    TTskpBody body = sampleBody();
    body.SetItem(QStringLiteral("r2"), TTskpBody::kValue, false, QStringLiteral("7"), QStringLiteral("7"));
    // "r2" has to hit the item "R2". A lookup that minded the case would add a seventh item and
    // leave the old display in place.
    EXPECT_EQ(body.Count(), 6);
    EXPECT_EQ(body.GetDisplay(QStringLiteral("R2")), QStringLiteral("7"));
}

TEST(TskpBody, ReadingSortsAndKeepsAnIdenticalLineOnce)
{
    TTskpBody body;
    // The input mixes the line ends LF, CR and CR LF and closes with an empty line. Its four lines
    // shrink to two: the empty one is skipped and the second b line is the same as the first. Text
    // then writes CR LF throughout.
    body.SetText(QStringLiteral("b=1;0;2;2;\nA=1;0;1;1;\rb=1;0;2;2;\r\n\r\n"));
    EXPECT_EQ(body.Text(), QStringLiteral("A=1;0;1;1;\r\nb=1;0;2;2;\r\n"));
}

TEST(TskpBody, MissingItemsGiveDefaults)
{
    const TTskpBody body = sampleBody();
    // The result for a missing id is the same as for an item whose display is empty, so a caller
    // cannot tell the two apart by it.
    EXPECT_EQ(body.GetDisplay(QStringLiteral("R99")), QString());
    EXPECT_EQ(body.GetKind(QStringLiteral("R99")), TTskpBody::kValue);
}

TEST(TskpBody, TheFirstNumberWithASeparatorDecidesIt)
{
    struct
    {
        const char *name;
        QStringList ids;
        // The ids are tried in the order given, and the first text with a separator decides. R10
        // shows only dashes, so the search goes on to dDatum, where 31.12.2025 gives a point. When
        // no id brings a separator, or the list is empty, the answer is a comma.
        QChar expected;
    } rows[] = {
        {"comma", {QStringLiteral("R2")}, QLatin1Char(',')},
        {"empty display skipped", {QStringLiteral("R10"), QStringLiteral("dDatum")}, QLatin1Char('.')},
        {"missing item skipped", {QStringLiteral("R99"), QStringLiteral("R2")}, QLatin1Char(',')},
        {"none given", {}, QLatin1Char(',')},
        {"none with a separator", {QStringLiteral("R10"), QStringLiteral("ckRadne")}, QLatin1Char(',')},
    };
    const TTskpBody body = sampleBody();
    for (const auto &row : rows)
        EXPECT_EQ(body.DetectDecimalSeparator(row.ids), row.expected) << row.name;
}

} // namespace
