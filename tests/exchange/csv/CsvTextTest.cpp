/*
 * Checks the text rules of the CSV format without a table or a file: which separator a typed text
 * means, when a value is enclosed, how text splits into records, and which bytes a file gets. Most
 * tests walk a list of named cases, and SCOPED_TRACE puts the case's name into a failure. Writer
 * and reader are first pinned down separately and then joined, so that a set of awkward values
 * must come back unchanged.
 */
#include "exchange/csv/CsvText.h"

#include <gtest/gtest.h>

namespace {

// The delimiter comes last here so that it can be left at the quotation mark, while TCsvFormat
// takes it second; the return line reorders them.
TCsvFormat csvFormat(QChar separator, TCsvDelimitUse use = TCsvDelimitUse::None, QChar delimiter = u'"')
{
    return {separator, delimiter, use};
}

} // namespace

// A single character stands for itself and the tab has an item of its own, because it cannot be
// seen in a box. Any other length falls back to the semicolon, so the caller gets a usable
// separator even from an empty box.
TEST(CsvText, SeparatorFromTheBoxText)
{
    struct Row
    {
        const char *name;
        QString text;
        QChar separator;
    } rows[] = {
        {"Semicolon", QStringLiteral(";"), u';'},
        {"Comma", QStringLiteral(","), u','},
        {"TabItem", CsvTabItem, u'\t'},
        {"AnyOneCharacter", QStringLiteral("|"), u'|'},
        {"EmptyMeansSemicolon", QString(), u';'},
        {"LongerMeansSemicolon", QStringLiteral(",,"), u';'},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CsvSeparatorFromText(row.text), row.separator);
    }
}

// Under None a value is enclosed only if it holds the separator, the delimiter or a line break.
// That need outranks the field type: 12,5 is enclosed under a comma separator even though TextOnly
// leaves numbers bare. A delimiter inside is doubled, so a quotation mark followed by x is written
// as three quotation marks, x and one more.
TEST(CsvText, WhenAValueIsEnclosed)
{
    struct Row
    {
        const char *name;
        QString text;
        // Matters under TextOnly, where text is enclosed and other values are not unless their
        // content requires it.
        bool textField;
        TCsvFormat format;
        QString written;
    } rows[] = {
        {"PlainTextNotEnclosed", QStringLiteral("abc"), true, csvFormat(u','), QStringLiteral("abc")},
        {"TextWithSeparator", QStringLiteral("a,b"), true, csvFormat(u','), QStringLiteral("\"a,b\"")},
        {"NumberWithDecimalCommaUnderCommaSeparator", QStringLiteral("12,5"), false,
         csvFormat(u',', TCsvDelimitUse::TextOnly), QStringLiteral("\"12,5\"")},
        {"NumberUnderTextOnlyWithSemicolon", QStringLiteral("12,5"), false, csvFormat(u';', TCsvDelimitUse::TextOnly),
         QStringLiteral("12,5")},
        {"TextUnderTextOnly", QStringLiteral("abc"), true, csvFormat(u';', TCsvDelimitUse::TextOnly),
         QStringLiteral("\"abc\"")},
        {"NumberUnderAll", QStringLiteral("7"), false, csvFormat(u';', TCsvDelimitUse::All), QStringLiteral("\"7\"")},
        {"EmptyUnderAll", QString(), false, csvFormat(u';', TCsvDelimitUse::All), QStringLiteral("\"\"")},
        {"LeadingDelimiterDoubled", QStringLiteral("\"x"), true, csvFormat(u';'), QStringLiteral("\"\"\"x\"")},
        {"InnerDelimiterDoubled", QStringLiteral("5\" disk"), true, csvFormat(u';'),
         QStringLiteral("\"5\"\" disk\"")},
        {"LineBreakEnclosed", QStringLiteral("a\r\nb"), true, csvFormat(u';'), QStringLiteral("\"a\r\nb\"")},
        {"ApostropheDelimiter", QStringLiteral("it's;x"), true, csvFormat(u';', TCsvDelimitUse::None, u'\''),
         QStringLiteral("'it''s;x'")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CsvValue(row.text, row.textField, row.format), row.written);
    }
}

// The use is All in both checks, yet the plain caption stays bare: a header follows content alone,
// and the semicolon is what encloses the second one.
TEST(CsvText, HeaderEnclosedOnlyWhereNeededWhateverTheUse)
{
    EXPECT_EQ(CsvHeaderValue(QStringLiteral("Název"), csvFormat(u';', TCsvDelimitUse::All)), QStringLiteral("Název"));
    EXPECT_EQ(CsvHeaderValue(QStringLiteral("Sazba; %"), csvFormat(u';', TCsvDelimitUse::All)),
              QStringLiteral("\"Sazba; %\""));
}

// A delimiter opens an enclosed value only at the value's start; later in a plain value it is an
// ordinary character. Of six in a row, the outer two enclose and the inner four give two. A line
// break ends a record unless it is enclosed, so an empty line between records is a record with one
// empty value, while a break at the very end adds nothing. A value that is never closed takes the
// rest of the text.
TEST(CsvText, LineGrammar)
{
    struct Row
    {
        const char *name;
        QString text;
        QChar separator;
        QList<QStringList> records;
    } rows[] = {
        {"PlainValues", QStringLiteral("a;b;c"), u';', {{"a", "b", "c"}}},
        {"EmptyValues", QStringLiteral(";b;"), u';', {{"", "b", ""}}},
        {"EmptyLineIsOneEmptyValue", QStringLiteral("a\r\n\r\nb"), u';', {{"a"}, {""}, {"b"}}},
        {"FinalLineBreakAddsNoRecord", QStringLiteral("a\r\nb\r\n"), u';', {{"a"}, {"b"}}},
        {"BareLineFeeds", QStringLiteral("a\nb"), u';', {{"a"}, {"b"}}},
        {"EnclosedSeparator", QStringLiteral("\"a;b\";c"), u';', {{"a;b", "c"}}},
        {"DoubledDelimiterIsOne", QStringLiteral("\"5\"\" disk\";x"), u';', {{"5\" disk", "x"}}},
        {"TwoAdjacentDelimitersOnly", QStringLiteral("\"\"\"\"\"\""), u';', {{"\"\""}}},
        {"EnclosedLineBreakStaysInTheValue", QStringLiteral("\"a\r\nb\";c\r\nd"), u';', {{"a\r\nb", "c"}, {"d"}}},
        {"UnclosedValueRunsToTheEnd", QStringLiteral("\"abc"), u';', {{"abc"}}},
        {"DelimiterInsidePlainValueKept", QStringLiteral("a\"b;c"), u';', {{"a\"b", "c"}}},
        {"Tabs", QStringLiteral("a\tb c"), u'\t', {{"a", "b c"}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CsvRecords(row.text, row.separator, u'"'), row.records);
    }
}

// The values go into one record together, so a value enclosed wrongly would shift its neighbours
// or split the record at its line break. Which ones need enclosing changes with the separator: a;b
// under the semicolon, 12,5 under the comma.
TEST(CsvText, WhatTheWriterEnclosesTheReaderReadsBackEqual)
{
    const QStringList awkward = {QStringLiteral("plain"),        QStringLiteral("12,5"),
                                 QStringLiteral("a;b"),          QStringLiteral("\"quoted\""),
                                 QStringLiteral("5\" disk"),     QStringLiteral("two\r\nlines"),
                                 QStringLiteral("lf\nonly"),     QString(),
                                 QStringLiteral("Příliš žluťoučký"), QStringLiteral("'apostrophe'")};
    for (const TCsvDelimitUse use : {TCsvDelimitUse::None, TCsvDelimitUse::TextOnly, TCsvDelimitUse::All}) {
        for (const QChar separator : {QChar(u';'), QChar(u','), QChar(u'\t')}) {
            const TCsvFormat format = csvFormat(separator, use);
            QStringList values;
            for (const QString &value : awkward)
                values << CsvValue(value, true, format);
            const QList<QStringList> back = CsvRecords(values.join(separator) + QStringLiteral("\r\n"), separator, u'"');
            // Fatal, because first() below needs a record to exist.
            ASSERT_EQ(back.size(), 1) << int(use) << int(separator.unicode());
            QStringList expected = awkward;
            // The null string in the list comes back as an empty one; QString compares the two as
            // equal.
            EXPECT_EQ(back.first(), expected) << int(use) << int(separator.unicode());
        }
    }
}

// The last line gets its CR LF too. In Windows-1250 á is E1 and ž is 9E, one byte each, where
// UTF-8 would give two.
TEST(CsvText, FileIsWindows1250WithCrLf)
{
    EXPECT_EQ(CsvFileBytes({QStringLiteral("Název"), QStringLiteral("ž")}), QByteArray("N\xE1zev\r\n\x9E\r\n"));
}
