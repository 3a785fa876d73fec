#include "platform/ui/RtfText.h"
#include "tests/support/QtPrinters.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// The format of the first letter of the given text in the document.
QTextCharFormat FormatOf(QTextDocument &document, const QString &text)
{
    QTextCursor found = document.find(text);
    EXPECT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor at(&document);
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

struct RtfRow
{
    const char *name;
    const char *rtf;
    const char *text; // UTF-8
};

const RtfRow rows[] = {
    {"ProtocolLinesWithCzechLetters",
     "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\uc1\\f0\\fs20\n"
     "Protokol o \\u250?dr\\u382?b\\u283? dat Pek\\u225?rna: Nov\\u225?k\\par\n\\{C:\\\\DATA\\}\\par\n}",
     "Protokol o údržbě dat Pekárna: Novák\n{C:\\DATA}"},
    {"BytesOfCodePage1250", "{\\rtf1\\ansi\\ansicpg1250 \\'e8\\'ed\\'f9 \\'8a\\'9e}", "číů Šž"},
    {"UnicodeFallbackIsSkipped", "{\\rtf1\\uc1 \\u345?ada, \\uc2 \\u268??ech}", "řada, Čech"},
    {"HiddenDestinations",
     "{\\rtf1{\\*\\generator Riched20 10.0;}{\\info{\\title Titulek}}{\\stylesheet{\\s0 Normal;}}Text}", "Text"},
    {"LinesTabsAndQuotes", "{\\rtf1 a\\tab b\\line c\\par \\ldblquote d\\rdblquote  \\endash  e}",
     "a\tb\nc\n\u201cd\u201d \u2013 e"}, // a line break is no paragraph, yet plain text shows it so
    {"PlainLineEndsOfTheFileAreNoText", "{\\rtf1 jeden\r\ndva\\par\r\nt\\'f8i}", "jedendva\ntři"},
};

class RtfRows : public testing::TestWithParam<RtfRow>
{};

TEST_P(RtfRows, ReadsTheText)
{
    QTextDocument document;
    ReadRtf(QByteArray(GetParam().rtf), document);
    EXPECT_EQ(document.toPlainText(), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Texts, RtfRows, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<RtfRow> &info) { return std::string(info.param.name); });

TEST(RtfText, ReadsTheFormats)
{
    QTextDocument document;
    ReadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl ;\\red255\\green0\\blue0;}"
            "oby\\u269?ejn\\u253? {\\b tu\\u269?n\\u283?} \\i kurz\\u237?va\\i0  \\ul podtr\\ulnone  \\cf1 "
            "\\u269?erven\\u225? "
            "\\cf0\\fs32 velk\\u253?\\plain  \\f1 pevn\\u253?\\par\\pard\\qc na st\\u345?ed\\par}",
            document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("obyčejný tučně kurzíva podtr červená velký pevný\nna střed"));
    EXPECT_EQ(FormatOf(document, QStringLiteral("obyčejný")).fontWeight(), QFont::Normal);
    EXPECT_EQ(FormatOf(document, QStringLiteral("tučně")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(FormatOf(document, QStringLiteral("kurzíva")).fontItalic());
    EXPECT_TRUE(FormatOf(document, QStringLiteral("podtr")).fontUnderline());
    EXPECT_FALSE(FormatOf(document, QStringLiteral("červená")).fontUnderline());
    EXPECT_EQ(FormatOf(document, QStringLiteral("červená")).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(FormatOf(document, QStringLiteral("velký")).fontPointSize(), 16);
    EXPECT_EQ(FormatOf(document, QStringLiteral("velký")).foreground().style(), Qt::NoBrush);
    EXPECT_FALSE(FormatOf(document, QStringLiteral("pevný")).fontItalic()); // \plain ended it
    EXPECT_EQ(FormatOf(document, QStringLiteral("pevný")).fontFamilies().toStringList(), QStringList{"Courier New"});
    EXPECT_EQ(document.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(document.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST(RtfText, WritesWhatItReads)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat red;
    red.setForeground(QColor(200, 0, 0));
    cursor.insertText(QStringLiteral("Účetní {doklad} "), QTextCharFormat());
    cursor.insertText(QStringLiteral("ŘÁDEK\t1"), bold);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("chyba č. 5 \\ konec"), red);

    const QByteArray rtf = WriteRtf(document);
    EXPECT_TRUE(IsRtfText(rtf));
    for (const char c : rtf)
        ASSERT_LT(static_cast<unsigned char>(c), 128) << "the file is 7-bit";
    QTextDocument again;
    ReadRtf(rtf, again);
    EXPECT_EQ(again.toPlainText(), document.toPlainText());
    EXPECT_EQ(FormatOf(again, QStringLiteral("ŘÁDEK")).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatOf(again, QStringLiteral("Účetní")).fontWeight(), QFont::Normal);
    EXPECT_EQ(FormatOf(again, QStringLiteral("chyba")).foreground().color(), QColor(200, 0, 0));
    EXPECT_EQ(again.blockCount(), 2);
}

TEST(RtfText, TellsRtfFromPlainText)
{
    EXPECT_TRUE(IsRtfText("  {\\rtf1 x}"));
    EXPECT_FALSE(IsRtfText("Prostý text {\\rtf1}"));
    EXPECT_FALSE(IsRtfText(""));
}

} // namespace
