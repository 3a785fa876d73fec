/*
 * Checks texts that identify a record, and their way back to the record. GetRecordKeyText writes
 * the primary key values into one string, GotoRecordKeyText splits it and moves the cursor, and
 * the ini functions store that string per form and table. BookmarkText does a similar job for raw
 * bookmark bytes. A text that matches no record must leave the cursor where it was.
 */
#include "tests/support/DbToolsFixture.h"

#include "lib/util/BookmarkText.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/RecordKeys.h"
#include "platform/sys/SysErrors.h"

// The stored keys hold the awkward cases: a semicolon, backslashes and a null Cislo. The VF record
// comes last and serves as the place to move away from.
class RecordKeys : public DbToolsFixture
{
protected:
    void SetUp() override
    {
        DbToolsFixture::SetUp();
        createDocuments();
        docs = table(QStringLiteral("Doklady"));
        docs->Open();
        addDocument(*docs, QStringLiteral("PF"), QStringLiteral("2004/17"), QStringLiteral("první"));
        addDocument(*docs, QStringLiteral("a;b"), QVariant(), QStringLiteral("středník"));
        addDocument(*docs, QStringLiteral("c\\d"), QStringLiteral("x;\\"), QStringLiteral("lomítko"));
        addDocument(*docs, QStringLiteral("VF"), QStringLiteral("1"), QStringLiteral("poslední"));
    }
    std::unique_ptr<TTable> docs;
};

// Each value ends with a semicolon, and a semicolon or backslash inside a value gets a backslash
// before it. So a;b with a null number becomes a\;b;; where the empty part stands for the null.
TEST_F(RecordKeys, KeyTextsRoundTrip)
{
    struct Case
    {
        const char *name;
        const char *keyText;
    } cases[] = {
        {"první", "PF;2004/17;"},
        {"středník", "a\\;b;;"},
        {"lomítko", "c\\\\d;x\\;\\\\;"},
    };
    // With another index active, the search by primary key has to work around this order and then
    // restore it.
    docs->SetIndexName(QStringLiteral("ixJmeno"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(docs->Locate(QStringLiteral("Jmeno"), QString::fromUtf8(c.name)));
        EXPECT_EQ(GetRecordKeyText(*docs), QString::fromUtf8(c.keyText));
        docs->Last();
        EXPECT_TRUE(GotoRecordKeyText(*docs, QString::fromUtf8(c.keyText)));
        EXPECT_EQ(current(*docs, QStringLiteral("Jmeno")), QString::fromUtf8(c.name));
        EXPECT_EQ(docs->IndexName(), QStringLiteral("ixJmeno")); // the order is back
    }
}

// The texts have one value too few, one too many, a number that is not stored, and nothing at all.
TEST_F(RecordKeys, WrongKeysDoNotMove)
{
    docs->Last();
    for (const char *text : {"PF;", "PF;2004/17;x;", "PF;2004/18;", ""}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(GotoRecordKeyText(*docs, QString::fromUtf8(text)));
        EXPECT_EQ(current(*docs, QStringLiteral("Rada")), QStringLiteral("VF"));
    }
}

// A backslash before an ordinary letter is dropped together with that letter, so a\xb gives ab.
// The lone backslash at the end vanishes, and c counts as a value without its closing semicolon.
TEST_F(RecordKeys, SplitDropsUnknownEscapes)
{
    EXPECT_EQ(SplitRecordKeyText(QStringLiteral("a\\xb;c\\")),
              (QStringList{QStringLiteral("ab"), QStringLiteral("c")}));
}

// Key texts must read back under any regional settings. Dates are written month first, so 5 March
// is 03.05.2004; decimals use a point, true is 1, and times run on 24 hours.
TEST_F(RecordKeys, ValueTextsAreCultureFree)
{
    auto t = table(QStringLiteral("Typy"));
    t->FieldDefs().AddCode(QStringLiteral("D"), QStringLiteral("D"));
    t->FieldDefs().AddCode(QStringLiteral("N"), QStringLiteral("N"));
    t->FieldDefs().AddCode(QStringLiteral("L"), QStringLiteral("L"));
    t->FieldDefs().AddCode(QStringLiteral("T"), QStringLiteral("T"));
    t->IndexDefs().Add(QString(), QStringLiteral("D;N;L;T"), ixPrimary);
    t->CreateTable();
    t->Open();
    addRow(*t, {QDate(2004, 3, 5), 1234.5, true, QTime(14, 7, 9)});
    addRow(*t, {QDate(2004, 3, 6), -0.25, false, QTime(8, 0, 0)});
    t->First();
    EXPECT_EQ(GetRecordKeyText(*t), QStringLiteral("03.05.2004;1234.5;1;14:07:09;"));
    t->Last();
    EXPECT_TRUE(GotoRecordKeyText(*t, QStringLiteral("03.05.2004;1234.5;1;14:07:09;")));
    EXPECT_EQ(t->FieldByName(QStringLiteral("D"))->AsDateTime().date(), QDate(2004, 3, 5));
}

TEST(BookmarkText, RoundTripsEveryByte)
{
    TBookmark all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    // The explicit length is needed because the first byte is zero and would otherwise end the
    // literal.
    for (const TBookmark &b : {all, TBookmark("\x00\x09\x0a\x63\x64", 5), TBookmark("12#$"), TBookmark()})
        EXPECT_EQ(TextToBookmark(BookmarkToText(b)), b);
    EXPECT_EQ(BookmarkToText(TBookmark()), QStringLiteral("NullBookmark"));
    EXPECT_EQ(BookmarkToText(TBookmark("A\x01\x23", 3)), QStringLiteral("A1$35"));
    // A character that does not fit in a byte, or an unfinished code as in the next check, gives
    // an empty bookmark instead of a partial one.
    EXPECT_TRUE(TextToBookmark(QStringLiteral("ab\u0100")).isEmpty());
    EXPECT_TRUE(TextToBookmark(QStringLiteral("$3")).isEmpty());
}

TEST_F(RecordKeys, CurrentRecordRememberedInSettings)
{
    const QString file = dir.filePath(QStringLiteral("Tovrelpetr.ini"));
    {
        TExIniFile ini(file);
        ASSERT_TRUE(docs->Locate(QStringLiteral("Rada"), QStringLiteral("a;b")));
        SaveRecordKeyToIni(*docs, ini, QStringLiteral("fmDoklady."));
        // The section is the given prefix followed by the table name, so one file can keep several
        // forms apart.
        EXPECT_EQ(ini.ReadString(QStringLiteral("fmDoklady.Doklady"), QStringLiteral("PK"), QString()),
                  QStringLiteral("a\\;b;;"));
        docs->First();
        EXPECT_TRUE(LoadRecordKeyFromIni(*docs, ini, QStringLiteral("fmDoklady.")));
        EXPECT_EQ(current(*docs, QStringLiteral("Jmeno")), QStringLiteral("středník"));
        EXPECT_FALSE(LoadRecordKeyFromIni(*docs, ini, QStringLiteral("fmJine.")));
        docs->Edit();
        // A record under edit may hold a key that is not stored yet, so saving it is refused by an
        // assertion.
        EXPECT_THROW(SaveRecordKeyToIni(*docs, ini, QStringLiteral("fmDoklady.")), EAssertionFailed);
        docs->Cancel();
    }
    // Without a primary key there is nothing to identify a record by: the text is empty and going
    // to one fails quietly.
    auto noKey = table(QStringLiteral("BezKlice"));
    noKey->FieldDefs().AddCode(QStringLiteral("A"), QStringLiteral("A5"));
    noKey->CreateTable();
    noKey->Open();
    addRow(*noKey, {QStringLiteral("x")});
    EXPECT_EQ(GetRecordKeyText(*noKey), QString());
    EXPECT_FALSE(GotoRecordKeyText(*noKey, QStringLiteral("x;")));
}
