/*
 * Feeds small old-format payroll files to the list converters and compares the company's tables
 * and the run's protocol with expected text. A typical test enters company "P" through inCompany,
 * collects files made by listFile in a PayrollDosFirm, calls convert and reads the tables back
 * with rows, which joins the columns by "|". Files have to be added before convert, and the wage
 * period lies in the run folder firm.runWork, where one converter leaves it for the next. Two
 * tests need no company and ask the file order and the run's year directly. The last one goes
 * through the conversion of a whole firm instead of PayrollDosFirm.
 */
#include "import/ImportCounts.h"
#include "import/forms/VuvoRuns.h"
#include "import/vuvo/VuvoCatalog.h"
#include "import/vuvo/VuvoImport.h"
#include "import/vuvo/VuvoLayouts.h"
#include "import/vuvo/VuvoModuleHooks.h"
#include "import/vuvo/payroll/PayrollImportHook.h"

#include "tests/import/dos/PayrollDosFirm.h"
#include "tests/import/dos/QuietRunWindow.h"
#include "tests/support/OldDosInstallation.h"
#include "tests/support/PayrollProgram.h"
#include "tests/support/QueryRows.h"

#include "payroll/DataModM.h"
#include "payroll/forms/PayrollTemplateFill.h"

#include "app/FirmaSwitch.h"
#include "platform/db/TDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using PayrollListsImport = PayrollProgram;

// Builds an MPAR file of one record. The name of the weekly hours field is a parameter because it
// differs between versions: the tests pass "ÚvazekHod" for version 9 and "ÚvazekHodin" for version
// 5. The same name goes into the layout and into the record, so the value 37.5 belongs to
// whichever field the layout declares.
TVuvoTestFile mparFile(const QString &hoursField)
{
    return listFile({{QStringLiteral("ÚvazekDnů"), TVuvoKind::F, 2, 1},
                     {hoursField, TVuvoKind::F, 2, 1},
                     {QStringLiteral("Přesčas"), TVuvoKind::F, 3},
                     {QStringLiteral("Svátek"), TVuvoKind::F, 3},
                     {QStringLiteral("Prostředí"), TVuvoKind::F, 3},
                     {QStringLiteral("Noc"), TVuvoKind::F, 3}},
                    {{{QStringLiteral("ÚvazekDnů"), 5},
                      {hoursField, 37.5},
                      {QStringLiteral("Přesčas"), 25},
                      {QStringLiteral("Svátek"), 100},
                      {QStringLiteral("Prostředí"), 10},
                      {QStringLiteral("Noc"), 10}}});
}

// The expected strings follow this column order, so a column added or moved here changes them in
// three tests. DenVyplaty, the second value, is the one the tests vary: a pay day of "15" gives
// "-2|15|1|1|0|MZ|PZM".
const char *const kParZpr = "SELECT ZaokrPrumNahr, DenVyplaty, UctovatZaPrac, Saldo331, Saldo366, DoklRadaU, DoklRadaP "
                            "FROM MPARZPR";

} // namespace

// The parameters' row takes the old firm's values in both parts; the wage period's year goes to the
// later files of the run.
TEST_F(PayrollListsImport, ParametersFillTheOneRow)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        // Declared before the firm that works in it, so the folder is removed after the firm is
        // destroyed.
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 9);
        // The pay day is handed over as text and the wage period as a date; the first has to reach
        // DenVyplaty as 15, the second gives the run its year.
        firm.add(QStringLiteral("MFIRMA"), mfirmaFile(QStringLiteral("15"), QDate(2004, 11, 1)));
        firm.add(QStringLiteral("MPAR"), mparFile(QStringLiteral("ÚvazekHod")));
        TImportProtocol protocol;
        EXPECT_TRUE(firm.convert(dm, protocol));
        EXPECT_EQ(rows(dm, kParZpr), QStringList{"-2|15|1|1|0|MZ|PZM"}) << protocol.join(u'\n').toStdString();
        // Six of these columns come from mparFile. ZaklDovol has no field there, so its 20.00 does
        // not stem from the old record.
        EXPECT_EQ(rows(dm, "SELECT TydUvazDnu, TydUvazHod, ZaklDovol, Prescas, Svatek, Prostredi, Noc FROM MPARZPR"),
                  QStringList{"5.00|37.50|20.00|25.00|100.00|10.00|10.00"});
        // The year is read back from the run folder, not from the company: the period 2004-11-01
        // must have been stored there by the MFIRMA conversion.
        EXPECT_EQ(GetImportMzdyRok(firm.runWork), 2004);
        // Comparing the first three lines exactly also proves that MFIRMA is converted before
        // MPAR, whose title is merely searched for below.
        EXPECT_EQ(protocol.mid(0, 3), (QStringList{QStringLiteral("Soubor %1").arg(firm.path(QStringLiteral("MFIRMA"))),
                                                   QStringLiteral("Import parametrů zpracování mezd"),
                                                   QStringLiteral("přeneseno záznamů: 1")}));
        EXPECT_TRUE(protocol.contains(QStringLiteral("Import parametrů zpracování mezd, 2.část")));
    });
}

// A company without its parameters' row gets one, filled from the old firm.
TEST_F(PayrollListsImport, ParametersIntoAnEmptyTable)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        // The company starts with a parameters' row. Without this delete the import would find it
        // and the case of a missing row would not be reached.
        dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM MPARZPR"));
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 9);
        firm.add(QStringLiteral("MFIRMA"), mfirmaFile(QStringLiteral("10"), QDate(2005, 1, 1)));
        TImportProtocol protocol;
        EXPECT_TRUE(firm.convert(dm, protocol));
        // No MPAR is added, so the new row depends on MFIRMA alone. Apart from the pay day it must
        // match the row that the previous test filled in place, the values without a source in the
        // old file included.
        EXPECT_EQ(rows(dm, kParZpr), QStringList{"-2|10|1|1|0|MZ|PZM"}) << protocol.join(u'\n').toStdString();
    });
}

// A pay day that is not a whole number refuses the whole record: the parameters stay as they were and
// the run keeps the year it had, the record named in the protocol.
TEST_F(PayrollListsImport, ParametersWholeOrNotAtAll)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        // Taken before the import, so the comparison needs no knowledge of what a new company's
        // parameters are.
        const QStringList before = rows(dm, kParZpr);
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 9);
        // The earlier period is a year other than the file's 2004. If the refused record still
        // passed its period on, the year read below would be 2004 instead of 2003.
        WriteImportMzOb(firm.runWork, QDateTime(QDate(2003, 12, 1), QTime(0, 0)));
        // The date is valid on purpose: one bad field has to hold back the good ones beside it.
        firm.add(QStringLiteral("MFIRMA"), mfirmaFile(QStringLiteral("x5"), QDate(2004, 11, 1)));
        TImportProtocol protocol;
        // A refused record does not make convert return false; the refusal shows in the protocol
        // and in the counts.
        EXPECT_TRUE(firm.convert(dm, protocol));
        EXPECT_EQ(rows(dm, kParZpr), before);
        EXPECT_EQ(GetImportMzdyRok(firm.runWork), 2003);
        // Starts at 1 to skip the line with the file's path. The record's name is a single blank
        // here, followed by the reason and a count of 0.
        EXPECT_EQ(protocol.mid(1, 4),
                  (QStringList{QStringLiteral("Import parametrů zpracování mezd"), QStringLiteral(" "),
                               QStringLiteral("  chyba: 'x5' není platné celé číslo"),
                               QStringLiteral("přeneseno záznamů: 0")}));
    });
}

// The hours of the week came under another name in the oldest layouts.
TEST_F(PayrollListsImport, WeekHoursOfVersionFive)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        QTemporaryDir dir;
        // The version given here has to fit the field name below, because it tells the converter
        // which layout it is reading.
        PayrollDosFirm firm(dir.path(), 5);
        firm.add(QStringLiteral("MPAR"), mparFile(QStringLiteral("ÚvazekHodin")));
        TImportProtocol protocol;
        EXPECT_TRUE(firm.convert(dm, protocol));
        EXPECT_EQ(rows(dm, "SELECT TydUvazHod FROM MPARZPR"), QStringList{"37.50"})
            << protocol.join(u'\n').toStdString();
    });
}

// The simple lists replace the company's own; a code twice keeps the first and names the second.
TEST_F(PayrollListsImport, CodeListsReplaceTheCompanysOwn)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        // This code is missing from the old file. Its absence from the result shows that the list
        // is replaced and not merged.
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO MFUNKCE (Funkce, Nazev) VALUES ('STARA', 'Stará')"));
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 9);
        // Makes a list of a code and a name. The code's field differs from list to list while the
        // name's is "Název" throughout. The code field arrives as a plain UTF-8 literal and goes
        // through fromUtf8, which names like "Vzdělání" need to keep their accents.
        const auto codeName = [](const char *code, int size, int nameSize,
                                 const QList<std::pair<QString, QString>> &list) {
            QList<QVariantMap> records;
            for (const auto &[key, name] : list)
                records.append({{QString::fromUtf8(code), key}, {QStringLiteral("Název"), name}});
            return listFile(
                {{QString::fromUtf8(code), TVuvoKind::A, size}, {QStringLiteral("Název"), TVuvoKind::A, nameSize}},
                records);
        };
        // "UCT" stands first and third, with "SKL" between, so the duplicate is met after another
        // good record. Two records are kept and one is refused, which are the counts checked at
        // the end.
        firm.add(QStringLiteral("MFUNKCE"),
                 codeName("Funkce", 5, 30, {{"UCT", "Účetní"}, {"SKL", "Skladník"}, {"UCT", "Druhá účetní"}}));
        firm.add(QStringLiteral("MVZDEL"), codeName("Vzdělání", 5, 20, {{"SŠ", "Středoškolské"}}));
        // This list has an amount for its key and no name. The larger value comes first, so the
        // sorted query below does not simply repeat the order of the file.
        firm.add(QStringLiteral("MPLATIDL"),
                 listFile({{QStringLiteral("Částka"), TVuvoKind::F, 5, 2}},
                          {{{QStringLiteral("Částka"), 5000}}, {{QStringLiteral("Částka"), 0.5}}}));
        firm.add(QStringLiteral("MPRACE"), listFile({{QStringLiteral("Práce"), TVuvoKind::A, 5},
                                                     {QStringLiteral("Název"), TVuvoKind::A, 30},
                                                     {QStringLiteral("Jednotka"), TVuvoKind::A, 3},
                                                     {QStringLiteral("Sazba"), TVuvoKind::F, 5, 2}},
                                                    {{{QStringLiteral("Práce"), QStringLiteral("P1")},
                                                      {QStringLiteral("Název"), QStringLiteral("Montáž")},
                                                      {QStringLiteral("Jednotka"), QStringLiteral("ks")},
                                                      {QStringLiteral("Sazba"), 12.5}}}));
        firm.add(QStringLiteral("MPRACOV"), listFile({{QStringLiteral("Pracoviště"), TVuvoKind::A, 5},
                                                      {QStringLiteral("Název"), TVuvoKind::A, 30},
                                                      {QStringLiteral("Středisko"), TVuvoKind::A, 5}},
                                                     {{{QStringLiteral("Pracoviště"), QStringLiteral("D1")},
                                                       {QStringLiteral("Název"), QStringLiteral("Dílna")},
                                                       {QStringLiteral("Středisko"), QStringLiteral("S1")}}}));
        TImportProtocol protocol;
        EXPECT_TRUE(firm.convert(dm, protocol));
        EXPECT_EQ(rows(dm, "SELECT Funkce, Nazev FROM MFUNKCE ORDER BY Funkce"),
                  (QStringList{"SKL|Skladník", "UCT|Účetní"}));
        EXPECT_EQ(rows(dm, "SELECT Vzdelani, Nazev FROM MVZDEL"), QStringList{"SŠ|Středoškolské"});
        EXPECT_EQ(rows(dm, "SELECT Castka FROM MPLATIDL ORDER BY Castka"), (QStringList{"0.50", "5000.00"}));
        EXPECT_EQ(rows(dm, "SELECT Prace, Nazev, Jednotka, Sazba FROM MPRACE"), QStringList{"P1|Montáž|ks|12.50"});
        EXPECT_EQ(rows(dm, "SELECT Pracoviste, Nazev, Stredisko FROM MPRACOV"), QStringList{"D1|Dílna|S1"});
        // The title is the anchor for the lines after it: the refused record at +1, its reason at
        // +2 and the two counts from +3.
        const qsizetype at = protocol.indexOf(QStringLiteral("Import seznamu funkcí"));
        // An assertion and not an expectation, since indexOf gives -1 for a missing title and the
        // offsets would then read lines of another file. In a lambda it leaves just the lambda.
        ASSERT_GE(at, 0) << protocol.join(u'\n').toStdString();
        EXPECT_EQ(protocol.at(at + 1), QStringLiteral("UCT Druhá účetní"));
        // Only the prefix is compared, so the wording of the reason may change without breaking
        // the test.
        EXPECT_TRUE(protocol.at(at + 2).startsWith(QStringLiteral("  chyba: ")));
        EXPECT_EQ(protocol.mid(at + 3, 2),
                  (QStringList{QStringLiteral("přeneseno záznamů: 2"), QStringLiteral("nepřeneseno: 1")}));
    });
}

// A list file without a field it needs is refused before the company's list is touched.
TEST_F(PayrollListsImport, MissingFieldLeavesTheListAsItWas)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO MFUNKCE (Funkce, Nazev) VALUES ('STARA', 'Stará')"));
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 9);
        // The layout has the code but no "Název". The record itself would be acceptable, so the
        // refusal can come from the layout alone.
        firm.add(QStringLiteral("MFUNKCE"), listFile({{QStringLiteral("Funkce"), TVuvoKind::A, 5}},
                                                     {{{QStringLiteral("Funkce"), QStringLiteral("UCT")}}}));
        TImportProtocol protocol;
        // The result is not looked at; the table and the protocol decide this case.
        firm.convert(dm, protocol);
        EXPECT_EQ(rows(dm, "SELECT Funkce, Nazev FROM MFUNKCE"), QStringList{"STARA|Stará"});
        EXPECT_TRUE(protocol.contains(
            QStringLiteral("Nebyly nalezeny definice údajů pro %1").arg(firm.path(QStringLiteral("MFUNKCE")))))
            << protocol.join(u'\n').toStdString();
        // The list's title is written once its conversion begins. Its absence shows that the
        // refusal came earlier, before old rows could be deleted.
        EXPECT_FALSE(protocol.contains(QStringLiteral("Import seznamu funkcí")));
    });
}

// Categories: an empty code becomes "OST", "%" means paid ("P"), an empty insurance code "R"; the
// sickness insurance comes from the template's category of the same code. Version 7 names the
// insurance fields in full and has no district office.
TEST_F(PayrollListsImport, CategoriesByVersion)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        // Both versions run in the same company. The second round finds the rows of the first, and
        // since the whole table is compared, it passes only if they were replaced.
        for (const int version : {7, 9}) {
            SCOPED_TRACE(version);
            QTemporaryDir dir;
            PayrollDosFirm firm(dir.path(), version);
            // The same two names serve the layout and the records, so a version cannot get the
            // field names of the other.
            const QString zdr = version < 8 ? QStringLiteral("ZdravotníPojišť") : QStringLiteral("ZdravPoj");
            const QString soc = version < 8 ? QStringLiteral("SociálníPojišť") : QStringLiteral("SocPojišť");
            std::vector<TVuvoTestField> layout{{QStringLiteral("Odvod"), TVuvoKind::A, 5},
                                               {QStringLiteral("Název"), TVuvoKind::A, 30},
                                               {zdr, TVuvoKind::A, 1},
                                               {soc, TVuvoKind::A, 1}};
            if (version >= 8)
                layout.push_back({QStringLiteral("OSSZ"), TVuvoKind::A, 2});
            // a category the template knows, with its sickness insurance
            TDatabase templateDb(PayrollTemplateFolder(), TDatabase::OpenMode::Existing);
            // The category is looked up instead of being written into the test, which therefore
            // does not depend on the template's particular codes. MIN makes the choice the same on
            // each run.
            const QString known =
                templateDb
                    .SelectValue(QStringLiteral("SELECT MIN(Odvod) FROM MODVODY WHERE Nem IS NOT NULL AND Nem <> ''"))
                    .toString();
            // With an empty code the third record would turn into a second "OST" and the
            // expectations below would mean nothing.
            ASSERT_FALSE(known.isEmpty());
            const QString nem =
                templateDb.SelectValue(QStringLiteral("SELECT Nem FROM MODVODY WHERE Odvod = ?"), {known}).toString();
            // The three records cover the rules in turn: no code, "%" and no second insurance
            // code; an unknown code with "%" in the other field; and the template's own code with
            // plain values. The first one carries OSSZ for version 7 too, where the layout does
            // not have that field and the value must not appear.
            firm.add(QStringLiteral("MODVODY"),
                     listFile(layout, {{{QStringLiteral("Odvod"), QString()},
                                        {QStringLiteral("Název"), QStringLiteral("Ostatní")},
                                        {zdr, QStringLiteral("%")},
                                        {QStringLiteral("OSSZ"), QStringLiteral("12")}},
                                       {{QStringLiteral("Odvod"), QStringLiteral("ZZZ")},
                                        {QStringLiteral("Název"), QStringLiteral("Neznámá")},
                                        {zdr, QStringLiteral("A")},
                                        {soc, QStringLiteral("%")}},
                                       {{QStringLiteral("Odvod"), known},
                                        {QStringLiteral("Název"), QStringLiteral("Ze šablony")},
                                        {zdr, QStringLiteral("A")},
                                        {soc, QStringLiteral("A")}}}));
            TImportProtocol protocol;
            EXPECT_TRUE(firm.convert(dm, protocol));
            const QString ossz = version >= 8 ? QStringLiteral("12") : QString();
            // For version 9 the first row reads "OST|Ostatní|P|R|12|", for version 7
            // "OST|Ostatní|P|R||". The last column stays empty for "OST" and "ZZZ" and takes the
            // template's value for the known code.
            QStringList expected{QStringLiteral("OST|Ostatní|P|R|%1|").arg(ossz), QStringLiteral("ZZZ|Neznámá|A|P||"),
                                 QStringLiteral("%1|Ze šablony|A|A||%2").arg(known, nem)};
            QStringList stored = rows(dm, "SELECT Odvod, Nazev, ZdrPoj, SocPoj, COALESCE(OSSZ, ''), COALESCE(Nem, '') "
                                          "FROM MODVODY");
            // Both lists are sorted here and not by the query, because the place of the template's
            // code among the others is not known in advance.
            expected.sort();
            stored.sort();
            EXPECT_EQ(stored, expected) << protocol.join(u'\n').toStdString();
        }
    });
}

// An insurer's variable symbol is taken out of the old symbols by the prefix, its slash dropped; a code
// the address book knows brings the insurer's name and town, an unknown one leaves them empty.
TEST_F(PayrollListsImport, InsurersTakeSymbolAndAddress)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        // Just one of the two insurers below gets an address, so both outcomes appear in one run.
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Misto, ICO) VALUES (?, ?, ?, ?)"),
                          {QStringLiteral("VZP"), QStringLiteral("Všeobecná zdravotní pojišťovna"),
                           QStringLiteral("Praha"), QStringLiteral("41197518")});
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 9);
        // In "v12/34,k0308" the part after "v" is the variable symbol, 12/34 without its slash
        // being 1234; the part after "k" must stay out of it. "k0558" has no "v" part and leaves
        // VarSym empty.
        firm.add(QStringLiteral("MPOJIST"), listFile({{QStringLiteral("Pojišťovna"), TVuvoKind::A, 10},
                                                      {QStringLiteral("AU"), TVuvoKind::A, 3},
                                                      {QStringLiteral("Symb"), TVuvoKind::A, 30},
                                                      {QStringLiteral("Klient"), TVuvoKind::A, 10}},
                                                     {{{QStringLiteral("Pojišťovna"), QStringLiteral("VZP")},
                                                       {QStringLiteral("AU"), QStringLiteral("111")},
                                                       {QStringLiteral("Symb"), QStringLiteral("v12/34,k0308")},
                                                       {QStringLiteral("Klient"), QStringLiteral("K-7")}},
                                                      {{QStringLiteral("Pojišťovna"), QStringLiteral("NEZNAMA")},
                                                       {QStringLiteral("AU"), QStringLiteral("207")},
                                                       {QStringLiteral("Symb"), QStringLiteral("k0558")}}}));
        TImportProtocol protocol;
        EXPECT_TRUE(firm.convert(dm, protocol));
        // The insurer missing from the address book is still stored with its code and AU. COALESCE
        // lets NULL and empty text count as the same.
        EXPECT_EQ(rows(dm, "SELECT Pojistovna, AU, COALESCE(VarSym, ''), COALESCE(Klient, ''), COALESCE(Nazev, ''), "
                           "COALESCE(Misto, ''), COALESCE(ICO, '') FROM MPOJIST ORDER BY Pojistovna"),
                  (QStringList{QStringLiteral("NEZNAMA|207|||||"),
                               QStringLiteral("VZP|111|1234|K-7|Všeobecná zdravotní pojišťovna|Praha|41197518")}))
            << protocol.join(u'\n').toStdString();
    });
}

// The files go in the order their converters need each other; the wages' archive is read with the
// wages' converter.
TEST(PayrollImportFiles, OrderOfTheOldFiles)
{
    QStringList names, converters;
    for (const TVuvoHookFile &file : PayrollTovrelDosFiles()) {
        names << file.Row;
        converters << file.Converter;
    }
    // The complete list is compared, so a file added, dropped or moved fails here. MFIRMA leads
    // because it writes the wage period that later converters read, and the employees' cards in
    // MZAMEST come before the standing items and wages that refer to them.
    EXPECT_EQ(names, (QStringList{"MFIRMA", "MPAR", "MFUNKCE", "MODVODY", "MPLATIDL", "MPOJIST", "MPRACE", "MPRACOV",
                                  "MVZDEL", "MZAMEST", "MPRIP", "MSLOZ", "MDANE", "MSRAZ", "MDAVK", "MZDY", "MZDYar"}));
    // Indexes 15 and 16 are MZDY and MZDYar, the last two of the 17 files.
    EXPECT_EQ(converters.mid(15), (QStringList{"ImportMZdy", "ImportMZdy"}));
}

// The year of the run without a wage period written is this year's.
TEST(PayrollImportFiles, YearWithoutAPeriodIsThisYears)
{
    QTemporaryDir dir;
    // Nothing has been written to the new folder yet, so the current year is the fallback. The
    // period written next must win over it.
    EXPECT_EQ(GetImportMzdyRok(dir.path()), QDate::currentDate().year());
    WriteImportMzOb(dir.path(), QDateTime(QDate(2005, 3, 1), QTime(0, 0)));
    EXPECT_EQ(GetImportMzdyRok(dir.path()), 2005);
}

// An old list without records empties the company's list and says so; a list the user stops in the
// middle is one unit with the rest of its file and leaves the company's list as it was.
TEST_F(PayrollListsImport, EmptyFileAndStoppedFile)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        // Both tables start with a row of their own, so an emptied list and an untouched one can
        // be told apart.
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO MPRACOV (Pracoviste, Nazev) VALUES ('STARE', 'Staré')"));
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO MVZDEL (Vzdelani, Nazev) VALUES ('STARE', 'Staré')"));
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 9);
        // The layout is complete and just the records are missing; a missing field would have the
        // file refused and the list kept.
        firm.add(QStringLiteral("MPRACOV"), listFile({{QStringLiteral("Pracoviště"), TVuvoKind::A, 5},
                                                      {QStringLiteral("Název"), TVuvoKind::A, 30},
                                                      {QStringLiteral("Středisko"), TVuvoKind::A, 5}},
                                                     {}));
        QList<QVariantMap> levels;
        for (const char *code : {"ZŠ", "SŠ", "VŠ"})
            levels.append({{QStringLiteral("Vzdělání"), QString::fromUtf8(code)},
                           {QStringLiteral("Název"), QString::fromUtf8(code)}});
        firm.add(QStringLiteral("MVZDEL"),
                 listFile({{QStringLiteral("Vzdělání"), TVuvoKind::A, 5}, {QStringLiteral("Název"), TVuvoKind::A, 20}},
                          levels));
        TImportProtocol protocol;
        // Returning false stops the run. It does so at record 2 of 3 in MVZDEL, when the first
        // record has been passed, so the unchanged table below shows that started work is undone.
        // The test of the file name lets MPRACOV through.
        const bool done = firm.convert(dm, protocol, [](int recNo, int, const QString &fileName) {
            return !(fileName.endsWith(QStringLiteral("MVZDEL.000")) && recNo == 2);
        });
        // Stopping is told apart from refused records, after which convert still returns true.
        EXPECT_FALSE(done);
        // MPRACOV precedes MVZDEL in the file order and was finished before the stop, so its
        // result stays.
        EXPECT_EQ(rows(dm, "SELECT COUNT(*) FROM MPRACOV"), QStringList{"0"});
        EXPECT_EQ(rows(dm, "SELECT Vzdelani FROM MVZDEL"), QStringList{"STARE"});
        const qsizetype at = protocol.indexOf(QStringLiteral("Import seznamu pracovišť"));
        ASSERT_GE(at, 0) << protocol.join(u'\n').toStdString();
        EXPECT_EQ(protocol.at(at + 1), QStringLiteral("přeneseno záznamů: 0"));
    });
}

// The conversion of a whole firm runs the payroll hook: the new company has the old firm's functions.
TEST_F(PayrollListsImport, TheFirmsRunConvertsItsPayroll)
{
    inCompany("P", [&] {
        QTemporaryDir dir;
        OldDosInstallation old(dir.path());
        old.AddFirm(QStringLiteral("ALFA"), QStringLiteral("04"), QStringLiteral("Alfa stavby"));
        old.AddFirmFiles(QStringLiteral("ALFA.04"));
        TVuvoTestFile funkce({{QStringLiteral("Funkce"), TVuvoKind::A, 5}, {QStringLiteral("Název"), TVuvoKind::A, 30}},
                             true);
        funkce.Append(
            {{QStringLiteral("Funkce"), QStringLiteral("MIS")}, {QStringLiteral("Název"), QStringLiteral("Mistr")}});
        // The file is stored relative to the installation's root, while its catalog row holds the
        // full path of the old machine. The run has to find the first from the second.
        old.AddFile(QStringLiteral("MFUNKCE"), QStringLiteral("ALFA.04/MFUNKCE.000"), funkce);
        old.AddCatalogRow(QStringLiteral("MFUNKCE"), QStringLiteral("30"),
                          QStringLiteral("C:\\TOVREL\\ALFA.04\\MFUNKCE.000"));
        // The layout is registered under the same 13 that the catalog is opened with, so the run
        // can match the file with its fields.
        funkce.AddLayoutTo(old.Layouts, VuvoProgramCode(false, 13), QStringLiteral("MFUNKCE"));
        // Written before the catalog is opened on the same root, since the catalog reads what is
        // on disk.
        old.Write();
        TTovrel5xCatalog catalog(old.Root(), 13);
        catalog.SetActive(true);
        ASSERT_TRUE(catalog.Active());
        QuietRunWindow window;
        TImportProtocol protocol;
        const int id = RunTovrelDos(catalog, old.Layouts, old.Root(), {QStringLiteral("ALFA.04")},
                                    {QStringLiteral("Alfa stavby")}, {0, false}, window, protocol);
        // The value is the id of the new company and is needed to open it, so the test cannot go
        // on without it.
        ASSERT_GT(id, 0) << protocol.join(u'\n').toStdString();
        EXPECT_TRUE(protocol.contains(QStringLiteral("Import seznamu funkcí"))) << protocol.join(u'\n').toStdString();
        QString error;
        ASSERT_TRUE(TryOpenFirmaById(id, error, true)) << error.toStdString();
        // dmM() is asked after the new company has been opened; earlier it would have stood for
        // "P".
        EXPECT_EQ(rows(dmM(), "SELECT Funkce, Nazev FROM MFUNKCE"), QStringList{"MIS|Mistr"});
    });
}
