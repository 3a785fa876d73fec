/*
 * Runs one table of folder names through the ways a name can reach a TBoFirma: the validity check,
 * the setter, a plain assignment, an ini section and a row of GFIRMY. A valid name goes no further
 * than the setter, while a refused one must be stopped on all of these paths. The company objects
 * are new for each name, but the ini file and the table live through the loop, so they are cleared
 * before they are filled again.
 */
#include "CompanyFixture.h"

#include "data/company/FirmaAdresar.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

namespace {
struct AdresarCase
{
    const char *adresar;
    bool valid;
};

const AdresarCase adresarCases[] = {
    {"Novak", true},
    {"Firma 2024", true},
    {"nova.firma", true},
    {"..x", true},
    {"", false},
    {".", false},
    {"..", false},
    {"../Jina", false},
    {"Novak/LDATA", false},
    {"Novak\\LDATA", false},
    {"..\\..\\etc", false},
    {"/etc", false},
    {"\\\\server\\share", false},
    {"C:\\Firma", false},
    {"C:Firma", false},
    {"Novak\tA", false},
    {"Novak\x1b", false},
    {"Novak\x7f", false},
};

class FirmaAdresar : public CompanyFixture
{};

TEST(FirmaAdresarName, NulEndsNoName)
{
    // The NUL is joined on as a QChar because a const char * in the table above would end at it,
    // and the case would shrink to the valid "Novak".
    EXPECT_FALSE(IsValidFirmaAdresar(QStringLiteral("Novak") + QChar(0) + QStringLiteral("../etc")));
    EXPECT_FALSE(IsValidFirmaAdresar(QString(QChar(0))));
}

TEST_F(FirmaAdresar, OnlyOneFolderNameIsTakenWhereverItIsTypedOrRead)
{
    for (const AdresarCase &c : adresarCases) {
        const QString adresar = QString::fromUtf8(c.adresar);
        SCOPED_TRACE(c.adresar);
        EXPECT_EQ(IsValidFirmaAdresar(adresar), c.valid);

        // Typed.
        TBoFirma firma(&DbFirma());
        fill(firma, QStringLiteral("Firma"), false, {QStringLiteral("S1")});
        if (c.valid) {
            firma.SetAdresar(adresar);
            EXPECT_EQ(firma.GetDataDir(), GetLocalDataDir() + u'/' + adresar);
            continue;
        }
        // Caught by hand, not with EXPECT_THROW, so that the start of the message can be checked
        // too.
        try {
            firma.SetAdresar(adresar);
            ADD_FAILURE() << "set";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Neplatný adresář firmy"))) << e.Message().toStdString();
        }
        // The refused set leaves the folder that fill gave.
        EXPECT_EQ(firma.Adresar, QStringLiteral("Firma"));

        // Assigned past the setter: no folder is made of it and nothing is stored.
        firma.Adresar = adresar;
        EXPECT_THROW(firma.GetDataDir(), Exception);
        EXPECT_THROW(firma.GetLocalDataDir(), Exception);
        firma.SitovaData = true;
        EXPECT_THROW(firma.GetDataDir(), Exception);
        EXPECT_EQ(firma.Save(), -1);

        // Read from a company section.
        {
            TExIniFile ini(root.filePath(QStringLiteral("obsah.ini")));
            ini.EraseSection(QStringLiteral("3"));
            ini.WriteString(QStringLiteral("3"), QStringLiteral("Nazev"), QStringLiteral("Cizí"));
            ini.WriteString(QStringLiteral("3"), QStringLiteral("Adresar"), adresar);
            TBoFirma read(&DbFirma());
            fill(read, QStringLiteral("Moje"), false, {});
            EXPECT_THROW(read.ReadFromIni(3, ini, false), Exception);
            EXPECT_EQ(read.Nazev, QStringLiteral("Moje s.r.o.")); // refused before anything changed
            EXPECT_EQ(read.Adresar, QStringLiteral("Moje"));
        }

        // Read from the company table.
        DbFirma().Database().ExecSQL(QStringLiteral("DELETE FROM GFIRMY"));
        // Plain SQL gets the name into the row past Save, which refuses it, and the bound
        // parameter carries control characters and the empty text unchanged.
        DbFirma().Database().ExecSQL(QStringLiteral("INSERT INTO GFIRMY (Id, Nazev, Adresar) VALUES (9, 'X', ?)"),
                                     {adresar});
        TBoFirma loaded(&DbFirma());
        loaded.SetId(9);
        EXPECT_THROW(loaded.Load(), Exception);
    }
}
} // namespace
