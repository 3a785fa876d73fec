/*
 * Checks how a company is written to numbered sections of an ini file and read back, comparing the
 * file with a literal text and the objects with each other. A reader set on TBoFirma supplies the
 * main account number, which takes the place of the stored BaUcet in the section, so a round trip
 * does not return quite the same data. The cases also cover writing over an older section, reading
 * the identity alone, reading a nearly empty section, and the description text.
 */
#include "CompanyFixture.h"

#include "lib/util/ExIniFile.h"
#include "platform/sys/Cp1250Codec.h"

#include <QFile>

namespace {
class FirmaIni : public CompanyFixture
{
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        // The reader belongs to the class and not to one company, so it serves every TBoFirma of
        // the test. It notes the folder it was asked about and answers with a fixed number that
        // differs from the stored "99".
        TBoFirma::SetMainAccountReader([this](const QString &folder) {
            ledgerFolder = folder;
            return QStringLiteral("2400123456");
        });
    }
    void TearDown() override
    {
        // The reader holds a pointer to this fixture, which is destroyed after the test, so it
        // must be taken out here.
        TBoFirma::SetMainAccountReader({});
        CompanyFixture::TearDown();
    }
    QString iniPath() const { return root.filePath(QStringLiteral("obsah.ini")); }
    QString fileText() const
    {
        // The bytes are decoded from code page 1250 before they are compared. A file that can't be
        // opened gives an empty text, so the comparison fails with the expected text shown.
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? FromCp1250(file.readAll()) : QString();
    }

    // The folder passed in the last call of the reader.
    QString ledgerFolder;
};

// A company with every kind of value: texts, an empty text, both flags, times and two note lines.
void fillAll(TBoFirma &f)
{
    f.SetId(4);
    f.Oznaceni = QStringLiteral("Žába");
    f.Nazev = QStringLiteral("Žába a syn, s.r.o.");
    f.SetAdresar(QStringLiteral("Zaba"));
    f.SitovaData = false;
    f.KdyPouziti = QDateTime(QDate(2024, 3, 10), QTime(14, 5, 9));
    f.KdyZaloha = QDateTime(QDate(2024, 3, 1), QTime(8, 0));
    f.TypOrganizace = QStringLiteral("P");
    f.DatumOtevUcetKnih = QDate(2024, 1, 1);
    f.ObchJmeno = QStringLiteral("Žába");
    f.Jmeno = QStringLiteral("Jan");
    f.Prijmeni = QStringLiteral("Žabka");
    f.Ulice = QStringLiteral("Dlouhá");
    f.CisloPopisne = QStringLiteral("12");
    f.PSC = QStringLiteral("110 00");
    f.Misto = QStringLiteral("Praha");
    f.ICO = QStringLiteral("12345678");
    f.Email = QString();
    f.KodBanky = QStringLiteral("0800");
    f.BaUcet = QStringLiteral("99"); // the stored value; the section takes the main account number
    f.SpecSym = QStringLiteral("77");
    f.UTO = QStringLiteral("U1"); // not part of the section
    f.PlatDPH = true;
    f.CtvrtletniPlatceDPH = false;
    f.AktualJazVer = true;
    f.PravnickaOsoba = true;
    f.NaStanicich = {QStringLiteral("S1"), QStringLiteral("S2")};
    f.Poznamka = QStringLiteral("první řádek\r\ndruhý řádek");
}

TEST_F(FirmaIni, SectionsAsTheReferenceText)
{
    TBoFirma firma(&DbFirma());
    fillAll(firma);
    {
        // The ini object ends with this block, before fileText() reads the file from the disk.
        TExIniFile ini(iniPath());
        firma.WriteToIni(firma.Id(), ini);
    }
    // The empty Email has no line at all, while a false flag is written as 0. A date without a
    // time gets 00:00:00, as in DatumOtevUcetKnih. The stations and the note lines go to
    // subsections whose keys count from 0.
    const QString expected = QStringLiteral("[4]\r\n"
                                            "Oznaceni=Žába\r\n"
                                            "Nazev=Žába a syn, s.r.o.\r\n"
                                            "Adresar=Zaba\r\n"
                                            "SitovaData=0\r\n"
                                            "KdyPouziti=10.03.2024 14:05:09\r\n"
                                            "KdyZaloha=01.03.2024 08:00:00\r\n"
                                            "TypOrganizace=P\r\n"
                                            "DatumOtevUcetKnih=01.01.2024 00:00:00\r\n"
                                            "ObchJmeno=Žába\r\n"
                                            "Jmeno=Jan\r\n"
                                            "Prijmeni=Žabka\r\n"
                                            "Ulice=Dlouhá\r\n"
                                            "CisloPopisne=12\r\n"
                                            "PSC=110 00\r\n"
                                            "Misto=Praha\r\n"
                                            "ICO=12345678\r\n"
                                            "KodBanky=0800\r\n"
                                            "BaUcet=2400123456\r\n"
                                            "SpecSym=77\r\n"
                                            "PlatDPH=1\r\n"
                                            "CtvrtletniPlatceDPH=0\r\n"
                                            "AktualJazVer=1\r\n"
                                            "PravnickaOsoba=1\r\n"
                                            "\r\n"
                                            "[4.NaStanicich]\r\n"
                                            "0=S1\r\n"
                                            "1=S2\r\n"
                                            "\r\n"
                                            "[4.Poznamka]\r\n"
                                            "0=první řádek\r\n"
                                            "1=druhý řádek\r\n");
    EXPECT_EQ(fileText(), expected);
    // SitovaData is false, so the account is looked up under the local data folder.
    EXPECT_EQ(ledgerFolder, GetLocalDataDir() + QStringLiteral("/Zaba/LDATA/S"));
}

TEST_F(FirmaIni, WritingAgainReplacesTheSections)
{
    TBoFirma firma(&DbFirma());
    fillAll(firma);
    TExIniFile ini(iniPath());
    // The section number is the argument and not the company's own id, which is 4 here. This first
    // write leaves the station keys 0 and 1 and two note lines, so whatever the second write
    // failed to remove would show below.
    firma.WriteToIni(0, ini);
    firma.NaStanicich = {QStringLiteral("S9")};
    firma.Poznamka.clear();
    firma.Telefon = QStringLiteral("123");
    firma.WriteToIni(0, ini);
    EXPECT_EQ(ini.ReadSection(QStringLiteral("0.NaStanicich")), QStringList{QStringLiteral("0")});
    EXPECT_TRUE(ini.ReadSection(QStringLiteral("0.Poznamka")).isEmpty());
    EXPECT_EQ(ini.ReadString(QStringLiteral("0"), QStringLiteral("Telefon"), QString()), QStringLiteral("123"));
}

TEST_F(FirmaIni, ReadBackGivesTheCompanyWithTheMainAccountAsStoredValue)
{
    TBoFirma firma(&DbFirma());
    fillAll(firma);
    TExIniFile ini(iniPath());
    firma.WriteToIni(4, ini);

    TBoFirma read(&DbFirma());
    read.ReadFromIni(4, ini, false);
    // Copies only the TFirmaData part, so that the two fields that do not survive the trip can be
    // adjusted: BaUcet turns from "99" into the reader's number, and UTO is never written.
    TFirmaData expected = firma;
    expected.BaUcet = QStringLiteral("2400123456");
    expected.UTO.clear();
    EXPECT_EQ(static_cast<const TFirmaData &>(read), expected);
}

TEST_F(FirmaIni, IdentityOnlyKeepsTheCompanysOwnKeys)
{
    TBoFirma source(&DbFirma());
    fillAll(source);
    TExIniFile ini(iniPath());
    source.WriteToIni(0, ini);

    TBoFirma firma(&DbFirma());
    // These values all differ from those of the source, so a key wrongly taken from the section
    // would be noticed.
    fill(firma, QStringLiteral("Moje"), true, {QStringLiteral("S3")});
    firma.KdyPouziti = QDateTime(QDate(2020, 5, 5), QTime(10, 0));
    firma.ReadFromIni(0, ini, true);
    EXPECT_EQ(firma.Nazev, source.Nazev); // the name is identity
    EXPECT_EQ(firma.Oznaceni, QStringLiteral("Moje"));
    EXPECT_EQ(firma.Adresar, QStringLiteral("Moje"));
    EXPECT_TRUE(firma.SitovaData);
    EXPECT_EQ(firma.KdyPouziti, QDateTime(QDate(2020, 5, 5), QTime(10, 0)));
    EXPECT_EQ(firma.NaStanicich, QStringList{QStringLiteral("S3")});
    EXPECT_EQ(firma.ICO, QStringLiteral("12345678"));
    EXPECT_EQ(firma.Poznamka, source.Poznamka);
}

TEST_F(FirmaIni, ASectionWithTheNameAloneReadsTheDefaults)
{
    TExIniFile ini(iniPath());
    ini.WriteString(QStringLiteral("0"), QStringLiteral("Nazev"), QStringLiteral("Jen název"));
    // The folder is given along with the name because ReadFromIni throws on an empty one.
    ini.WriteString(QStringLiteral("0"), QStringLiteral("Adresar"), QStringLiteral("Jen"));
    TBoFirma firma(&DbFirma());
    // The company is filled first, so the checks show that an absent key overwrites the old value:
    // PlatDPH and PravnickaOsoba go from true to false, and the stations and the note are emptied.
    fillAll(firma);
    firma.ReadFromIni(0, ini, false);
    EXPECT_EQ(firma.Nazev, QStringLiteral("Jen název"));
    EXPECT_TRUE(firma.AktualJazVer);
    EXPECT_FALSE(firma.PlatDPH);
    EXPECT_FALSE(firma.PravnickaOsoba);
    EXPECT_FALSE(firma.DatumOtevUcetKnih.isValid());
    EXPECT_FALSE(firma.KdyZaloha.isValid());
    EXPECT_TRUE(firma.ICO.isEmpty());
    EXPECT_TRUE(firma.Oznaceni.isEmpty());
    EXPECT_TRUE(firma.NaStanicich.isEmpty());
    EXPECT_TRUE(firma.Poznamka.isEmpty());
}

TEST_F(FirmaIni, DescriptionOfANonPayerEndsOnTheAddressLine)
{
    TBoFirma firma(&DbFirma());
    firma.SetAdresar(QStringLiteral("Jen"));
    // Takes out the reader that SetUp installed, so no main account number is supplied for this
    // company.
    TBoFirma::SetMainAccountReader({});
    firma.Nazev = QStringLiteral("Pekárna");
    firma.Ulice = QStringLiteral("Dlouhá");
    firma.CisloPopisne = QStringLiteral("12");
    firma.PSC = QStringLiteral("110 00");
    firma.Misto = QStringLiteral("Praha");
    // Field 1 with no end given means everything after the first line break. Further lines would
    // stay in the text, which is why the search for a newline below proves that a single line
    // follows the first.
    const QString address = firma.GetDescription().section(QStringLiteral("\r\n"), 1);
    EXPECT_TRUE(address.endsWith(QStringLiteral(", neplátce DPH"))) << address.toStdString();
    EXPECT_FALSE(address.contains(u'\n'));
    // For a payer the VAT note moves to a line of its own after the town.
    firma.PlatDPH = true;
    EXPECT_TRUE(firma.GetDescription().endsWith(QStringLiteral("Praha\r\nplátce DPH")))
        << firma.GetDescription().toStdString();
}
} // namespace
