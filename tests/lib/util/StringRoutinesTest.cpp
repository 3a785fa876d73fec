#include "lib/util/StringRoutines.h"
#include "lib/util/CzechLetters.h"

#include <gtest/gtest.h>

TEST(RemoveDiacritics, CzechSentenceBecomesPlain)
{
    const QString czech =
        QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy. ÁČĎÉĚÍĽĹŇÓÔÖŘŔŠŤÚŮÜÝŽ äáčďéěíľĺňóôöřŕšťúůüýž");
    const QString plain =
        QStringLiteral("Prilis zlutoucky kun upel dabelske ody. ACDEEILLNOOORRSTUUUYZ aacdeeillnooorrstuuuyz");
    EXPECT_EQ(RemoveDiacritics(czech), plain);
}

TEST(RemoveDiacritics, OtherCharactersStayWithoutNul)
{
    const QString text = QStringLiteral("Cena 100 € — „ok“ ß Łódź");
    const QString result = RemoveDiacritics(text);
    EXPECT_EQ(result.size(), text.size());
    EXPECT_FALSE(result.contains(QChar(0)));
    EXPECT_EQ(result, QStringLiteral("Cena 100 € — „ok“ ß Łodz"));
    // Letters of the neighbours' alphabets with a plain form lose their marks too.
    EXPECT_EQ(RemoveDiacritics(QStringLiteral("ĄĆĘŃŚŹŻŐŰŞŢÇ")), QStringLiteral("ACENSZZOUSTC"));
}

TEST(NextAccentedChar, CyclesThroughAccentedForms)
{
    const struct
    {
        const char16_t *Cycle;
    } cycles[] = {{u"AÁÂÄĂĄA"}, {u"CČÇĆC"}, {u"DĎĐD"},   {u"EÉĚËĘE"}, {u"IÍÎI"}, {u"NŇŃN"},   {u"OÓÔÖŐO"},
                  {u"RŘŔR"},    {u"SŠŞS"},  {u"TŤŢT"},   {u"UÚŮÜŰU"}, {u"YÝY"},  {u"ZŽŹŻZ"},  {u"aáâäăąa"},
                  {u"cčçćc"},   {u"dďđd"},  {u"eéěëęe"}, {u"iíîi"},   {u"nňńn"}, {u"oóôöőo"}, {u"rřŕr"},
                  {u"sšşs"},    {u"tťţt"},  {u"uúůüűu"}, {u"yýy"},    {u"zžźżz"}};
    for (const auto &c : cycles) {
        const QString cycle = QString::fromUtf16(c.Cycle);
        for (qsizetype i = 0; i + 1 < cycle.size(); ++i)
            EXPECT_EQ(NextAccentedChar(cycle.at(i)), cycle.at(i + 1)) << cycle.toStdString();
    }
}

TEST(NextAccentedChar, LReturnsToLCaronNotToL)
{
    QChar ch = u'L';
    QString seen;
    for (int i = 0; i < 4; ++i) {
        ch = NextAccentedChar(ch);
        seen += ch;
    }
    EXPECT_EQ(seen, QStringLiteral("ĽŁĹĽ"));
    EXPECT_EQ(NextAccentedChar(u'ĺ'), u'ľ');
    EXPECT_EQ(NextAccentedChar(u'l'), u'ľ');
    EXPECT_EQ(NextAccentedChar(u'x'), u'x');
    EXPECT_EQ(NextAccentedChar(u'7'), u'7');
}

TEST(StringRoutines, Tests)
{
    EXPECT_TRUE(SameTextCI(QStringLiteral("Účet"), QStringLiteral("ÚČET")));
    EXPECT_FALSE(SameTextCI(QStringLiteral("Účet"), QStringLiteral("Ucet")));
    EXPECT_TRUE(StartsWithStr(QStringLiteral("PF0099"), QStringLiteral("PF")));
    EXPECT_FALSE(StartsWithStr(QStringLiteral("PF0099"), QStringLiteral("pf")));
    EXPECT_TRUE(EndsWithStr(QStringLiteral("soubor.txt"), QStringLiteral(".txt")));
    EXPECT_FALSE(EndsWithStr(QStringLiteral("txt"), QStringLiteral(".txt")));
    EXPECT_TRUE(IsDigitsOnly(QString()));
    EXPECT_TRUE(IsDigitsOnly(QStringLiteral("0123")));
    EXPECT_FALSE(IsDigitsOnly(QStringLiteral("12a")));
    EXPECT_FALSE(IsDigitChar(u'٣'));
    EXPECT_TRUE(IsIdentStartChar(u'_'));
    EXPECT_FALSE(IsIdentStartChar(u'1'));
    EXPECT_TRUE(IsIdentChar(u'1'));
    EXPECT_FALSE(IsIdentChar(u'č'));
}

TEST(StringRoutines, PaddingAndParts)
{
    EXPECT_EQ(PadSpaces(QStringLiteral("a")), QStringLiteral(" a "));
    EXPECT_EQ(ReplicateChar(u'-', 3), QStringLiteral("---"));
    EXPECT_EQ(ReplicateChar(u'-', 0), QString());
    EXPECT_EQ(ReplicateChar(QChar(0), 3), QString());
    EXPECT_EQ(PadLeftZeros(QStringLiteral("42"), 5), QStringLiteral("00042"));
    EXPECT_EQ(PadLeftChar(QStringLiteral("123456"), u'*', 3), QStringLiteral("123456"));
    EXPECT_EQ(PadRightSpaces(QStringLiteral("ab"), 4), QStringLiteral("ab  "));
    EXPECT_EQ(LeftStr(QStringLiteral("abcdef"), 2), QStringLiteral("ab"));
    EXPECT_EQ(LeftStr(QStringLiteral("abcdef"), -1), QString());
    EXPECT_EQ(RightStr(QStringLiteral("abcdef"), 2), QStringLiteral("ef"));
    EXPECT_EQ(RightStr(QStringLiteral("ab"), 5), QStringLiteral("ab"));
    EXPECT_EQ(FirstChar(QString()), QChar(0));
    EXPECT_EQ(LastChar(QStringLiteral("abc")), u'c');
    EXPECT_EQ(UpperFirstChar(QStringLiteral("čtvrtletí")), QStringLiteral("Čtvrtletí"));
    EXPECT_EQ(CapitalizeText(QString()), QString());
    EXPECT_EQ(DecapitalizeText(QStringLiteral("Účet")), QStringLiteral("účet"));
}

TEST(StringRoutines, Changes)
{
    EXPECT_EQ(RemoveChar(QStringLiteral("1 234 567"), u' '), QStringLiteral("1234567"));
    EXPECT_EQ(RemovePrefix(QStringLiteral("Tovrel"), QStringLiteral("TovrelGS")), QStringLiteral("GS"));
    EXPECT_EQ(RemovePrefix(QStringLiteral("x"), QStringLiteral("TovrelGS")), QStringLiteral("TovrelGS"));
    EXPECT_EQ(RemoveLastCharIf(QStringLiteral("C:\\data\\"), u'\\'), QStringLiteral("C:\\data"));
    EXPECT_EQ(RemoveLastCharIf(QString(), u'\\'), QString());
    EXPECT_EQ(EnsureEndsWith(QStringLiteral("C:\\data"), QStringLiteral("\\")), QStringLiteral("C:\\data\\"));
    EXPECT_EQ(EnsureEndsWith(QStringLiteral("C:\\data\\"), QStringLiteral("\\")), QStringLiteral("C:\\data\\"));
    EXPECT_EQ(EnsureEndsWith(QString(), QStringLiteral("\\")), QStringLiteral("\\"));
    EXPECT_EQ(EnsureEndDot(QStringLiteral("Hotovo")), QStringLiteral("Hotovo."));
    EXPECT_EQ(EnsureEndDot(QStringLiteral("Hotovo.")), QStringLiteral("Hotovo."));
    EXPECT_EQ(StripBoldTag(QStringLiteral("<b>Součet</b>")), QStringLiteral("Součet"));
    EXPECT_EQ(StripBoldTag(QStringLiteral("Součet")), QStringLiteral("Součet"));
    EXPECT_EQ(StripBoldTag(QStringLiteral("<b>x")), QString());
    EXPECT_EQ(ReplaceAllStr(QStringLiteral("a"), QStringLiteral("banana"), QStringLiteral("aa")),
              QStringLiteral("baanaanaa"));
    EXPECT_EQ(ReplaceAllStr(QString(), QStringLiteral("banana"), QStringLiteral("x")), QStringLiteral("banana"));
    EXPECT_EQ(ReplaceLeadingChars(u'0', QStringLiteral("000120"), QChar(0)), QStringLiteral("120"));
    EXPECT_EQ(ReplaceLeadingChars(u'0', QStringLiteral("000120"), u' '), QStringLiteral("   120"));
    EXPECT_EQ(ReplaceTrailingChars(u'0', QStringLiteral("1200"), QChar(0)), QStringLiteral("12"));
    EXPECT_EQ(ReplaceTrailingChars(u' ', QStringLiteral("ab  "), u'.'), QStringLiteral("ab.."));
    EXPECT_EQ(CrLfToSpace(QStringLiteral("a\r\nb\nc")), QStringLiteral("a b\nc"));
    EXPECT_EQ(FlattenWhitespace(QStringLiteral(" a\r\n\r\nb   c ")), QStringLiteral(" a b c "));
}

TEST(HtmlEscape, EscapesOnceInOrder)
{
    EXPECT_EQ(HtmlEscape(QStringLiteral("A & \"B\" <C> 'D'")), QStringLiteral("A &amp; &quot;B&quot; &lt;C&gt; 'D'"));
    EXPECT_EQ(HtmlEscape(QStringLiteral("<&>")), QStringLiteral("&lt;&amp;&gt;"));
}
