/*
 * Checks small helpers of the import, mostly by running tables of inputs against the expected
 * answers. The tests share no state and can run in any order. Only the symbol prefix test needs
 * the disk, and it works in a temporary folder. The last test reads file lists as names, so it
 * pins their order as well as their length.
 */
#include "import/ImportCounts.h"
#include "import/ImportRoutines.h"
#include "import/vuvo/VuvoConverterFrame.h"
#include "import/vuvo/VuvoModuleHooks.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ImportRoutines, CashJournalColumns)
{
    // The values stand on both sides of the places where the answer flips: 08/09, 11/12, 16/17,
    // 21/22 and 29/30. Columns 01 and 08 are neither receipt nor expense.
    const struct
    {
        const char *column;
        bool receipt, expense;
    } cases[] = {{"01", false, false}, {"08", false, false}, {"09", true, false}, {"10", true, false},
                 {"11", true, false},  {"12", false, true},  {"16", false, true}, {"17", true, false},
                 {"21", true, false},  {"22", false, true},  {"29", false, true}, {"30", true, false},
                 {"45", true, false}};
    for (const auto &c : cases) {
        EXPECT_EQ(IsReceiptColumn(QLatin1String(c.column)), c.receipt) << c.column;
        EXPECT_EQ(IsExpenseColumn(QLatin1String(c.column)), c.expense) << c.column;
    }
}

TEST(ImportRoutines, AccountAndBankCode)
{
    // Without a slash both parts are empty, so a bare number is not taken as an account. A bank
    // code of two digits is dropped while its account stays, and a trailing space does not spoil
    // the code.
    const struct
    {
        const char *text, *account, *bank;
    } cases[] = {{"123456789/0800", "123456789", "0800"}, {"123456789/08", "123456789", ""},
                 {"123456789", "", ""},                   {"19-2000145399/0800 ", "19-2000145399", "0800"},
                 {"/0100", "", "0100"}};
    for (const auto &c : cases) {
        EXPECT_EQ(GetAccountPart(QLatin1String(c.text)), QLatin1String(c.account)) << c.text;
        EXPECT_EQ(GetBankCodePart(QLatin1String(c.text)), QLatin1String(c.bank)) << c.text;
    }
}

TEST(ImportRoutines, NumbersAndDigits)
{
    EXPECT_EQ(PadZeros4(QStringLiteral("12")), QStringLiteral("0012"));
    // A null string is padded like any short text, and a text longer than four characters comes
    // back uncut.
    EXPECT_EQ(PadZeros4(QString()), QStringLiteral("0000"));
    EXPECT_EQ(PadZeros4(QStringLiteral("12345")), QStringLiteral("12345"));
    EXPECT_EQ(PadZeros4(QStringLiteral("1234")), QStringLiteral("1234"));
    EXPECT_FALSE(IsAllDigits(QString()));
    EXPECT_TRUE(IsAllDigits(QStringLiteral("0042")));
    EXPECT_FALSE(IsAllDigits(QStringLiteral("4 2")));
    // Unicode counts the superscript two as a number but not as a decimal digit, so a test by
    // QChar::isNumber would wrongly accept it.
    EXPECT_FALSE(IsAllDigits(QStringLiteral("²")));
}

TEST(ImportRoutines, CountsOfAFile)
{
    // The line of transferred records appears even for 0, while the lines for the other two counts
    // are left out at 0. The third case also fixes the order of the lines.
    const struct
    {
        int preneseno, chyb, nepreneseno;
        QStringList lines;
    } cases[] = {{12, 0, 0, {QStringLiteral("přeneseno záznamů: 12")}},
                 {12, 0, 3, {QStringLiteral("přeneseno záznamů: 12"), QStringLiteral("nepřeneseno: 3")}},
                 {0, 2, 2, {QStringLiteral("přeneseno záznamů: 0"), QStringLiteral("chyb: 2"), QStringLiteral("nepřeneseno: 2")}}};
    for (const auto &c : cases) {
        TImportCounts counts;
        counts.Preneseno = c.preneseno;
        counts.Chyb = c.chyb;
        counts.Nepreneseno = c.nepreneseno;
        EXPECT_EQ(FormatImportCounts(counts), c.lines);
    }
}

TEST(ImportRoutines, SymbolPrefixes)
{
    QTemporaryDir dir;
    QString vs, ks;
    // The folder has no PREFIXES.INI yet, so both output strings get their defaults.
    ReadSymbolPrefixes(dir.path(), vs, ks);
    EXPECT_EQ(vs, QStringLiteral("v"));
    EXPECT_EQ(ks, QStringLiteral("k"));
    {
        // The inner block destroys the QFile, which flushes and closes it, before the prefixes are
        // read again.
        QFile ini(dir.filePath(QStringLiteral("PREFIXES.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[PREFIXES]\r\nPrefVS=VS\r\nPrefKS=\r\n");
    }
    // PrefVS takes over the file's text in its own case; the empty PrefKS ends up as "k", not as
    // an empty prefix.
    ReadSymbolPrefixes(dir.path(), vs, ks);
    EXPECT_EQ(vs, QStringLiteral("VS"));
    EXPECT_EQ(ks, QStringLiteral("k"));
}

// The symbols cut out of an old designation's text, one prefix after the other.
TEST(ImportRoutines, PrefixedValuesCutOutOfAText)
{
    // The first case's rest is the second case's text. In "xv/77" the whole word goes, not just
    // the part from the prefix on. The prefixes "/" and "" match nothing, even where the text
    // holds a slash.
    const struct
    {
        const char *prefix, *text, *value, *rest;
    } cases[] = {{"v/", "faktura v/1005,k/0308", "1005", "faktura,k/0308"},
                 {"k/", "faktura,k/0308", "0308", "faktura"},
                 {"v/", "v/77,nájem", "77", "nájem"},
                 {"v/", "xv/77", "77", ""},
                 {"v/", "bez symbolu", "", "bez symbolu"},
                 {"/", "a/b", "", "a/b"},
                 {"", "a/b", "", "a/b"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The value starts with old text, so the cases without a match prove that it is cleared.
        QString s = QString::fromUtf8(c.text), value = QStringLiteral("stará");
        ExtractPrefixedValue(QLatin1String(c.prefix), s, value);
        EXPECT_EQ(value, QString::fromUtf8(c.value));
        EXPECT_EQ(s, QString::fromUtf8(c.rest));
    }
}

TEST(ImportRoutines, ProgressStepOfAFile)
{
    // The step is a tenth rounded down, but at least 1: 95 gives 9, and 5 gives 1 instead of 0.
    EXPECT_EQ(VuvoProgressStep(0), 1);
    EXPECT_EQ(VuvoProgressStep(5), 1);
    EXPECT_EQ(VuvoProgressStep(95), 9);
    EXPECT_EQ(VuvoProgressStep(100), 10);
}

// The files each hook hands to its driver, by version and options.
TEST(ImportRoutines, TheFilesOfTheLedgerAndAccountingHooks)
{
    // Writes a file as its row name, or as "row>source" when it is read from another file name.
    const auto names = [](const QList<TVuvoHookFile> &files) {
        QStringList out;
        for (const TVuvoHookFile &f : files)
            out << (f.ReadFrom.isEmpty() ? f.Row : f.Row + u'>' + f.ReadFrom);
        return out;
    };
    EXPECT_EQ(LedgerTovrelDosFiles(7).size(), 17);
    EXPECT_EQ(LedgerTovrelDosFiles(7).first().Row, QStringLiteral("GUCTTR"));
    EXPECT_EQ(LedgerTovrelDosFiles(9).size(), 16);
    EXPECT_EQ(LedgerTovrelDosFiles(10).size(), 20);
    // UVYKR is listed twice because it is read from two files, one directly after the other.
    EXPECT_EQ(names(LedgerTovrelDosFiles(13)).mid(2, 3),
              (QStringList{"UVYKR>UVYKR.000", "UVYKR>UVYKRAUD.000", "UVYKV>UVYKV.000"}));
    EXPECT_EQ(names(LedgerTovrelDosFiles(8)).first(), QStringLiteral("GSHRPAR"));
    EXPECT_EQ(names(LedgerTovrelDosFiles(8)).last(), QStringLiteral("GMENY"));
    EXPECT_EQ(names(AccountingTovrelDosFiles(0x0001)), (QStringList{"UPOHZAV", "UPOHZAV>UPOHZAVA.000", "USALDOp"}));
    EXPECT_EQ(AccountingTovrelDosFiles(0x0100).size(), 8);
    // With 0x0001 only the first file is left; with 0 two more follow it.
    EXPECT_EQ(names(AccountingVexoFiles(0x0001)), QStringList{"POHLZAV"});
    EXPECT_EQ(names(AccountingVexoFiles(0)), (QStringList{"POHLZAV", "DENIK", "UZAV"}));
    // the modules whose files have converters today: the ledger code lists, the stock and (DOS only) payroll
    EXPECT_EQ(VuvoModulesWithConverters(false), 2 | 4 | 8 | 16);
    // The two results differ in bit 8 alone: 30 for false, 22 for true.
    EXPECT_EQ(VuvoModulesWithConverters(true), 2 | 4 | 16);
}
