#include "exchange/datev/DatevFiles.h"

#include "platform/sys/Exception.h"

#include "tests/support/GoldenFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A small double-entry year: an opening line on each side of the opening-balance account 701, ordinary
// movements, a seven-character account, a half crown, a text with a separator and a line break.
TDatevData datevYear()
{
    TDatevData data;
    data.Company = {QStringLiteral("Zkouška s.r.o."), QStringLiteral("Dlouhá"), QStringLiteral("12"),
                    QStringLiteral("110 00"), QStringLiteral("Praha 1"), QStringLiteral("12345678"),
                    QStringLiteral("CZ12345678")};
    data.OpeningAccount = QStringLiteral("701");
    data.Year = 2026;
    data.Id = QStringLiteral("Tovrel2001/1.0.0/14.12.2026");
    data.Accounts = {{QStringLiteral("211"), QStringLiteral("Pokladna")},
                     {QStringLiteral("221"), QStringLiteral("Bankovní účty")},
                     {QStringLiteral("311"), QStringLiteral("Odběratelé")},
                     {QStringLiteral("5180001"), QStringLiteral("Ostatní služby; nájem")},
                     {QStringLiteral("602"), QStringLiteral("Tržby z prodeje služeb")},
                     {QStringLiteral("701"), QStringLiteral("Počáteční účet rozvažný")}};
    data.Lines = {
        {QStringLiteral("211"), QStringLiteral("701"), 1500, QDate(2026, 1, 1), QStringLiteral("0001"), 0,
         QStringLiteral("ID0001"), QStringLiteral("Počáteční stav pokladny"), QString()},
        {QStringLiteral("701"), QStringLiteral("221"), 20000.5, QDate(2026, 1, 1), QStringLiteral("0002"), 0,
         QStringLiteral("ID0002"), QStringLiteral("Úvěr"), QString()},
        {QStringLiteral("311"), QStringLiteral("602"), 12100.5, QDate(2026, 3, 5), QStringLiteral("0015"), 0,
         QStringLiteral("VF0015"), QStringLiteral("Faktura; služby\r\nbřezen"), QStringLiteral("20260015")},
        {QStringLiteral("5180001"), QStringLiteral("211"), 250.25, QDate(2026, 11, 30), QStringLiteral("0003"), 1,
         QStringLiteral("PO0003"), QStringLiteral("Nájem"), QString()},
    };
    return data;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

} // namespace

TEST(DatevFiles, EachFileByteForByte)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteDatevFiles(datevYear(), dir.path());
    for (const char *name : {"import.ini", "KBuctroz.txt", "EBpocst.txt", "BWucveta.txt"}) {
        SCOPED_TRACE(name);
        ExpectGolden(QStringLiteral("tests/exchange/datev/golden/") + QLatin1String(name),
                     fileBytes(dir.filePath(QLatin1String(name))));
    }
}

TEST(DatevFiles, AccountsAndTexts)
{
    struct Row
    {
        const char *name;
        QString ucet;
        QString datev;
    } rows[] = {
        {"ThreeCharactersGainThreeZeros", QStringLiteral("211"), QStringLiteral("211000")},
        {"FourCharactersGainTwo", QStringLiteral("3111"), QStringLiteral("311100")},
        {"SevenCharactersCutToSix", QStringLiteral("5180001"), QStringLiteral("518000")},
        {"LetterKept", QStringLiteral("31A"), QStringLiteral("31A000")},
        {"EmptyIsZeros", QString(), QStringLiteral("000")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DatevAccount(row.ucet), row.datev);
    }
    EXPECT_EQ(DatevText(QStringLiteral("a;b\r\nc")), QStringLiteral("a b  c"));
}

TEST(DatevFiles, WhereALineGoes)
{
    const TDatevData data = datevYear();
    const QString opening = QString::fromLatin1(DatevOpeningFile(data));
    const QString journal = QString::fromLatin1(DatevJournalFile(data));
    EXPECT_EQ(opening.count(QStringLiteral("\r\n")), 2);
    EXPECT_FALSE(journal.contains(QStringLiteral("701000")));
    EXPECT_TRUE(journal.contains(QStringLiteral(";0503;")));
    EXPECT_TRUE(journal.startsWith(QStringLiteral("1210050;M;;602000;")));
}

TEST(DatevFiles, NonNumericAccountsOnlyWarned)
{
    TDatevData data = datevYear();
    data.Accounts << TDatevAccount{QStringLiteral("31A"), QStringLiteral("Zvláštní")};
    EXPECT_EQ(DatevNonNumericAccounts(data), QStringList{QStringLiteral("31A")});
    EXPECT_TRUE(QString::fromLatin1(DatevAccountsFile(data)).contains(QStringLiteral("31A000;")));
}

TEST(DatevFiles, AccountsTheCutWouldMergeAreRefusedByName)
{
    struct Row
    {
        const char *name;
        QString chartAccount;
        QString journalAccount;
        QStringList merged;
    } rows[] = {
        {"TwoAnalyticsOfOneSynthetic", QStringLiteral("5180001"), QStringLiteral("5180002"),
         {QStringLiteral("5180001, 5180002 → 518000")}},
        {"ShortAccountMeetsItsLongForm", QStringLiteral("518"), QStringLiteral("518000"),
         {QStringLiteral("518, 518000 → 518000")}},
        {"DistinctAccountsPass", QStringLiteral("518"), QStringLiteral("5181"), {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TDatevData data = datevYear();
        data.Accounts = {{row.chartAccount, QStringLiteral("A")}};
        data.Lines = {{row.journalAccount, QStringLiteral("211"), 1, QDate(2026, 1, 2), QStringLiteral("1"), 0,
                       QStringLiteral("ID1"), QString(), QString()}};
        EXPECT_EQ(DatevMergedAccounts(data), row.merged);
        QTemporaryDir dir;
        if (row.merged.isEmpty()) {
            EXPECT_NO_THROW(WriteDatevFiles(data, dir.path()));
        } else {
            try {
                WriteDatevFiles(data, dir.path());
                ADD_FAILURE() << "not refused";
            } catch (const Exception &e) {
                EXPECT_TRUE(e.Message().contains(row.merged.first())) << e.Message().toStdString();
            }
            EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        }
    }
}

TEST(DatevFiles, MissingFolderIsAnError)
{
    QTemporaryDir dir;
    EXPECT_THROW(WriteDatevFiles(datevYear(), dir.filePath(QStringLiteral("chybí"))), Exception);
}
