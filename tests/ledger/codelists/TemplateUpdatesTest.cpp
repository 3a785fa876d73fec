/*
 * Tests the commands that bring a company's chart of accounts, VAT types and other lists up to
 * date from template books. Each test first builds the template folders and tables it needs, then
 * prepares the company's own rows, runs a command and reads the result by SQL. The common rule is
 * that what the company owns survives, namely its accounts, its VAT accounts and the groups it
 * changed, except where a whole list is replaced by its template. Templates must be in place
 * before the command runs, since a missing one makes it throw.
 */
#include "tests/ledger/codelists/CodeListsFixture.h"

#include "ledger/codelists/TemplateUpdates.h"

#include "data/ProgramFolders.h"
#include "data/schema/FolderBuilders.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

#include <QDir>

namespace {

// The company's chart and VAT types against templates of double-entry books made under the program root.
class TemplateUpdates : public CodeListsFixture
{
protected:
    // The ledger tables of a template lie in LDATA/S below its folder, for the templates of a kind
    // of company, of a year and the common ones alike.
    static QString ledgerFolder(const QString &templateFolder)
    {
        return JoinPath(JoinPath(templateFolder, QStringLiteral("LDATA")), QStringLiteral("S"));
    }
    // A template of the ledger tables in the folder holding the accounts; each account is named after itself.
    static void makeChartTemplate(const QString &templateFolder, const QStringList &ucty)
    {
        // The template database is a local object, so it is closed before the command under test
        // opens the same folder.
        TDatabase db(ledgerFolder(templateFolder));
        CreateLDataSTables(db);
        // SU is the first three characters of the number, so 0430 gets the same SU as 043; the
        // test of a year's accounts uses this to see that only exact numbers are taken.
        for (const QString &ucet : ucty)
            db.ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, SU, Nazev, TypUctu, PSMD, PSD, ObratMD, ObratD, "
                                      "PocetAU) VALUES (?, ?, ?, 'A', 0, 0, 0, 0, 0)"),
                       QVariantList{ucet, ucet.left(3), QString(QStringLiteral("Šablona ") + ucet)});
    }
    // Reads the stored row by SQL and so does not depend on what the dataset has loaded. The
    // column name cannot be a bound parameter and is put into the text. A missing row and an empty
    // value both give an empty string, so presence is tested by reading Ucet itself.
    QString ucetValue(const QString &ucet, const char *field)
    {
        return dm->dbS()
            ->SelectValue(QStringLiteral("SELECT %1 FROM LROZVRH WHERE Ucet = ?").arg(QString::fromLatin1(field)),
                          {ucet})
            .toString();
    }
    // Counts every account, so a row added by mistake shows up even when no test asks for it by
    // number.
    int chartSize() { return dm->dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM LROZVRH")).toInt(); }
};

// The cases share one chart and depend on their order: the second finds 043 because the first
// added it, and the fourth looks for 151, which came with the third.
TEST_F(TemplateUpdates, TheAccountsOfAYearAreAddedOnlyWhenMissing)
{
    makeChartTemplate(GetNovaTypeDir(QStringLiteral("P")),
                      {QStringLiteral("043"), QStringLiteral("053"), QStringLiteral("0430"), QStringLiteral("311"),
                       QStringLiteral("150"), QStringLiteral("151")});
    // Added without a name, so a name from the template on 053 would show that the company's own
    // account was overwritten.
    addUcet(QStringLiteral("053"), QStringLiteral("A"));
    struct Row
    {
        const char *name;
        int rok;
        bool added;
        const char *present;
        const char *absent;
    } rows[] = {
        {"2002 adds 043, keeps the own 053, never takes 0430 or 311", 2002, true, "043", "0430"},
        {"2002 again adds nothing", 2002, false, "043", "311"},
        {"2005 adds 150 and 151", 2005, true, "150", ""},
        {"2004 without a template of its year takes the current one", 2004, false, "151", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The result tells whether anything was added, so running the same year twice gives true
        // and then false.
        EXPECT_EQ(DoplnitUcty(*dm, row.rok), row.added);
        EXPECT_EQ(ucetValue(QString::fromLatin1(row.present), "Ucet"), QString::fromLatin1(row.present));
        if (*row.absent)
            EXPECT_TRUE(ucetValue(QString::fromLatin1(row.absent), "Ucet").isEmpty());
    }
    EXPECT_EQ(ucetValue(QStringLiteral("043"), "Nazev"), QStringLiteral("Šablona 043"));
    EXPECT_TRUE(ucetValue(QStringLiteral("053"), "Nazev").isEmpty()) << "an account the company has stays its own";
    // The four are the company's own 053 and the added 043, 150 and 151; 0430 and 311 stay in the
    // template.
    EXPECT_EQ(chartSize(), 4);
    ASSERT_TRUE(dm->taRozvrh->Locate(QStringLiteral("Ucet"), QStringLiteral("150"))) << "the list is refreshed";
}

// The current template has only 015 and the one for 2003 has 075 as well, so the two accounts in
// the chart afterwards show which template was read. A year without its own folder, here 2002,
// falls back to the current one.
TEST_F(TemplateUpdates, TheTemplateOfTheYearWinsWhereTheInstallationHasOne)
{
    makeChartTemplate(GetNovaTypeDir(QStringLiteral("P")), {QStringLiteral("015")});
    makeChartTemplate(GetNovaTypeYearDir(QStringLiteral("P"), 2003), {QStringLiteral("075"), QStringLiteral("015")});
    EXPECT_EQ(UctyOsnovyTemplateFolder(2003), ledgerFolder(GetNovaTypeYearDir(QStringLiteral("P"), 2003)));
    EXPECT_EQ(UctyOsnovyTemplateFolder(2002), ledgerFolder(GetNovaTypeDir(QStringLiteral("P"))));
    EXPECT_TRUE(DoplnitUcty(*dm, 2003));
    EXPECT_EQ(chartSize(), 2);
    EXPECT_FALSE(DoplnitUcty(*dm, 2003)) << "the second time nothing is missing";
}

// The analytic accounts 043100 and 043200 are there before their synthetic account. When 043 is
// added it must not keep the zeros of the template row but take PSMD 100.5, ObratD 20.25, ObratMD
// 7 and a count of 2.
TEST_F(TemplateUpdates, ASyntheticAccountAddedOverItsAnalyticAccountsTakesTheirTotals)
{
    makeChartTemplate(GetNovaTypeDir(QStringLiteral("P")), {QStringLiteral("043")});
    storeRow(QStringLiteral("LROZVRH.DB"), {{QStringLiteral("Ucet"), QStringLiteral("043100")},
                                            {QStringLiteral("TypUctu"), QStringLiteral("A")},
                                            {QStringLiteral("PSMD"), 100.5},
                                            {QStringLiteral("ObratD"), 20.25}});
    storeRow(QStringLiteral("LROZVRH.DB"), {{QStringLiteral("Ucet"), QStringLiteral("043200")},
                                            {QStringLiteral("TypUctu"), QStringLiteral("A")},
                                            {QStringLiteral("ObratMD"), 7.0}});
    ASSERT_TRUE(DoplnitUcty(*dm, 2002));
    EXPECT_EQ(ucetValue(QStringLiteral("043"), "PocetAU"), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(ucetValue(QStringLiteral("043"), "PSMD").toDouble(), 100.5);
    EXPECT_DOUBLE_EQ(ucetValue(QStringLiteral("043"), "ObratD").toDouble(), 20.25);
    EXPECT_DOUBLE_EQ(ucetValue(QStringLiteral("043"), "ObratMD").toDouble(), 7.0);
}

TEST_F(TemplateUpdates, AMissingTemplateOrAMissingRightChangesNothing)
{
    EXPECT_THROW(DoplnitUcty(*dm, 2002), Exception) << "no template folder";
    EXPECT_EQ(chartSize(), 0);
    // Opening a database on the missing folder could have created it, and the next run would then
    // find an empty template instead of failing.
    EXPECT_FALSE(QDir(GetNovaTypeDir(QStringLiteral("P"))).exists()) << "a missing template is not made";

    // From here on the template exists, so the missing right is the only thing left that can stop
    // the command.
    makeChartTemplate(GetNovaTypeDir(QStringLiteral("P")), {QStringLiteral("043")});
    logOnUserWithoutRights();
    EXPECT_THROW(DoplnitUcty(*dm, 2002), EAbort);
    EXPECT_FALSE(messages->Asked().empty()) << "the refusal is shown";
    EXPECT_EQ(chartSize(), 0);
}

// The accounts pile up from case to case, so the one case expecting true has to come last: once
// 454 is in the chart, the answer stays true.
TEST_F(TemplateUpdates, TheChartOf2001IsRecognisedByAnyOfItsAccounts)
{
    struct Row
    {
        const char *name;
        const char *ucet;
        bool old;
    } rows[] = {{"empty chart", nullptr, false},
                {"a current account only", "311", false},
                {"analytic of an old account does not count", "454100", false},
                {"old account 454", "454", true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A null number adds nothing, which leaves the chart empty for the first case.
        if (row.ucet)
            addUcet(QString::fromLatin1(row.ucet), QStringLiteral("P"));
        EXPECT_EQ(HasUctyOsnovy2001(*dm), row.old);
    }
}

TEST_F(TemplateUpdates, ReplacingAListByItsTemplateDropsTheOwnRows)
{
    {
        // The block ends the life of the template database before the copy below reads from it.
        TDatabase db(ledgerFolder(GetNovaTypeDir(QStringLiteral("P"))));
        CreateLDataSTables(db);
        for (const char *trida : {"0", "1"})
            db.ExecSQL(QStringLiteral("INSERT INTO LTRIDY (Trida, Nazev, TypUctu) VALUES (?, ?, 'R')"),
                       QVariantList{QString::fromLatin1(trida),
                                    QString(QStringLiteral("Třída ") + QString::fromLatin1(trida))});
    }
    storeRow(QStringLiteral("LTRIDY.DB"), {{QStringLiteral("Trida"), QStringLiteral("9")}});
    CopyTableFromNova(*dm->taTridy, QStringLiteral("P"));
    // Two rows are exactly the template's classes 0 and 1. Had the own class 9 survived, there
    // would be three.
    EXPECT_EQ(dm->dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM LTRIDY")).toInt(), 2);
    EXPECT_EQ(dm->dbS()->SelectValue(QStringLiteral("SELECT Nazev FROM LTRIDY WHERE Trida = '1'")).toString(),
              QStringLiteral("Třída 1"));
}

// The update of VAT types reads two templates: the types from the folder for double entry and the
// groups of return lines from the common one. Both get empty tables here, and each test fills in
// what it needs.
class TypyDPHUpdate : public TemplateUpdates
{
protected:
    void SetUp() override
    {
        TemplateUpdates::SetUp();
        TDatabase db(ledgerFolder(GetNovaTypeDir(QStringLiteral("P"))));
        CreateLDataSTables(db);
        TDatabase spolecne(ledgerFolder(GetNovaSpolecneDir()));
        CreateLDataSTables(spolecne);
    }
    // The code of the group serves as its name too. Poradi is 1 for every template group, while
    // the company's groups have other numbers, so the two can be matched only by Skupina.
    static void templateGroup(const char *skupina, const char *radky, const char *podminka)
    {
        TDatabase db(ledgerFolder(GetNovaSpolecneDir()));
        db.ExecSQL(
            QStringLiteral("INSERT INTO LSKZPV11 (Poradi, Skupina, Radky, Nazev, Podminka) VALUES (1, ?, ?, ?, ?)"),
            QVariantList{QString::fromLatin1(skupina), QString::fromLatin1(radky), QString::fromLatin1(skupina),
                         QString::fromLatin1(podminka)});
    }
    // Stores a group as the company has it, with a Poradi of its own, by which groupValue finds it
    // again.
    void companyGroup(int poradi, const char *skupina, const char *radky, const char *podminka)
    {
        storeRow(QStringLiteral("LSKZPV11.DB"), {{QStringLiteral("Poradi"), poradi},
                                                 {QStringLiteral("Skupina"), QString::fromLatin1(skupina)},
                                                 {QStringLiteral("Radky"), QString::fromLatin1(radky)},
                                                 {QStringLiteral("Podminka"), QString::fromLatin1(podminka)}});
    }
    QString groupValue(int poradi, const char *field)
    {
        return dm->dbS()
            ->SelectValue(QStringLiteral("SELECT %1 FROM LSKZPV11 WHERE Poradi = ?").arg(QString::fromLatin1(field)),
                          {poradi})
            .toString();
    }
    // One line number goes into both ERadekZakladZ and ERadekDanZ. ERadekZakladS is left out and
    // so stays empty, and the VAT account is always 343999, which the tests can tell from the
    // company's 343100.
    void templateType(const char *typ, const char *nazev, const char *radek)
    {
        TDatabase db(ledgerFolder(GetNovaTypeDir(QStringLiteral("P"))));
        db.ExecSQL(QStringLiteral("INSERT INTO LSDPH (TypDPH, Nazev, Plneni, UcetDPHz, ERadekZakladZ, ERadekDanZ) "
                                  "VALUES (?, ?, 'U', '343999', ?, ?)"),
                   QVariantList{QString::fromLatin1(typ), QString::fromUtf8(nazev), QString::fromLatin1(radek),
                                QString::fromLatin1(radek)});
    }
    QString typValue(const char *typ, const char *field)
    {
        return dm->dbS()
            ->SelectValue(QStringLiteral("SELECT %1 FROM LSDPH WHERE TypDPH = ?").arg(QString::fromLatin1(field)),
                          {QString::fromLatin1(typ)})
            .toString();
    }
};

TEST_F(TypyDPHUpdate, ExistingTypesAreResetAndMissingOnesAdded)
{
    storeRow(QStringLiteral("LSDPH.DB"), {{QStringLiteral("TypDPH"), QStringLiteral("U")},
                                          {QStringLiteral("Nazev"), QStringLiteral("Moje tržby")},
                                          {QStringLiteral("Plneni"), QStringLiteral("U")},
                                          {QStringLiteral("UcetDPHz"), QStringLiteral("343100")},
                                          {QStringLiteral("ERadekZakladZ"), QStringLiteral("9")},
                                          {QStringLiteral("ERadekZakladS"), QStringLiteral("2")}});
    templateType("U", "Uskutečněná plnění v tuzemsku", "1");
    templateType("UE", "Dodání zboží do jiného členského státu", "20");
    EXPECT_TRUE(DoplnitTypyDPH(*dm));
    // UE is missing in the company and is added with the template's account 343999, while the
    // existing U keeps 343100. The account is thus taken from the template only for new types.
    struct Row
    {
        const char *name, *typ, *field, *expected;
    } rows[] = {
        {"the name is reset", "U", "Nazev", "Uskutečněná plnění v tuzemsku"},
        {"a return line is reset", "U", "ERadekZakladZ", "1"},
        {"an empty template value empties the line", "U", "ERadekZakladS", ""},
        {"the own VAT account stays", "U", "UcetDPHz", "343100"},
        {"a missing type is added whole", "UE", "UcetDPHz", "343999"},
        {"with its lines", "UE", "ERadekDanZ", "20"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(typValue(row.typ, row.field), QString::fromUtf8(row.expected));
    }
}

// Groups written by an earlier installation over the lines of a later form take the template's lines; groups
// the company changed, and its own, stay.
TEST_F(TypyDPHUpdate, GroupsOverTheLinesOfAnEarlierInstallationTakeTheTemplatesLines)
{
    templateGroup("UT", "210, 220", "RadekZaklad IN ('210', '220')");
    templateGroup("PT", "310, 320", "RadekZaklad IN ('310', '320')");
    templateGroup("UEU", "410", "RadekZaklad = '410'");
    companyGroup(2, "UT", "1, 2", "RadekZaklad IN ('1', '2')");
    companyGroup(10, "PT", "40", "RadekZaklad = '40'");
    companyGroup(12, "MOJE", "1", "RadekZaklad IN ('1', '2')");
    companyGroup(13, "UEU", "20", "RadekZaklad = '20'");
    // The template needs at least one VAT type, because with none the command returns false.
    templateType("U", "Uskutečněná plnění v tuzemsku", "210");
    EXPECT_TRUE(DoplnitTypyDPH(*dm)); // the VAT types' command brings the groups along
    struct Row
    {
        const char *name;
        int poradi;
        const char *radky, *podminka;
    } rows[] = {
        {"an installed group takes the template's lines", 2, "210, 220", "RadekZaklad IN ('210', '220')"},
        {"a group the company changed stays", 10, "40", "RadekZaklad = '40'"},
        {"a group of the company's own code stays", 12, "1", "RadekZaklad IN ('1', '2')"},
        {"another installed group", 13, "410", "RadekZaklad = '410'"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Lines and condition are compared separately, since a group with new lines and an old
        // condition would contradict itself.
        EXPECT_EQ(groupValue(row.poradi, "Radky"), QString::fromLatin1(row.radky));
        EXPECT_EQ(groupValue(row.poradi, "Podminka"), QString::fromLatin1(row.podminka));
    }
    // The replaced groups no longer match what an earlier installation wrote, so a repeated run
    // finds nothing to do.
    EXPECT_EQ(OpravitSkupinyZazPv(*dm, ledgerFolder(GetNovaSpolecneDir())), 0) << "the second time nothing is left";
}

TEST_F(TypyDPHUpdate, AnEmptyTemplateOrAMissingRightChangesNothing)
{
    storeRow(QStringLiteral("LSDPH.DB"),
             {{QStringLiteral("TypDPH"), QStringLiteral("U")}, {QStringLiteral("Nazev"), QStringLiteral("Moje")}});
    // The template tables exist but hold no rows; the command then reports false and leaves the
    // company's type as it was, instead of throwing as it does without the right.
    EXPECT_FALSE(DoplnitTypyDPH(*dm));
    EXPECT_EQ(typValue("U", "Nazev"), QStringLiteral("Moje"));

    // The template now has a different name for U, so an update that went ahead despite the
    // missing right would show in the last comparison.
    templateType("U", "Uskutečněná plnění v tuzemsku", "1");
    logOnUserWithoutRights();
    EXPECT_THROW(DoplnitTypyDPH(*dm), EAbort);
    EXPECT_EQ(typValue("U", "Nazev"), QStringLiteral("Moje"));
}

} // namespace
