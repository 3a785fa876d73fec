/*
 * Runs WriteFormKompasPar against a temporary Forms folder and compares the written file, byte for
 * byte or line by line, with what is expected. The fixture puts company data in two places, the
 * object from CurrentFirma() and the LFIRMA row, and accounts in LFIRMAUC; a test fills what it
 * needs, calls the writer and reads the result back through written(). The default locale is
 * shared by the whole process, so SetUp replaces it and TearDown puts it back. The quoting of one
 * account line is tested apart, by a table of rows that needs no database.
 */
#include "LedgerFixture.h"
#include "tests/support/GoldenFile.h"

#include "ledger/FormKompasPar.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace {

// A file that cannot be opened gives an empty array, so a test whose file was not written fails on
// its comparison instead of stopping here. The file is closed when f goes out of scope.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FormKompasPar : public LedgerFixture
{
protected:
    // The base SetUp comes first because dir and dm are used right after it. The Czech locale is
    // forced so that text formatted by the default locale does not depend on the machine. If the
    // folder cannot be made, the ASSERT ends SetUp and the test body is skipped.
    void SetUp() override
    {
        LedgerFixture::SetUp();
        savedLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Forms")));
        forms = QDir(dir.path()).filePath(QStringLiteral("Forms"));
    }
    // The locale goes back before the base clean-up; left Czech, it would leak into the tests that
    // run later in the same process.
    void TearDown() override
    {
        QLocale::setDefault(savedLocale);
        LedgerFixture::TearDown();
    }

    // Edits the row the table stands on after Open, through a dataset of its own with the
    // confirmation of posts switched off. taFirma is another dataset over the company, so it is
    // refreshed if open; otherwise it could go on showing the old values.
    void editFirmaRow(const QVariantMap &values)
    {
        TFTable t(dm->dbS());
        t.SetTableName(QStringLiteral("LFIRMA"));
        t.ConfirmUsrPost = false;
        t.Open();
        t.Edit();
        // Keys are column names of LFIRMA. The map gives them in alphabetical order, not in the
        // order they were written, so the values must not depend on one being set before another.
        for (auto it = values.begin(); it != values.end(); ++it)
            t.FieldByName(it.key())->SetValue(it.value());
        t.Post();
        t.Close();
        if (dm->taFirma->Active())
            dm->taFirma->Refresh();
    }

    // The name comes first here, while BankAccountLine takes the number first and the name fourth;
    // mixing the two orders would compile, since both take strings.
    void addAccount(const QString &nazev, const QString &baUcet, const QString &kod, const QString &specSym,
                    const QString &misto, bool hlavni)
    {
        storeRow(QStringLiteral("LFIRMAUC"), {{QStringLiteral("NazevUctu"), nazev},
                                              {QStringLiteral("BaUcet"), baUcet},
                                              {QStringLiteral("KodBanky"), kod},
                                              {QStringLiteral("SpecSym"), specSym},
                                              {QStringLiteral("Misto"), misto},
                                              {QStringLiteral("Hlavni"), hlavni}});
    }

    // Sets the object and then the row, as neither holds all the data: names, address and tax
    // numbers go to the object, the register entry, offices and representative to LFIRMA. A new
    // value in the golden file has to be added on the side it is read from.
    void fillCompany()
    {
        TBoFirma &f = *CurrentFirma();
        f.Nazev = QStringLiteral("Pekárna Novák s.r.o.");
        f.Oddeleni = QStringLiteral("Výroba");
        f.Titul = QStringLiteral("Ing.");
        f.Jmeno = QStringLiteral("Jan");
        f.Prijmeni = QStringLiteral("Novák");
        f.Ulice = QStringLiteral("Dlouhá 5");
        f.PSC = QStringLiteral("602 00");
        f.Misto = QStringLiteral("Brno");
        f.Okres = QStringLiteral("Brno-město");
        f.Stat = QStringLiteral("Česká republika");
        f.Telefon = QStringLiteral("+420 543 210 987");
        f.Email = QStringLiteral("pekarna@example.cz");
        f.WWW = QStringLiteral("www.pekarna.cz");
        f.ICO = QStringLiteral("25596641");
        f.DIC = QStringLiteral("CZ25596641");
        f.PlatDPH = true;
        f.PravnickaOsoba = true;
        f.CtvrtletniPlatceDPH = false;
        f.ObchJmeno = QStringLiteral("Pekárna Novák");
        f.DodatekObJmena = QStringLiteral("s.r.o.");
        f.Poznamka = QStringLiteral("první řádek\r\ndruhý řádek");
        CurrentUser().SetDisplayName(QStringLiteral("Jan Novák"));
        editFirmaRow({{QStringLiteral("RejstrikZapsana"), true},
                      {QStringLiteral("RejstrikSoud"), QStringLiteral("Krajský soud v Brně")},
                      {QStringLiteral("RejstrikDatum"), QDate(2010, 3, 5)},
                      {QStringLiteral("RejstrikZnacka"), QStringLiteral("C 12345")},
                      {QStringLiteral("TskpFU"), QStringLiteral("Brno I")},
                      {QStringLiteral("TskpZPKod"), QStringLiteral("111")},
                      {QStringLiteral("TskpZP"), QStringLiteral("Všeobecná zdravotní pojišťovna")},
                      {QStringLiteral("TskpOsszVS"), QStringLiteral("1234567890")},
                      {QStringLiteral("OKEC"), QStringLiteral("15810")},
                      {QStringLiteral("PredmetPodnikaniHlavni"), QStringLiteral("Pekařství")},
                      {QStringLiteral("ZastupceJmeno"), QStringLiteral("Jan")},
                      {QStringLiteral("ZastupcePrijmeni"), QStringLiteral("Novák")},
                      {QStringLiteral("ZastupcePostaveni"), QStringLiteral("jednatel")}});
    }

    // Decodes the file as code page 1250, so Czech letters compare as text. An unreadable file
    // gives an empty string.
    QString written() { return FromCp1250(readBytes(QDir(forms).filePath(QStringLiteral("FormKompas.par")))); }

    // The default locale as it was before the test, kept for TearDown.
    QLocale savedLocale;
    QString forms;
};

// Two main accounts come first in the table's order, then the other one; the quoting of names with a
// space or comma, the bare bank code, a comment's line break dropped.
TEST_F(FormKompasPar, WritesTheClientFileOfTheCompany)
{
    fillCompany();
    // The account that is not a main one is stored first, so plain insertion order would put
    // 2000145399 at the head of the list and differ from the golden file.
    addAccount(QStringLiteral("Běž 1"), QStringLiteral("2000145399"), QStringLiteral("0100"), QStringLiteral("77"),
               QStringLiteral("Brno"), false);
    addAccount(QStringLiteral("Hl 1"), QStringLiteral("19-2000145399"), QStringLiteral("0800"), {},
               QStringLiteral("Brno"), true);
    // The comma in the place calls for quotes, while Brno in the other two accounts stays bare.
    addAccount(QStringLiteral("Spoř"), QStringLiteral("123456789"), QStringLiteral("2400"), {},
               QStringLiteral("Praha, Karlín"), true);
    WriteFormKompasPar(*dm, forms);
    const QString golden = QStringLiteral("tests/ledger/golden/FormKompas.par");
    // The raw bytes are compared first, which also covers the encoding and the line ends.
    ExpectGolden(golden, readBytes(QDir(forms).filePath(QStringLiteral("FormKompas.par"))));
    EXPECT_EQ(written(), FromCp1250(GoldenFile(golden))); // a difference shown as text
    // owner, group and others; the "user" flags of Qt restate the owner's for the running user
    const int mask = 0x7077;
    // Read and write for the owner are 0x4000 and 0x2000, together 0x6000. A file readable by all,
    // 0x6644 in Qt's flags, would give 0x6044 under the mask and fail.
    EXPECT_EQ(QFile::permissions(QDir(forms).filePath(QStringLiteral("FormKompas.par"))) & mask,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The account table has been read through to its end; a writer that stopped early would leave
    // Eof false.
    EXPECT_TRUE(dm->taFirmaUct->Eof());
}

TEST_F(FormKompasPar, HouseholdWithoutRegisterOrAccounts)
{
    TBoFirma &f = *CurrentFirma();
    f.TypOrganizace = QStringLiteral("D");
    f.RodneCislo = QStringLiteral("7801011234");
    WriteFormKompasPar(*dm, forms);
    const QString text = written();
    // The split keeps empty parts, so the three line ends that close the text give three empty
    // strings: 1 section line + 52 keys + 3 = 56. The size is asserted before any access by index,
    // because at() needs a valid one.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // the section line, 52 keys, the empty line, one more line end and nothing after it
    ASSERT_EQ(lines.size(), 56) << qPrintable(text);
    EXPECT_EQ(lines.at(0), QStringLiteral("[ClientInfo]"));
    // RejstrikZapsana is not set in this test, so both forms are accepted: nothing after the sign,
    // or False. The test that stores false explicitly pins the second form.
    EXPECT_TRUE(lines.at(27) == QStringLiteral("RegisterWrited=") ||
                lines.at(27) == QStringLiteral("RegisterWrited=False"));
    EXPECT_EQ(lines.at(29), QStringLiteral("RegisterDate="));
    EXPECT_EQ(lines.at(30), QStringLiteral("RegisteMark="));
    EXPECT_EQ(lines.at(38), QStringLiteral("FPPersonalNo=7801011234"));
    EXPECT_EQ(lines.at(52), QStringLiteral("Comment="));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Comment=\r\n\r\n\r\n")));
    // Without accounts the section heading is left out as well, not written with an empty list.
    EXPECT_FALSE(text.contains(QStringLiteral("[BankAccounts]")));
}

TEST_F(FormKompasPar, RegisterFlagFalseIsWritten)
{
    editFirmaRow({{QStringLiteral("RejstrikZapsana"), false}});
    // The line ends on both sides make the match a whole line. The text is taken straight from
    // GetClientInfoText, so no file is involved.
    EXPECT_TRUE(GetClientInfoText(*dm).contains(QStringLiteral("\r\nRegisterWrited=False\r\n")));
}

TEST_F(FormKompasPar, OverwritesAnExistingFile)
{
    QFile old(QDir(forms).filePath(QStringLiteral("FormKompas.par")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content is a long run of one letter: writing over its start without cutting the file
    // would leave a tail of x, which the last check looks for.
    old.write(QByteArray(5000, 'x'));
    old.close();
    WriteFormKompasPar(*dm, forms);
    EXPECT_TRUE(written().startsWith(QStringLiteral("[ClientInfo]\r\nID=\r\n")));
    EXPECT_FALSE(written().contains(QStringLiteral("xxxxx"))) << qPrintable(written());
}

TEST_F(FormKompasPar, MissingFolderIsAnErrorNamingTheFile)
{
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("nic"));
    try {
        WriteFormKompasPar(*dm, missing);
        // FAIL() returns from the test rather than throwing, so the handler below does not take it
        // for the expected error.
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Nelze vytvořit soubor "))) << qPrintable(e.Message());
        EXPECT_TRUE(e.Message().contains(QStringLiteral("FormKompas.par")));
    }
    // The refused write has left no file behind under the missing folder.
    EXPECT_FALSE(QFile::exists(QDir(missing).filePath(QStringLiteral("FormKompas.par"))));
}

struct LineRow
{
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    const char *name;
    // Five values in the order BankAccountLine takes them: number, bank code, specific symbol,
    // name, place. The test reads indexes 0 to 4 without checking the size, so a shorter row would
    // read past the end.
    QStringList values;
    const char *line;
};

class BankAccountLines : public testing::TestWithParam<LineRow>
{};

TEST_P(BankAccountLines, QuotesOnlyWhatNeedsIt)
{
    const QStringList &v = GetParam().values;
    EXPECT_EQ(BankAccountLine(v[0], v[1], v[2], v[3], v[4]), QString::fromUtf8(GetParam().line));
}

// Five fields give four separators even when they are empty, hence ",,,,". A quote inside a value
// is doubled and the value quoted: Účet "A" becomes "Účet ""A""". A line break is removed and does
// not itself call for quotes, so A, break, B gives a bare AB, while a tab is kept and quoted.
INSTANTIATE_TEST_SUITE_P(
    Rows, BankAccountLines,
    testing::Values(
        LineRow{"AllBare", {"2000145399", "0100", "77", "Hlavní", "Brno"}, "2000145399,0100,77,Hlavní,Brno"},
        LineRow{"EmptySpecificSymbolGivesTwoCommas",
                {"2000145399", "0100", "", "Hlavní", "Brno"},
                "2000145399,0100,,Hlavní,Brno"},
        LineRow{"SpaceQuoted", {"1", "0800", "", "Běžný účet", ""}, "1,0800,,\"Běžný účet\","},
        LineRow{"CommaQuoted", {"1", "0800", "", "A", "Praha, Karlín"}, "1,0800,,A,\"Praha, Karlín\""},
        LineRow{"QuoteDoubled", {"1", "0800", "", "Účet \"A\"", ""}, "1,0800,,\"Účet \"\"A\"\"\","},
        LineRow{"TabQuoted", {"1", "0800", "", "A\tB", ""}, "1,0800,,\"A\tB\","},
        LineRow{"LineBreakDropped", {"1", "0800", "", "A\r\nB", ""}, "1,0800,,AB,"},
        LineRow{"AllEmpty", {"", "", "", "", ""}, ",,,,"}),
    [](const testing::TestParamInfo<LineRow> &info) { return std::string(info.param.name); });

} // namespace
