/*
 * Checks the import of a tax-form INI text, first as a plain parse of one section into a form
 * body, then as a whole run into an open company. The same text, kIni, feeds the tests, and single
 * lines of it are replaced to reach an edge case. The database tests open the office module on the
 * folders of the current company, run ImportTskpIniFile and then read back the form register, the
 * company's accounts, the company object and the protocol.
 */
#include "import/TskpIniImport.h"

#include "office/DataModK.h"
#include "office/tskp/TskpBody.h"

#include "tests/support/QueryRows.h"
#include "tests/support/StockProgram.h"

#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "data/company/TBoFirma.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// The program with a company open and the office module of that company on its connection, as the
// program opens it.
class TskpIniImport : public StockProgram
{
protected:
    // Returns null after recording a failure, so a caller has to assert on the result before it
    // uses the module. The caller owns the module and keeps it within the inCompany lambda.
    std::unique_ptr<TdmK> officeModule()
    {
        TBoFirma &firma = *dmS().Company().OpenFirma();
        auto office = std::make_unique<TdmK>(dmS().Context());
        QString msg;
        if (!office->ConnectData(firma.GetLocalDataDir(), firma.GetDataDir(), msg, true)) {
            // A fatal ASSERT cannot stand here, because it returns void from a function that
            // returns a pointer.
            ADD_FAILURE() << msg.toStdString();
            return nullptr;
        }
        office->OpenTables();
        return office;
    }
};

// The third and fourth numbers come back in the register as RokZdanovaciObdobi and RokPodani, the
// fifth as AuxOrder. DPH stands twice, so the year decides the type: a 2004 form becomes 102 and a
// 2005 form 103.
const QList<TTskpIniType> kIniTypes{{101, QStringLiteral("DPPO"), 2004, 2005, 10},
                                    {102, QStringLiteral("DPH"), 2004, 2004, 20},
                                    {103, QStringLiteral("DPH"), 2005, 2005, 20},
                                    {104, QStringLiteral(" "), 2005, 2005, 30},
                                    {105, QStringLiteral("SILNICNI"), 2005, 2006, 40}};

// A failed open ends this helper alone; the calling test runs on without the file.
void writeIni(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ToCp1250(text));
}

// Each section holds a case of its own: a form with mixed line prefixes, a form whose only value
// is blank, and a count of zero (SILNICNI). Lines end in CRLF, which the parsing test splits on.
const char kIni[] = "[Params]\r\nRokMin=2004\r\nRokMax=2005\r\n"
                    "[Firma]\r\nNazev=Vexa s.r.o.\r\nUlice=Krátká\r\nMisto=Olomouc\r\nICO=87654321\r\nUcet=1234/0800\r\n"
                    "SpecSym=5\r\nMena=CZK\r\nBanka=CS\r\n"
                    "[Rok.2004]\r\nDPPO=1\r\nDPH=2\r\n"
                    "[Rok.2005]\r\nDPH=1\r\nSILNICNI=0\r\n"
                    "[2004.DPPO.1]\r\nUsrPozn=Přiznání 2004\r\n%r10=1500.5\r\n%r20=NAN\r\n.r30=12 (* komentář *)\r\n"
                    "*z1=0\r\n*z2=A\r\nxr40=9\r\n\r\n"
                    "[2004.DPH.1]\r\n%r1=21\r\n"
                    "[2004.DPH.2]\r\n.r2=   \r\n"
                    "[2005.DPH.1]\r\n%r1=7.25\r\n";

} // namespace

TEST(TskpIniValues, LinesOfAFormSection)
{
    const QStringList lines = QString::fromUtf8(kIni).split(QStringLiteral("\r\n"));
    TTskpBody body;
    ASSERT_TRUE(ReadTskpIniValues(body, lines, QStringLiteral("2004.DPPO.1"), u','));
    QStringList items;
    for (int i = 0; i < body.Count(); ++i) {
        const TTskpBodyItem item = body.GetItem(i);
        items << QStringLiteral("%1 %2 %3 %4").arg(item.Id).arg(item.Kind).arg(item.Flag).arg(item.Value);
    }
    // Items print as id, kind, flag and value. From the section, %r10=1500.5 takes the decimal
    // comma, .r30 loses its trailing comment, and the NAN line and the line with the unknown
    // prefix x give no item.
    EXPECT_EQ(items, (QStringList{"r10 1 0 1500,5", "r30 1 0 12", "z1 0 0 0", "z2 0 1 A"}));
    TTskpBody none;
    EXPECT_FALSE(ReadTskpIniValues(none, lines, QStringLiteral("2004.DPPO.2"), u','));
}

// Two years of forms: each counted form a register row of the regular filing with its body; a counted
// form without its values is left out and named; the company's identity and main account come first.
TEST_F(TskpIniImport, FormsOfTheYearsTheFileCovers)
{
    inCompany("J", [&] {
        std::unique_ptr<TdmK> office = officeModule();
        ASSERT_NE(office, nullptr);
        TDatabase &db = *office->dbS();
        // Emptied so that the account read at the end can only be the one this import wrote.
        db.ExecSQL(QStringLiteral("DELETE FROM LFIRMAUC"));
        TBoFirma &firma = *dmS().Company().OpenFirma();
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("VEXA.ini"));
        // The file now counts three DPH forms for 2004 but holds sections for two, so the third
        // has to be reported.
        writeIni(ini, QString::fromUtf8(kIni).replace(QStringLiteral("DPH=2\r\n"), QStringLiteral("DPH=3\r\n")));
        TImportProtocol protocol;
        ImportTskpIniFile(*office, firma, ini, kIniTypes, u',', 2005, protocol);
        // 2004.DPH.2 still gets its row although its one value is blank: the section is there.
        // SILNICNI=0 gives none.
        EXPECT_EQ(QueryRows(db, QStringLiteral("SELECT Tskp, RokZdanovaciObdobi, RokPodani, AuxOrder, AuxSubTskp, UsrPozn FROM KTSKP "
                                               "ORDER BY Klic")),
                  (QStringList{"101|2004|2005|10|2|Přiznání 2004", "102|2004|2004|20|2|", "102|2004|2004|20|2|",
                               "103|2005|2005|20|2|"}));
        EXPECT_EQ(protocol, QStringList{"Tiskopis 2004.DPH.3 nemá v souboru své hodnoty, nepřevádí se."});
        TTskpBody body;
        body.SetText(db.SelectValue(QStringLiteral("SELECT Body FROM KTSKP WHERE Tskp = 103")).toString());
        EXPECT_EQ(body.GetDisplay(QStringLiteral("r1")), QStringLiteral("7,25"));
        // Ucet=1234/0800 is split at the slash into account and bank code.
        EXPECT_EQ(QStringList({firma.Nazev, firma.Misto, firma.ICO, firma.BaUcet, firma.KodBanky}).join(u'|'),
                  QStringLiteral("Vexa s.r.o.|Olomouc|87654321|1234|0800"));
        EXPECT_EQ(QueryRows(db, QStringLiteral("SELECT NazevUctu, BaUcet, KodBanky, SpecSym, Hlavni FROM LFIRMAUC")),
                  QStringList{"CS|1234|0800|5|1"});
    });
}

// A first year after the last imports no form; a file that is not text is refused before anything is
// written.
TEST_F(TskpIniImport, NoYearsAndAFileThatIsNotText)
{
    inCompany("J", [&] {
        std::unique_ptr<TdmK> office = officeModule();
        ASSERT_NE(office, nullptr);
        TDatabase &db = *office->dbS();
        const int before = db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM KTSKP")).toInt();
        TBoFirma &firma = *dmS().Company().OpenFirma();
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("VEXA.ini"));
        // The range now runs from 2006 to 2005 and is empty, yet the company's name is still taken
        // over.
        writeIni(ini, QString::fromUtf8(kIni).replace(QStringLiteral("RokMin=2004"), QStringLiteral("RokMin=2006")));
        TImportProtocol protocol;
        ImportTskpIniFile(*office, firma, ini, kIniTypes, u',', 2005, protocol);
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM KTSKP")).toInt(), before);
        EXPECT_EQ(firma.Nazev, QStringLiteral("Vexa s.r.o."));

        const QString binary = dir.filePath(QStringLiteral("JINA.ini"));
        {
            // The block closes the file, so its bytes are on disk before the import opens it.
            QFile file(binary);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The length is given because the data holds NUL bytes: ten characters of text and
            // three bytes make 13.
            file.write(QByteArray("[Params]\r\n\0\0\x01", 13));
        }
        // A name found in neither file, so a write made before the refusal would show.
        firma.Nazev = QStringLiteral("Beze změny");
        EXPECT_THROW(ImportTskpIniFile(*office, firma, binary, kIniTypes, u',', 2005, protocol), Exception);
        EXPECT_THROW(ImportTskpIniFile(*office, firma, dir.filePath(QStringLiteral("CHYBI.ini")), kIniTypes, u',', 2005, protocol),
                     Exception);
        EXPECT_EQ(firma.Nazev, QStringLiteral("Beze změny"));
    });
}
