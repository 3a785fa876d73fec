/*
 * Builds small database files of the old DOS program, runs them through the converters of the
 * ledger import and compares the company's tables and the import protocol with exact expected
 * text. A DOS installation is assembled in a temporary folder, its files are added with their
 * catalogue rows and layouts, and one call writes it out and converts the named files in the order
 * given. The converters of the sibling product are handed a file directly, without an
 * installation. Two rule tables call their functions without a database, and one group of cases
 * stops or refuses a conversion half way to show that a list or record changes whole or stays as
 * it was. The last such case runs this program again as a child process that is killed repeatedly.
 */
#include "import/ImportCounts.h"
#include "import/vuvo/LedgerAddresses.h"
#include "import/vuvo/LedgerChart.h"
#include "import/vuvo/LedgerCompany.h"
#include "import/vuvo/LedgerCodeLists.h"
#include "import/vuvo/LedgerPostingKinds.h"
#include "import/vuvo/LedgerSeries.h"
#include "import/vuvo/VuvoCatalog.h"
#include "import/vuvo/VuvoConverterFrame.h"
#include "import/vuvo/VuvoData.h"
#include "import/vuvo/VuvoImport.h"
#include "import/vuvo/VuvoLayouts.h"
#include "import/vuvo/VuvoModuleHooks.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/KilledChildRuns.h"
#include "tests/support/OldDosInstallation.h"
#include "tests/support/QueryRows.h"
#include "tests/support/RefusedWrite.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockStationChild.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"

#include "data/CompanyContext.h"
#include "data/company/TBoFirma.h"

#include "lib/util/ExIniFile.h"
#include "platform/db/TDatabase.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

using LedgerListsImport = StockProgram;

// An old installation of one firm whose catalogue is of the given version; its files converted through
// the ledger hook's own converters.
struct LedgerDosFirm
{
    // The version given here is fixed for the object's life: it selects the layouts in add and is
    // handed to the catalogue and the run in convert. A test that needs two versions builds two
    // firms, each in a temporary folder of its own.
    LedgerDosFirm(const QString &root, int version)
        : old(root)
        , m_version(version)
    {
        // The code and the number given here are the two halves of the folder name BETA.05, which
        // add, path and convert spell out as a literal. Changing one of them means changing all
        // four places.
        old.AddFirm(QStringLiteral("BETA"), QStringLiteral("05"), QStringLiteral("Beta účetní"));
    }
    // A file has to be known in three places before convert can find and read it: the data file in
    // the firm's folder, a row of the catalogue and the layout of its fields. For GSTRED the data
    // go to BETA.05/GSTRED.000 and the layout is stored under the name GSTRED. Nothing is
    // converted yet, so further files can be added until convert is called.
    void add(const QString &name, const TVuvoTestFile &file)
    {
        old.AddFile(name, QStringLiteral("BETA.05/%1.000").arg(name), file);
        // The catalogue row carries a DOS path on drive C:, unlike the real file, which lies under
        // the temporary root. The real root and the firm's folder reach the import separately,
        // through the text arguments set in convert.
        old.AddCatalogRow(name, QStringLiteral("20"), QStringLiteral("C:\\TOVREL\\BETA.05\\%1.000").arg(name));
        // the layout tables hold the layouts by the old program's version
        file.AddLayoutTo(old.Layouts, VuvoProgramCode(false, m_version), name);
    }
    // The path in the form the protocol uses: the expected lines "Soubor ..." and "Nebyly nalezeny
    // definice údajů pro ..." are built from it. The native separators are needed because those
    // comparisons are by exact text.
    QString path(const QString &name) const
    {
        return QDir::toNativeSeparators(old.Path(QStringLiteral("BETA.05/%1.000").arg(name)));
    }
    // The files through the hook as the progress window hands them; false when it was stopped.
    bool convert(TDatabase &company, const QList<TVuvoHookFile> &hookFiles, TImportProtocol &protocol,
                 const TVuvoRecordProgress &records = {})
    {
        // The installation is written out before the catalogue is opened over its root, so files
        // have to be added before this call. Calling convert again writes the installation again,
        // which the killed child relies on in its loop.
        old.Write();
        // The catalogue is a local object and the run keeps only its address, as it does with the
        // layouts, the protocol and the company. None of this may be used after convert returns.
        TTovrel5xCatalog catalog(old.Root(), m_version);
        catalog.SetActive(true);
        EXPECT_TRUE(catalog.Active());
        // The run is filled in completely before the converters are made from it in the last line.
        // A field added to the run later belongs above that line, or the converters may be made
        // without it.
        TVuvoImportRun run;
        run.Args.Catalogue = &catalog;
        run.Args.Number = m_version;
        run.Args.Text1 = old.Root();
        // The firm's folder serves as both the second and the third text argument, while the first
        // one is the root of the whole installation.
        run.Args.Text2 = run.Args.Text3 = old.Path(QStringLiteral("BETA.05"));
        run.Layouts = &old.Layouts;
        run.Protocol = &protocol;
        run.Company = &company;
        run.Firma = firma;
        run.WorkFolder = workFolder;
        run.Args.OptionWord = options;
        run.Args.DetailProgress = records;
        return RunVuvoHookFiles(run, hookFiles, LedgerVuvoConverters(run));
    }
    // The one file of that name through its converter of the hook.
    bool convert(TDatabase &company, const QString &name, const QString &converter, TImportProtocol &protocol)
    {
        // The middle member stays empty when one table name stands for one file. The balance sheet
        // test fills it in, because there two data files share the table name UVYKR.
        return convert(company, {{name, {}, converter}}, protocol);
    }

    // Open to the tests because some need more than add offers: a memo file placed beside a table,
    // or a second data file without a catalogue row and layout of its own.
    OldDosInstallation old;
    // Stays null where the converted file does not concern the company itself, such as the centres
    // or the currencies. The tests of the chart, the series and the company parameters set it
    // before convert, which copies the pointer into the run. The object is not owned here.
    TBoFirma *firma = nullptr; // the company object the converters set and read
    // Bits of the run's options, all off by default. The series test sets 0x0100, with which a
    // series "PP/" is stored as "PP".
    quint16 options = 0;
    QString workFolder; // the run's work folder

private:
    // Used both for choosing the layout's program code and for opening the catalogue. If the two
    // differed, the layouts would be stored under one version and the run made for another.
    int m_version;
};

// A file of two text fields, enough for the centres, activities and orders, which differ in the
// name and width of the code field: 5 characters for a centre or an activity, 12 for an order. The
// rows are appended in the order given and an empty key is kept as a record with an empty code, so
// that the converter has to decide what to do with it.
TVuvoTestFile codeNameFile(const QString &code, int size, const QList<std::pair<QString, QString>> &rows)
{
    TVuvoTestFile file({{code, TVuvoKind::A, size}, {QStringLiteral("Název"), TVuvoKind::A, 30}}, true);
    for (const auto &[key, name] : rows)
        file.Append({{code, key}, {QStringLiteral("Název"), name}});
    return file;
}

// Gives one string for a row of the result, its columns joined by a bar, so a centre with an empty
// code reads "|Bez kódu". The statement is taken as Latin-1: keep it to plain ASCII and pass Czech
// values through QStringLiteral, as the INSERT statements here do.
QStringList rows(TDatabase &db, const char *sql)
{
    return QueryRows(db, QLatin1String(sql));
}

} // namespace

// The centres, activities and orders come over as they were, an empty code too; the old lists of the
// company are replaced.
TEST_F(LedgerListsImport, CodeListsReplaceTheCompanysOwn)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        // A centre that the old file does not have. It must be gone afterwards, which shows that
        // the list is replaced and not merely added to.
        db.ExecSQL(QStringLiteral("INSERT INTO LSTRED (Stredisko, Nazev) VALUES ('STARE', 'Staré')"));
        QTemporaryDir dir;
        LedgerDosFirm firm(dir.path(), 9);
        firm.add(QStringLiteral("GSTRED"), codeNameFile(QStringLiteral("Středisko"), 5, {{"S1", "Dílna"}, {"", "Bez kódu"}}));
        firm.add(QStringLiteral("GVYKONY"), codeNameFile(QStringLiteral("Výkon"), 5, {{"V1", "Montáž"}}));
        firm.add(QStringLiteral("GZAKAZKY"), codeNameFile(QStringLiteral("Zakázka"), 12, {{"Z-2004/001", "Střecha Brno"}}));
        TImportProtocol protocol;
        // The three files go through one run and share one protocol, in the order of this list.
        // The first three protocol lines therefore belong to GSTRED, and the check below takes
        // just those.
        EXPECT_TRUE(firm.convert(db,
                                 {{QStringLiteral("GSTRED"), {}, QStringLiteral("ConvertDosStred")},
                                  {QStringLiteral("GVYKONY"), {}, QStringLiteral("ConvertDosVykony")},
                                  {QStringLiteral("GZAKAZKY"), {}, QStringLiteral("ConvertDosZakazky")}},
                                 protocol));
        // The file has S1 first; the empty code leads here because of the ORDER BY. STARE is not
        // among the rows.
        EXPECT_EQ(rows(db, "SELECT Stredisko, Nazev FROM LSTRED ORDER BY Stredisko"), (QStringList{"|Bez kódu", "S1|Dílna"}));
        EXPECT_EQ(rows(db, "SELECT Vykon, Nazev FROM LVYKONY"), QStringList{"V1|Montáž"});
        EXPECT_EQ(rows(db, "SELECT Zakazka, Nazev FROM LZAKAZKY"), QStringList{"Z-2004/001|Střecha Brno"});
        // A file opens with its path and its caption, and the counts follow. Both centres were
        // written, so the count is 2.
        EXPECT_EQ(protocol.mid(0, 3), (QStringList{QStringLiteral("Soubor %1").arg(firm.path(QStringLiteral("GSTRED"))),
                                                   QStringLiteral("Import seznamu středisek"),
                                                   QStringLiteral("přeneseno záznamů: 2")}));
    });
}

// Currencies: the country fields belong to the layouts up to version 8; an empty code is not written; a
// layout of version 8 without the country fields leaves the company's currencies as they were.
TEST_F(LedgerListsImport, CurrenciesByVersion)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        // Taken before anything is converted, since the refused layout further down has to leave
        // exactly these currencies.
        const QStringList before = rows(db, "SELECT Mena FROM LMENY ORDER BY Mena");
        // The records are the same in both forms and name the country fields even when the layout
        // lacks them. Such values do not reach the list: the expected row of version 9 ends in two
        // empty columns although the EUR record gives a country. Only the layout thus decides what
        // a converter can read.
        const auto currencies = [](bool withCountry) {
            std::vector<TVuvoTestField> layout{{QStringLiteral("Měna"), TVuvoKind::A, 3},
                                               {QStringLiteral("Název"), TVuvoKind::A, 30},
                                               {QStringLiteral("Kurz"), TVuvoKind::R},
                                               {QStringLiteral("Množ"), TVuvoKind::R}};
            if (withCountry)
                layout.insert(layout.end(), {{QStringLiteral("Stát"), TVuvoKind::A, 4}, {QStringLiteral("NázevStátu"), TVuvoKind::A, 30}});
            TVuvoTestFile file(layout, true);
            file.Append({{QStringLiteral("Měna"), QStringLiteral("EUR")}, {QStringLiteral("Název"), QStringLiteral("euro")},
                         {QStringLiteral("Kurz"), 31.5}, {QStringLiteral("Množ"), 1.0}, {QStringLiteral("Stát"), QStringLiteral("EU")},
                         {QStringLiteral("NázevStátu"), QStringLiteral("Evropská unie")}});
            file.Append({{QStringLiteral("Měna"), QStringLiteral("HUF")}, {QStringLiteral("Název"), QStringLiteral("forint")},
                         {QStringLiteral("Kurz"), 12.75}, {QStringLiteral("Množ"), 100.0}});
            // A record with a name and a rate but no code. It is the one behind "nepřeneseno: 1"
            // below.
            file.Append({{QStringLiteral("Název"), QStringLiteral("bez kódu")}, {QStringLiteral("Kurz"), 1.0}});
            return file;
        };
        {
            // Version 8 with a layout lacking the country fields. The conversion still returns
            // true: a file that is refused is named in the protocol and does not count as a
            // stopped run. The refusal has to come before the list is emptied, or the comparison
            // with the earlier currencies would fail.
            QTemporaryDir dir;
            LedgerDosFirm firm(dir.path(), 8);
            firm.add(QStringLiteral("GMENY"), currencies(false));
            TImportProtocol protocol;
            EXPECT_TRUE(firm.convert(db, QStringLiteral("GMENY"), QStringLiteral("ConvertDosMeny"), protocol));
            EXPECT_EQ(rows(db, "SELECT Mena FROM LMENY ORDER BY Mena"), before);
            EXPECT_TRUE(protocol.contains(QStringLiteral("Nebyly nalezeny definice údajů pro %1").arg(firm.path(QStringLiteral("GMENY")))));
        }
        // Both versions convert into the same company, one after the other. The second pass starts
        // with the EUR and HUF of the first, and again exactly two rows are expected, with the
        // country of EUR gone in version 9.
        for (const auto &[version, withCountry, eur] :
             {std::tuple{8, true, "EUR|euro|31.50|1.00|EU|Evropská unie"}, std::tuple{9, false, "EUR|euro|31.50|1.00||"}}) {
            SCOPED_TRACE(version);
            QTemporaryDir dir;
            LedgerDosFirm firm(dir.path(), version);
            firm.add(QStringLiteral("GMENY"), currencies(withCountry));
            TImportProtocol protocol;
            EXPECT_TRUE(firm.convert(db, QStringLiteral("GMENY"), QStringLiteral("ConvertDosMeny"), protocol));
            const QStringList got = rows(db, "SELECT Mena, Nazev, Kurz, Mnozstvi, Stat, NazevStatu FROM LMENY ORDER BY Mena");
            // The next lines index the list, so the size is asserted first. A failed assertion
            // leaves only the enclosing lambda, not the whole test.
            ASSERT_EQ(got.size(), 2);
            EXPECT_EQ(got[0], QString::fromUtf8(eur));
            // The file gives no country for HUF, and the check ends at the bar after the quantity,
            // leaving the last two columns open.
            EXPECT_TRUE(got[1].startsWith(QStringLiteral("HUF|forint|12.75|100.00|"))) << got[1].toStdString();
            // The first two lines, path and caption, are skipped. Of the three records two were
            // written and the one without a code was not.
            EXPECT_EQ(protocol.mid(2), (QStringList{"přeneseno záznamů: 2", "nepřeneseno: 1"}));
        }
    });
}

// The texts keep their positions of the old file: a text that cannot be read leaves its key unused.
TEST_F(LedgerListsImport, TextsKeepTheirPositions)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        QTemporaryDir dir;
        LedgerDosFirm firm(dir.path(), 10);
        // The field of kind T holds a number, the position of the text in the memo file beside the
        // table. The first and third record point to position 4, where a text begins, and the
        // second to 5000, far behind the end of the file.
        TVuvoTestFile file({{QStringLiteral("Text"), TVuvoKind::T}}, true);
        file.Append({{QStringLiteral("Text"), 4}});
        file.Append({{QStringLiteral("Text"), 5000}});
        file.Append({{QStringLiteral("Text"), 4}});
        firm.add(QStringLiteral("GTEXTY"), file);
        {
            // The memo file has the table's name with the extension T00. It is opened before
            // convert writes the installation, so the firm's folder must exist by now. The block
            // closes the file and thereby flushes it before the conversion reads it.
            QFile memo(firm.old.Path(QStringLiteral("BETA.05/GTEXTY.T00")));
            ASSERT_TRUE(memo.open(QIODevice::WriteOnly));
            const QByteArray text = ToVuvoText(QStringLiteral("Za hotové."));
            // Four filler bytes put the text at position 4, the value in the records. A length
            // byte and a zero byte precede the text, so the text has to stay under 256 bytes. The
            // chain starts with a QByteArray on purpose: adding the two characters to each other
            // first would be integer arithmetic instead of appending.
            memo.write(QByteArray(4, '\0') + char(text.size()) + '\0' + text);
        }
        TImportProtocol protocol;
        EXPECT_TRUE(firm.convert(db, QStringLiteral("GTEXTY"), QStringLiteral("ConvertDosTexty"), protocol));
        // The key is the record's place in the file. The second record fails, so key 2 stays free
        // and the third keeps 3; numbering only the texts that were written would give 1 and 2 and
        // break references by position.
        EXPECT_EQ(rows(db, "SELECT Klic, Text FROM LTEXTY ORDER BY Klic"), (QStringList{"1|Za hotové.", "3|Za hotové."}));
        // A record that fails while it is read is counted twice, as an error and as not
        // transferred. In other files a record left out for its empty code shows up only in the
        // second count.
        EXPECT_EQ(protocol.mid(2), (QStringList{"přeneseno záznamů: 2", "chyb: 1", "nepřeneseno: 1"}));
    });
}

// The posting kinds of the DOS generation with their direction of payment: a financial account on either
// side first, then the kind's code, then its VAT group's supply; the three kinds every company has follow,
// and a kind "P" of the old file makes the fixed one fail as an error of its own.
TEST_F(LedgerListsImport, PostingKindsWithTheirDirection)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        // The two groups are deleted first so that the inserts cannot collide with groups of the
        // same code in the company. Their supply, U and P, is what gives the kinds TRZ and NAK
        // their direction.
        db.ExecSQL(QStringLiteral("DELETE FROM LSDPH WHERE TypDPH IN ('XU', 'XP')"));
        db.ExecSQL(QStringLiteral("INSERT INTO LSDPH (TypDPH, Nazev, Plneni) VALUES ('XU', 'Uskutečněné', 'U'), ('XP', 'Přijaté', 'P')"));
        // The opening balance account of the company. The fixed kind PMO takes it on both sides,
        // hence "PMO||701000|701000" below.
        db.ExecSQL(QStringLiteral("UPDATE LFIRMA SET UcetPocatecniRozvazny = '701000'"));
        QTemporaryDir dir;
        LedgerDosFirm firm(dir.path(), 9);
        TVuvoTestFile file({{QStringLiteral("Druh"), TVuvoKind::A, 5},
                            {QStringLiteral("Název"), TVuvoKind::A, 30},
                            {QStringLiteral("TypDPH"), TVuvoKind::A, 5},
                            {QStringLiteral("ÚčetMD"), TVuvoKind::A, 6},
                            {QStringLiteral("ÚčetD"), TVuvoKind::A, 6},
                            {QStringLiteral("F"), TVuvoKind::B},
                            {QStringLiteral("S"), TVuvoKind::B},
                            {QStringLiteral("V"), TVuvoKind::B},
                            {QStringLiteral("Z"), TVuvoKind::B}},
                           true);
        // Each direction has its own example. BANK has 211000 on the debit side and gives P, VYB
        // has 221000 on the credit side and gives V. PZ and DPH have neither such an account nor a
        // VAT group, so their codes decide, P and V. TRZ and NAK follow the supply of XU and XP.
        // INT fits none of these and stays without a direction. The last two rows have an empty
        // code and the code of a fixed kind.
        const struct
        {
            const char *druh, *nazev, *typDph, *md, *d;
        } source[] = {{"BANK", "Z banky", "", "211000", "311000"}, {"VYB", "Výběr", "", "504000", "221000"},
                      {"PZ", "Zápočet", "", "311000", "604000"},   {"DPH", "Daň", "", "343000", "349000"},
                      {"TRZ", "Tržba", "XU", "311000", "602000"},  {"NAK", "Nákup", "XP", "501000", "321000"},
                      {"INT", "Interní", "", "501000", "112000"},  {"", "Bez kódu", "", "", ""},
                      {"P", "Starý příjem", "", "", ""}};
        for (const auto &r : source)
            file.Append({{QStringLiteral("Druh"), QString::fromUtf8(r.druh)}, {QStringLiteral("Název"), QString::fromUtf8(r.nazev)},
                         {QStringLiteral("TypDPH"), QString::fromUtf8(r.typDph)}, {QStringLiteral("ÚčetMD"), QString::fromUtf8(r.md)},
                         {QStringLiteral("ÚčetD"), QString::fromUtf8(r.d)}});
        firm.add(QStringLiteral("GDRUHY"), file);
        TImportProtocol protocol;
        EXPECT_TRUE(firm.convert(db, QStringLiteral("GDRUHY"), QStringLiteral("ConvertDosDruhy"), protocol));
        // Ten rows: eight of the nine source records, the one without a code being left out, and
        // the fixed kinds V and PMO. The fixed P is absent because the file's own P, written
        // first, already holds the code.
        EXPECT_EQ(rows(db, "SELECT Druh, TypDPH, UcetMD, UcetD, SmerPlatby, TypPrijmu FROM LDRUHY ORDER BY Druh"),
                  (QStringList{"BANK||211000|311000|P|P", "DPH||343000|349000|V|P", "INT||501000|112000||P",
                               "NAK|XP|501000|321000|V|P", "P|||||P", "PMO||701000|701000|P|P", "PZ||311000|604000|P|P",
                               "TRZ|XU|311000|602000|P|P", "V|P|||V|P", "VYB||504000|221000|V|P"}));
        // The name under P is the old file's, so the fixed kind did not overwrite it.
        EXPECT_EQ(rows(db, "SELECT Nazev FROM LDRUHY WHERE Druh IN ('P', 'V', 'PMO') ORDER BY Druh"),
                  (QStringList{"Starý příjem", "Počáteční zůstatek", "Výdej"}));
        // Ten written, as listed above. The error is the fixed kind P; the two not transferred are
        // that kind and the record without a code.
        EXPECT_EQ(protocol.mid(2), (QStringList{"přeneseno záznamů: 10", "chyb: 1", "nepřeneseno: 2"}));
    });
}

// The VAT groups of the old file replace the company's groups of the same code and keep the others;
// their rows of the return are derived from the supply, the foreign flag and the old row.
TEST_F(LedgerListsImport, VatGroupsWithTheirReturnRows)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        // Clears codes the company might already have. P7 is then put back with the supply U and
        // an old name, so its replacement shows in both columns, and STAR is a group the file does
        // not know.
        db.ExecSQL(QStringLiteral("DELETE FROM LSDPH WHERE TypDPH IN ('P7', 'U7', 'P8', 'UZ8', 'STAR')"));
        db.ExecSQL(QStringLiteral("INSERT INTO LSDPH (TypDPH, Nazev, Plneni) VALUES ('P7', 'Přepíše se', 'U'), ('STAR', 'Zůstane', 'P')"));
        {
            QTemporaryDir dir;
            LedgerDosFirm firm(dir.path(), 7);
            TVuvoTestFile file({{QStringLiteral("TypDPH"), TVuvoKind::A, 5}, {QStringLiteral("Název"), TVuvoKind::A, 30},
                                {QStringLiteral("Plnění"), TVuvoKind::A, 1}, {QStringLiteral("Zahraniční"), TVuvoKind::B},
                                {QStringLiteral("ÚčetDPHz"), TVuvoKind::A, 6}, {QStringLiteral("ÚčetDPHs"), TVuvoKind::A, 6},
                                {QStringLiteral("Řádek"), TVuvoKind::R}, {QStringLiteral("Sk"), TVuvoKind::A, 2},
                                {QStringLiteral("P18"), TVuvoKind::B}},
                               true);
            // The record gives no supply, yet it is stored as P and gets the rows 14, 18, 15 and
            // 19. The rule function itself answers an empty supply with the rows of the other
            // side, 35, 37, 36 and 38, so the converter has to settle the supply before it asks
            // for the rows.
            file.Append({{QStringLiteral("TypDPH"), QStringLiteral("P7")}, {QStringLiteral("Název"), QStringLiteral("Přijatá")},
                         {QStringLiteral("ÚčetDPHz"), QStringLiteral("343100")}, {QStringLiteral("ÚčetDPHs"), QStringLiteral("343200")}});
            // The flag in the field P18 suppresses the return rows: the group is stored as P with
            // every row column empty.
            file.Append({{QStringLiteral("TypDPH"), QStringLiteral("P18")}, {QStringLiteral("Název"), QStringLiteral("Bez řádků")},
                         {QStringLiteral("P18"), true}});
            // A foreign supply without an old row number. It gets the row 0 as a real value, not
            // an empty column.
            file.Append({{QStringLiteral("TypDPH"), QStringLiteral("U7")}, {QStringLiteral("Název"), QStringLiteral("Vývoz")},
                         {QStringLiteral("Plnění"), QStringLiteral("U")}, {QStringLiteral("Zahraniční"), true}});
            // An old row number goes alone into the first row column, RadekZaklad0, and the other
            // row columns stay empty.
            file.Append({{QStringLiteral("TypDPH"), QStringLiteral("U9")}, {QStringLiteral("Název"), QStringLiteral("Tuzemské")},
                         {QStringLiteral("Plnění"), QStringLiteral("U")}, {QStringLiteral("Řádek"), 40.0}});
            file.Append({{QStringLiteral("Název"), QStringLiteral("Bez kódu")}});
            firm.add(QStringLiteral("GSDPH"), file);
            TImportProtocol protocol;
            EXPECT_TRUE(firm.convert(db, QStringLiteral("GSDPH"), QStringLiteral("ConvertDosSDph"), protocol));
            // Four groups written and the one without a code left out. The replaced P7 counts like
            // a new one.
            EXPECT_EQ(protocol.mid(1), (QStringList{"Import skupin DPH", "přeneseno záznamů: 4", "nepřeneseno: 1"}));
        }
        // P18 comes before P7 because the codes are sorted as text. In P7 the nine row columns
        // read empty, 14, 18, 15, 19, 304, 304, 305, 305, which is the domestic case of the
        // received supply.
        EXPECT_EQ(rows(db, "SELECT TypDPH, Nazev, Plneni, UcetDPHz, UcetDPHs, RadekZaklad0, RadekZakladS, RadekDanS, "
                           "RadekZakladZ, RadekDanZ, RadekV11ZakladS, RadekV11DanS, RadekV11ZakladZ, RadekV11DanZ FROM LSDPH "
                           "WHERE TypDPH IN ('P7', 'P18', 'U7', 'U9', 'STAR') ORDER BY TypDPH"),
                  (QStringList{"P18|Bez řádků|P|||||||||||", "P7|Přijatá|P|343100|343200||14|18|15|19|304|304|305|305",
                               "STAR|Zůstane|P|||||||||||", "U7|Vývoz|U|||0||||||||", "U9|Tuzemské|U|||40||||||||"}));
    });
}

// A group of the file that cannot be written leaves the company's group of that code as it was.
TEST_F(LedgerListsImport, AVatGroupThatFailsKeepsTheOldOne)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        db.ExecSQL(QStringLiteral("DELETE FROM LSDPH WHERE TypDPH IN ('UZ', 'PT')"));
        // The group that has to survive. Its account 343999 and its name differ from those in the
        // file, so a partial overwrite would show.
        db.ExecSQL(QStringLiteral("INSERT INTO LSDPH (TypDPH, Nazev, Plneni, UcetDPHz) VALUES ('UZ', 'Původní', 'U', '343999')"));
        QTemporaryDir dir;
        LedgerDosFirm firm(dir.path(), 10);
        // the account of the standard rate is a memo that lies outside its file: it fails when it is read
        TVuvoTestFile file({{QStringLiteral("TypDPH"), TVuvoKind::A, 5}, {QStringLiteral("Název"), TVuvoKind::A, 30},
                            {QStringLiteral("ÚčetDPHz"), TVuvoKind::T}, {QStringLiteral("ÚčetDPHs"), TVuvoKind::A, 6},
                            {QStringLiteral("Sk"), TVuvoKind::A, 2}},
                           true);
        // The position 5000 is what makes this record fail, and its code is the one the company
        // already has. The failure comes after the converter has met the code, so removing the old
        // group and writing the new one must be undone together.
        file.Append({{QStringLiteral("TypDPH"), QStringLiteral("UZ")}, {QStringLiteral("Název"), QStringLiteral("Nová")},
                     {QStringLiteral("ÚčetDPHz"), 5000}, {QStringLiteral("Sk"), QStringLiteral("UZ")}});
        // This record sets no value for the memo field and goes through, which shows that the
        // failure before it does not end the file.
        file.Append({{QStringLiteral("TypDPH"), QStringLiteral("PT")}, {QStringLiteral("Název"), QStringLiteral("Tuzemská")},
                     {QStringLiteral("Sk"), QStringLiteral("P")}});
        firm.add(QStringLiteral("GSDPH"), file);
        {
            // The memo file exists and holds four bytes. The failure thus comes from the position
            // in the record and not from an absent file.
            QFile memo(firm.old.Path(QStringLiteral("BETA.05/GSDPH.T00")));
            ASSERT_TRUE(memo.open(QIODevice::WriteOnly));
            memo.write(QByteArray(4, '\0'));
        }
        TImportProtocol protocol;
        // True although a record failed: false is kept for a run that was stopped. The protocol is
        // printed with a failure because the reason stands there.
        EXPECT_TRUE(firm.convert(db, QStringLiteral("GSDPH"), QStringLiteral("ConvertDosSDph"), protocol)) << protocol.join(u'\n').toStdString();
        // PT was written with the foreign flag 0 and derived rows. UZ still has the empty flag and
        // rows with which it was inserted, so nothing of the new record reached it.
        EXPECT_EQ(rows(db, "SELECT TypDPH, Nazev, Plneni, Zahranicni, UcetDPHz, RadekZaklad0, RadekZakladS, RadekV11DanZ "
                           "FROM LSDPH WHERE TypDPH IN ('UZ', 'PT') ORDER BY TypDPH"),
                  (QStringList{"PT|Tuzemská|P|0|||14|305", "UZ|Původní|U||343999|||"}));
        EXPECT_EQ(protocol.mid(2), (QStringList{"přeneseno záznamů: 1", "chyb: 1", "nepřeneseno: 1"}));
    });
}

// The return rows of a VAT group by its supply, foreign flag and old row.
TEST(LedgerListsRules, VatGroupReturnRows)
{
    // The expected text joins eleven cells by bars; the first one is the row of the zero base. A
    // nonzero old row wins over the derived ones and stands alone, 7 giving "7||||||||||". Without
    // it the received side gets 14, 18, 15, 19 at home and 12, 16, 13, 17 from abroad, the
    // supplied side 35, 37, 36, 38 at home and a plain 0 abroad.
    const struct
    {
        const char *plneni;
        bool foreign;
        int radek;
        // When set, all eleven cells come back empty, even for a domestic received supply that
        // would otherwise get its rows.
        bool bezRadku;
        const char *rows;
    } cases[] = {{"P", false, 0, false, "|14|18|15|19||304|304|305|305|"},
                 {"P", false, 0, true, "||||||||||"},
                 {"P", false, 7, false, "7||||||||||"},
                 {"P", true, 0, false, "|12|16|13|17||302|302|303|303|"},
                 {"P", true, 9, false, "9||||||||||"},
                 {"U", true, 0, false, "0||||||||||"},
                 {"U", false, 40, false, "40||||||||||"},
                 {"U", false, 0, false, "|35|37|36|38||444|444|445|445|"},
                 {"", false, 0, false, "|35|37|36|38||444|444|445|445|"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows);
        // The result is a range of strings and not one text, so it is joined here. Joining also
        // checks the number of cells, because an extra or absent cell changes the number of bars.
        const TSDphRadky r = GetSDphRadky(QLatin1String(c.plneni), c.foreign, c.radek, c.bezRadku);
        EXPECT_EQ(QStringList(r.begin(), r.end()).join(u'|'), QLatin1String(c.rows));
    }
}

// The sibling product's posting kinds: the direction and VAT type from the cash journal's column, the
// special code over the VAT type from the year 2000; an empty code refused and named.
TEST_F(LedgerListsImport, SiblingPostingKindsAndActivities)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        TVuvoTestFile druhy({{QStringLiteral("Druh"), TVuvoKind::A, 5}, {QStringLiteral("NazevDruhu"), TVuvoKind::A, 30},
                             {QStringLiteral("Sloupec"), TVuvoKind::A, 2}, {QStringLiteral("DPH"), TVuvoKind::B},
                             {QStringLiteral("Spec"), TVuvoKind::A, 3}},
                            true);
        // The column of the cash journal gives the direction: 09 and 10 yield P, 12 and 14 yield
        // V, and 05 yields none. With the tax flag set the VAT type is U for 09 and P for 12. A
        // special code goes over that: RDP turns RP into PRDP, and SL gives OS the type UVS
        // although its tax flag is off.
        const struct
        {
            const char *druh, *sloupec;
            bool dph;
            const char *spec;
        } source[] = {{"TR", "09", true, ""}, {"NA", "12", true, ""}, {"PP", "10", false, ""},
                      {"RP", "14", true, "RDP"}, {"OS", "05", false, "SL"}, {"", "12", false, ""}};
        for (const auto &r : source)
            druhy.Append({{QStringLiteral("Druh"), QLatin1String(r.druh)}, {QStringLiteral("NazevDruhu"), QStringLiteral("Druh %1").arg(QLatin1String(r.druh))},
                          {QStringLiteral("Sloupec"), QLatin1String(r.sloupec)}, {QStringLiteral("DPH"), r.dph},
                          {QStringLiteral("Spec"), QLatin1String(r.spec)}});
        TImportProtocol protocol;
        // The sibling's converters are run on the file itself, without an installation. No path
        // line is written, so the protocol is compared from its first line. The year is an
        // argument and decides whether the special code is read.
        EXPECT_TRUE(ConvertVuvoTestFile(db, druhy, VexoDruhyConverter(db, 2001), protocol));
        // Five rows and nothing else: the three fixed kinds that the DOS converter adds are not
        // added here.
        EXPECT_EQ(rows(db, "SELECT Druh, Sloupec, TypDPH, SmerPlatby, TypPrijmu FROM LDRUHY ORDER BY Druh"),
                  (QStringList{"NA|12|P|V|P", "OS|05|UVS||P", "PP|10||P|P", "RP|14|PRDP|V|P", "TR|09|U|P|P"}));
        // The refused record is named by its code and name. The code is empty, so the line starts
        // with a blank, and the blank after "Druh" is gone. The refusal has a line "chyba" of its
        // own but appears in the counts only as not transferred.
        EXPECT_EQ(protocol, (QStringList{"Import seznamu druhů účtování", " Druh",
                                         "  chyba: Druh s nevyplněným označením se nepřevádí", "přeneseno záznamů: 5",
                                         "nepřeneseno: 1"}));

        // before the year 2000 the layout has no special code and none is read
        db.ExecSQL(QStringLiteral("DELETE FROM LDRUHY"));
        // The protocol is appended to by a conversion, so it is emptied before the same object is
        // used again.
        protocol.clear();
        // The very same file, still with its field Spec, converted for 1999. OS loses its type,
        // since its tax flag is off, and RP falls back to P from the column 14 and its tax flag.
        EXPECT_TRUE(ConvertVuvoTestFile(db, druhy, VexoDruhyConverter(db, 1999), protocol));
        EXPECT_EQ(rows(db, "SELECT Druh, TypDPH FROM LDRUHY WHERE Druh IN ('OS', 'RP') ORDER BY Druh"),
                  (QStringList{"OS|", "RP|P"}));

        TVuvoTestFile vykony({{QStringLiteral("Vykon"), TVuvoKind::A, 5}, {QStringLiteral("NazevVykonu"), TVuvoKind::A, 30}}, true);
        vykony.Append({{QStringLiteral("Vykon"), QStringLiteral("MON")}, {QStringLiteral("NazevVykonu"), QStringLiteral("Montáž")}});
        // Three blanks count as an empty code, just like a code of no length.
        vykony.Append({{QStringLiteral("Vykon"), QStringLiteral("   ")}, {QStringLiteral("NazevVykonu"), QStringLiteral("Prázdný")}});
        protocol.clear();
        EXPECT_TRUE(ConvertVuvoTestFile(db, vykony, VexoVykonyConverter(db), protocol));
        EXPECT_EQ(rows(db, "SELECT Vykon, Nazev FROM LVYKONY"), QStringList{"MON|Montáž"});
        // The line naming the refused record is its blank code, cut down to nothing, a space and
        // the name.
        EXPECT_EQ(protocol, (QStringList{"Import seznamu výkonů", " Prázdný",
                                         "  chyba: Výkon s nevyplněným označením se nepřevádí", "přeneseno záznamů: 1",
                                         "nepřeneseno: 1"}));
    });
}

// Storno while a list's file is read leaves the company's list as it was, though the file had emptied it.
TEST_F(LedgerListsImport, StornoLeavesTheListAsItWas)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        db.ExecSQL(QStringLiteral("INSERT INTO LSTRED (Stredisko, Nazev) VALUES ('STARE', 'Staré')"));
        // Includes the centre inserted above, so the final comparison covers both the company's
        // own centres and that one.
        const QStringList before = rows(db, "SELECT Stredisko, Nazev FROM LSTRED ORDER BY Stredisko");
        QTemporaryDir dir;
        LedgerDosFirm firm(dir.path(), 10);
        QList<std::pair<QString, QString>> centres;
        // Twenty centres, twice as many as the progress function below allows, so that the stop
        // comes in the middle of the file.
        for (int i = 1; i <= 20; ++i)
            centres.append({QStringLiteral("S%1").arg(i), QStringLiteral("Středisko %1").arg(i)});
        firm.add(QStringLiteral("GSTRED"), codeNameFile(QStringLiteral("Středisko"), 5, centres));
        TImportProtocol protocol;
        // The progress function returns false to stop. It agrees while the count is below 10 and
        // refuses from 10 on, with records already read and more to come. A stopped run makes
        // convert return false, unlike a refused file or a failed record.
        EXPECT_FALSE(firm.convert(db, {{QStringLiteral("GSTRED"), {}, QStringLiteral("ConvertDosStred")}}, protocol,
                                  [](int n, int, const QString &) { return n < 10; }));
        // Both the rows already written and the emptying of the list have to be undone for this to
        // hold.
        EXPECT_EQ(rows(db, "SELECT Stredisko, Nazev FROM LSTRED ORDER BY Stredisko"), before);
    });
}

namespace {

// The company's opening values as the company parameters leave them.
TBoFirma &openingCompany(TDatabase &db, TBoFirma *firma)
{
    // Most settings go straight into the table, while the opening date is set on the company
    // object only. The object is passed in already opened, so it was opened before this UPDATE.
    // The pointer is dereferenced without a check and must not be null.
    db.ExecSQL(QStringLiteral("UPDATE LFIRMA SET UcetPocatecniRozvazny = '701000', DruhPS = 'PMO', Mena = 'CZK', "
                              "PouzitCiziMeny = ?"),
               {false});
    // The opening documents and vouchers carry this date, which the expected rows show as
    // 2004-01-01.
    firma->DatumOtevUcetKnih = QDate(2004, 1, 1);
    return *firma;
}

// The chart in two layouts. The records are the same in both and name CountAU even when the layout
// has no such field, so only its presence in the layout differs between the accepted and the
// refused file.
TVuvoTestFile rozvrhFile(bool withCountAU)
{
    std::vector<TVuvoTestField> layout{{QStringLiteral("Účet"), TVuvoKind::A, 6},   {QStringLiteral("Název"), TVuvoKind::A, 30},
                                       {QStringLiteral("TypÚčtu"), TVuvoKind::A, 1}, {QStringLiteral("PS_MD"), TVuvoKind::R},
                                       {QStringLiteral("PS_D"), TVuvoKind::R},       {QStringLiteral("Sald"), TVuvoKind::B},
                                       {QStringLiteral("Daň"), TVuvoKind::B}};
    if (withCountAU)
        layout.push_back({QStringLiteral("CountAU"), TVuvoKind::R});
    TVuvoTestFile file(layout, true);
    // 221000 has two analytic sub-accounts, so its balance of 10000 brings no document; 221001
    // carries the same balance itself and brings one. 311000 has a balance on both sides and
    // brings two. 395000 has a negative debit balance and a type of one blank. 501000 has no
    // balance and brings none.
    const struct
    {
        const char *ucet, *nazev, *typ;
        double md, d, countAU;
        bool sald, dan;
    } source[] = {{"211000", "Pokladna", "A", 5000, 0, 0, false, false},
                  {"221000", "Bankovní účty", "A", 10000, 0, 2, false, false},
                  {"221001", "Banka KB", "A", 10000, 0, 0, false, false},
                  {"311000", "Odběratelé", "A", 1200, 200, 0, true, false},
                  {"395000", "Vnitřní zúčtování", " ", -300, 0, 0, false, false},
                  {"501000", "Spotřeba materiálu", "N", 0, 0, 0, false, true}};
    for (const auto &r : source)
        file.Append({{QStringLiteral("Účet"), QLatin1String(r.ucet)}, {QStringLiteral("Název"), QString::fromUtf8(r.nazev)},
                     {QStringLiteral("TypÚčtu"), QLatin1String(r.typ)}, {QStringLiteral("PS_MD"), r.md},
                     {QStringLiteral("PS_D"), r.d}, {QStringLiteral("Sald"), r.sald}, {QStringLiteral("Daň"), r.dan},
                     {QStringLiteral("CountAU"), r.countAU}});
    return file;
}

// Sorted by the number within the series, so the expected lists also show in which order the
// documents were numbered.
const char kOpeningDocs[] = "SELECT Doklad, UcetMD, UcetD, CastkaVlastni, Castka, Text, Druh, KdyUcPripad, Uctovano, "
                            "ZpusobUctovani FROM CINTDOKL WHERE DoklRada = 'ps' ORDER BY DoklCislo";

} // namespace

// The chart of accounts with the opening balances of accounts without analytic sub-accounts as internal
// documents "ps", the debit one first, a negative balance too; a type of one blank is "other".
TEST_F(LedgerListsImport, ChartWithOpeningBalanceDocuments)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        QTemporaryDir dir;
        LedgerDosFirm firm(dir.path(), 9);
        // Set before convert, because the opening documents need the company's opening date, which
        // is set on this object.
        firm.firma = &openingCompany(db, dmS().Company().OpenFirma());
        firm.add(QStringLiteral("GROZVRH"), rozvrhFile(true));
        TImportProtocol protocol;
        EXPECT_TRUE(firm.convert(db, QStringLiteral("GROZVRH"), QStringLiteral("ConvertDosRozvrh"), protocol));
        // The account is split into its first three digits and the rest, 221001 into 221 and 001.
        // All six accounts are stored, also those without an opening document, and the blank type
        // of 395000 has become O.
        EXPECT_EQ(rows(db, "SELECT Ucet, SU, AU, Nazev, TypUctu, Saldokontni, Danovy FROM LROZVRH ORDER BY Ucet"),
                  (QStringList{"211000|211|000|Pokladna|A|0|0", "221000|221|000|Bankovní účty|A|0|0",
                               "221001|221|001|Banka KB|A|0|0", "311000|311|000|Odběratelé|A|1|0",
                               "395000|395|000|Vnitřní zúčtování|O|0|0", "501000|501|000|Spotřeba materiálu|N|0|1"}));
        // A debit balance puts the account on the debit side against 701000, a credit balance
        // swaps the two, as ps0002 and ps0003 show for 311000. The negative balance of 395000
        // stays on its side with its sign. The amount is in the company's own currency and the
        // other amount column is 0.00.
        EXPECT_EQ(rows(db, kOpeningDocs),
                  (QStringList{"ps0000|211000|701000|5000.00|0.00|Počáteční stav účtu 211000|PMO|2004-01-01|A|A",
                               "ps0001|221001|701000|10000.00|0.00|Počáteční stav účtu 221001|PMO|2004-01-01|A|A",
                               "ps0002|311000|701000|1200.00|0.00|Počáteční stav účtu 311000|PMO|2004-01-01|A|A",
                               "ps0003|701000|311000|200.00|0.00|Počáteční stav účtu 311000|PMO|2004-01-01|A|A",
                               "ps0004|395000|701000|-300.00|0.00|Počáteční stav účtu 395000|PMO|2004-01-01|A|A"}));
        // The count is of accounts, six, not of the five documents they brought.
        EXPECT_EQ(protocol.mid(1), (QStringList{"Import účetního rozvrhu", "přeneseno záznamů: 6"}));
    });
}

// An account whose opening document cannot be written is left out with its documents; the next account's
// documents take the numbers on.
TEST_F(LedgerListsImport, AnAccountAndItsDocumentsGoTogether)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        QTemporaryDir dir;
        LedgerDosFirm firm(dir.path(), 9);
        firm.firma = &openingCompany(db, dmS().Company().OpenFirma());
        firm.add(QStringLiteral("GROZVRH"), rozvrhFile(true));
        TImportProtocol protocol;
        {
            // the credit balance of 311000 fails after its debit one was written
            RefusedWrite refused(db, QStringLiteral("CINTDOKL"), RefusedWrite::Kind::Insert, QStringLiteral("UcetD"),
                                 QStringLiteral("311000"));
            // The debit document of 311000 has that account in UcetMD and is let through; the
            // credit one has it in UcetD and is refused. The block ends right after the
            // conversion, so the refusal does not outlast it.
            EXPECT_TRUE(firm.convert(db, QStringLiteral("GROZVRH"), QStringLiteral("ConvertDosRozvrh"), protocol));
        }
        // The account had been read and its first document written, but all of it is taken back
        // with the second document.
        EXPECT_EQ(rows(db, "SELECT Ucet FROM LROZVRH WHERE Ucet = '311000'"), QStringList{});
        // 395000 gets ps0002, the number that the withdrawn debit document of 311000 had used. The
        // numbering leaves no gap for an account that failed.
        EXPECT_EQ(rows(db, "SELECT Doklad, UcetMD, UcetD FROM CINTDOKL WHERE DoklRada = 'ps' ORDER BY DoklCislo"),
                  (QStringList{"ps0000|211000|701000", "ps0001|221001|701000", "ps0002|395000|701000"}));
        // The checks below index the third line and count back from the end, so the length is
        // asserted first.
        ASSERT_GE(protocol.size(), 4);
        EXPECT_EQ(protocol[2], QStringLiteral("311000 Odběratelé"));
        // Five of the six accounts came over. The failed one counts once as an error and once as
        // not transferred, however many documents it had.
        EXPECT_EQ(protocol.mid(protocol.size() - 3), (QStringList{"přeneseno záznamů: 5", "chyb: 1", "nepřeneseno: 1"}));
    });
}

// A layout without the count of analytic sub-accounts cannot tell which accounts bring opening documents:
// the file is refused and the company's chart stays.
TEST_F(LedgerListsImport, AChartWithoutTheAnalyticsCountIsRefused)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        const QStringList chart = rows(db, "SELECT Ucet, Nazev FROM LROZVRH ORDER BY Ucet");
        // An empty chart would make the later comparison meaningless, since a chart that had been
        // emptied would then look the same.
        ASSERT_FALSE(chart.isEmpty());
        QTemporaryDir dir;
        LedgerDosFirm firm(dir.path(), 9);
        firm.firma = &openingCompany(db, dmS().Company().OpenFirma());
        // The only difference from the accepted chart is the absent field CountAU in the layout.
        firm.add(QStringLiteral("GROZVRH"), rozvrhFile(false));
        TImportProtocol protocol;
        firm.convert(db, QStringLiteral("GROZVRH"), QStringLiteral("ConvertDosRozvrh"), protocol);
        EXPECT_TRUE(protocol.join(u'\n').contains(
            QStringLiteral("Nebyly nalezeny definice údajů pro %1").arg(firm.path(QStringLiteral("GROZVRH")))))
            << protocol.join(u'\n').toStdString();
        EXPECT_EQ(rows(db, "SELECT Ucet, Nazev FROM LROZVRH ORDER BY Ucet"), chart);
        // The refusal comes before any account is read, so no opening document of the series "ps"
        // exists either.
        EXPECT_EQ(rows(db, kOpeningDocs), QStringList{});
    });
}

// The account classes of version 7: the old names of the fields, a blank type is "other", an empty class
// is left out.
TEST_F(LedgerListsImport, AccountClassesOfVersionSeven)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        QTemporaryDir dir;
        LedgerDosFirm firm(dir.path(), 7);
        // The field names are spelled exactly as version 7 has them, "Trída" and "TypUctu" with
        // part of the accents left out. They are looked up by name, so correcting the spelling
        // would change what is tested.
        TVuvoTestFile file({{QStringLiteral("Trída"), TVuvoKind::A, 1}, {QStringLiteral("Název"), TVuvoKind::A, 30},
                            {QStringLiteral("TypUctu"), TVuvoKind::A, 1}},
                           true);
        file.Append({{QStringLiteral("Trída"), QStringLiteral("0")}, {QStringLiteral("Název"), QStringLiteral("Dlouhodobý majetek")},
                     {QStringLiteral("TypUctu"), QStringLiteral("A")}});
        file.Append({{QStringLiteral("Trída"), QStringLiteral("7")}, {QStringLiteral("Název"), QStringLiteral("Závěrkové účty")},
                     {QStringLiteral("TypUctu"), QStringLiteral(" ")}});
        file.Append({{QStringLiteral("Název"), QStringLiteral("Bez třídy")}, {QStringLiteral("TypUctu"), QStringLiteral("A")}});
        firm.add(QStringLiteral("GUCTTR"), file);
        TImportProtocol protocol;
        EXPECT_TRUE(firm.convert(db, QStringLiteral("GUCTTR"), QStringLiteral("ConvertDosTridy"), protocol));
        // The blank type of class 7 comes out as O and the record without a class is not here.
        EXPECT_EQ(rows(db, "SELECT Trida, Nazev, TypUctu FROM LTRIDY ORDER BY Trida"),
                  (QStringList{"0|Dlouhodobý majetek|A", "7|Závěrkové účty|O"}));
        EXPECT_EQ(protocol.mid(1), (QStringList{"Import účtových tříd", "přeneseno záznamů: 2", "nepřeneseno: 1"}));
    });
}

TEST(LedgerListsRules, SeriesAgendaFromAccountAndCode)
{
    // Going by the names of the cases, the first flag says that a company is open and the second
    // that it keeps double-entry books. The third is off in both.
    TImportDokladBooks pu{true, true, false};
    TImportDokladBooks ju{true, false, false};
    const struct
    {
        const char *name;
        // A reference, so pu and ju are not copied. The last case binds it to a temporary, which
        // lives as long as the array because initialising an aggregate in braces extends its life.
        const TImportDokladBooks &books;
        // In double-entry books the account is asked first: 211100 gives P and 221000 gives B even
        // with the code P, 311000 and 321000 give PZ. Another account leaves it to the code, which
        // is trimmed and compared without case, so " v " gives P. In single-entry books the
        // account 211000 is ignored and the unknown code X ends in ID, which is also the answer
        // without an open company.
        const char *code, *account, *agenda;
    } cases[] = {{"double entry: cash account", pu, "X", "211100", "P"},
                 {"double entry: bank account over the code", pu, "P", "221000", "B"},
                 {"double entry: receivables", pu, "FV", "311000", "PZ"},
                 {"double entry: payables", pu, "FP", "321000", "PZ"},
                 {"double entry: other account by the code", pu, " v ", "395000", "P"},
                 {"single entry: the account does not count", ju, "X", "211000", "ID"},
                 {"single entry: bank code", ju, "b", "", "B"},
                 {"single entry: receipt code", ju, "D", "", "P"},
                 {"no company open", TImportDokladBooks{}, "B", "221000", "ID"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetRadaAgenda(c.books, QLatin1String(c.code), QLatin1String(c.account)), QLatin1String(c.agenda));
    }
}

namespace {

TVuvoTestFile doklRadyFile()
{
    TVuvoTestFile file({{QStringLiteral("Dokl"), TVuvoKind::A, 5},
                        {QStringLiteral("Název"), TVuvoKind::A, 30},
                        {QStringLiteral("Číslo"), TVuvoKind::R},
                        {QStringLiteral("Účet"), TVuvoKind::A, 6},
                        {QStringLiteral("Plus1"), TVuvoKind::B},
                        {QStringLiteral("PZ"), TVuvoKind::A, 1},
                        {QStringLiteral("D2"), TVuvoKind::A, 1},
                        {QStringLiteral("Sy"), TVuvoKind::A, 1},
                        {QStringLiteral("Pár"), TVuvoKind::A, 1},
                        {QStringLiteral("Měna"), TVuvoKind::A, 3},
                        {QStringLiteral("PS"), TVuvoKind::R}},
                       true);
    // "PP/" has a slash to be taken off and a next number of 12.7, which is cut to 0012. 12345 is
    // longer than the four digits the others are padded to and stays whole. BE has a foreign
    // currency and an opening balance. P has the account 221000, so its agenda is B despite its
    // code. VN has a balance but neither a cash nor a bank account.
    const struct
    {
        const char *dokl, *nazev;
        double cislo;
        const char *ucet, *pz, *mena;
        double ps;
    } source[] = {{"PP/", "Pokladna", 12.7, "211000", "", "", 5000},
                  {"BE", "Banka EUR", 3, "221100", "", "EUR", 1000},
                  {"FV", "Vydané faktury", 12345, "604000", "Z", "", 0},
                  {"P", "Bankovní výpisy", 1, "221000", "", "CZK", 0},
                  {"", "Bez kódu", 1, "", "", "", 0},
                  {"VN", "Vnitřní", 1, "395000", "", "", 700}};
    for (const auto &r : source)
        file.Append({{QStringLiteral("Dokl"), QLatin1String(r.dokl)}, {QStringLiteral("Název"), QString::fromUtf8(r.nazev)},
                     {QStringLiteral("Číslo"), r.cislo}, {QStringLiteral("Účet"), QLatin1String(r.ucet)},
                     {QStringLiteral("PZ"), QLatin1String(r.pz)}, {QStringLiteral("Měna"), QLatin1String(r.mena)},
                     {QStringLiteral("PS"), r.ps}});
    return file;
}

} // namespace

// The DOS series in double-entry books with the slash option: a series of the file replaces the
// company's (looked up with its slash), the others stay, "ps" is added; a cash series' opening balance
// becomes its voucher 0000 in place of the account's internal opening document, a foreign bank series'
// a statement without an amount in the company's currency, and the company uses foreign currencies.
TEST_F(LedgerListsImport, SeriesWithCashAndBankOpeningBalances)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada IN ('ps', 'PP/', 'PP', 'BE', 'FV', 'P', 'VN', 'ZU')"));
        // The old series is stored under "PP/", the spelling in the file, while the new one is
        // stored as PP. The replacement therefore has to look for the code before its slash is
        // removed. ZU is not in the file and has to stay.
        db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda) VALUES ('PP/', 'Stará pokladna', 'P'), "
                                  "('ZU', 'Zůstane', 'ID')"));
        // A cash voucher of another series. The check further down expects PP0000 as the only
        // voucher, so this one must be gone after the conversion.
        db.ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, Doklad) VALUES ('XP', '0001', 'XP0001')"));
        QTemporaryDir dir;
        LedgerDosFirm firm(dir.path(), 9);
        firm.firma = &openingCompany(db, dmS().Company().OpenFirma());
        // With this option the slash after a series code is dropped; it has to be set before
        // convert, which copies it into the run.
        firm.options = 0x0100;
        // the chart's opening documents of the cash and an internal account
        firm.add(QStringLiteral("GROZVRH"), rozvrhFile(true));
        firm.add(QStringLiteral("GDOKLADY"), doklRadyFile());
        TImportProtocol protocol;
        // The chart has to come first. It writes the internal opening document ps0000 for 211000,
        // which the cash series PP then replaces with a voucher of its own.
        EXPECT_TRUE(firm.convert(db,
                                 {{QStringLiteral("GROZVRH"), {}, QStringLiteral("ConvertDosRozvrh")},
                                  {QStringLiteral("GDOKLADY"), {}, QStringLiteral("ConvertDosDoklRady")}},
                                 protocol));
        // The rows are sorted here and not by the database, so the order is by character value
        // whatever the collation. Since the bar sorts after the letters, "PP|" comes before "P|",
        // and the lower-case "ps" comes last.
        QStringList series = rows(db, "SELECT Rada, Nazev, PristiCislo, Ucet, Agenda, Mena, PS FROM LDOKLADY "
                                      "WHERE Rada IN ('ps', 'PP/', 'PP', 'BE', 'FV', 'P', 'VN', 'ZU')");
        series.sort();
        // Series without a currency get the company's, CZK. The slash is gone from PP, there is no
        // second row under "PP/", ZU is untouched and "ps" was added.
        EXPECT_EQ(series, (QStringList{"BE|Banka EUR|0003|221100|B|EUR|1000.00", "FV|Vydané faktury|12345|604000|PZ|CZK|0.00",
                                       "PP|Pokladna|0012|211000|P|CZK|5000.00", "P|Bankovní výpisy|0001|221000|B|CZK|0.00",
                                       "VN|Vnitřní|0001|395000|ID|CZK|700.00", "ZU|Zůstane|||ID||",
                                       "ps|Počáteční zůstatky účtů|0001||ID||0.00"}));
        // The opening balance of 5000 as voucher 0000 of its series, posted 211000 against 701000
        // with the kind PMO, dated by the opening date.
        EXPECT_EQ(rows(db, "SELECT Doklad, KdyUcPripad, Castka, CastkaVlastni, SmerPlatby, Druh, Sloupec, UcetMD, UcetD, Text, "
                           "Uctovano FROM CPOKL"),
                  QStringList{"PP0000|2004-01-01|5000.00|5000.00|P|PMO|21|211000|701000|Počáteční stav dokladové řady PP|A"});
        EXPECT_EQ(rows(db, "SELECT Doklad, KdyVystaveno FROM CBANKA"), QStringList{"BE0000|2004-01-01"});
        // The 1000 is in EUR, so it stands in Castka, and the amount in the company's own currency
        // is 0.00.
        EXPECT_EQ(rows(db, "SELECT DoklRada, DoklCislo, Klic, Castka, CastkaVlastni, UcetMD FROM CBANKAP"),
                  QStringList{"BE|0000|0|1000.00|0.00|221100"});
        // ps0000, the chart's document for 211000, is gone because the cash voucher now carries
        // that balance; leaving both would open the account twice. The other documents keep their
        // numbers. The balance of 700 on the series VN brings nothing, and 395000 keeps the
        // document from the chart.
        EXPECT_EQ(rows(db, "SELECT Doklad, UcetMD FROM CINTDOKL WHERE DoklRada = 'ps' ORDER BY DoklCislo"),
                  (QStringList{"ps0001|221001", "ps0002|311000", "ps0003|701000", "ps0004|395000"}));
        // It was set to false at the start. The series in EUR has turned it on.
        EXPECT_EQ(rows(db, "SELECT PouzitCiziMeny FROM LFIRMA"), QStringList{"1"});
        // The protocol begins with the lines of the chart, so the part of the series is found by
        // its caption.
        const qsizetype caption = protocol.indexOf(QStringLiteral("Import seznamu dokladových řad"));
        ASSERT_GE(caption, 0) << protocol.join(u'\n').toStdString();
        // Five of the six records; the added "ps" and the opening vouchers are not counted.
        EXPECT_EQ(protocol.mid(caption),
                  (QStringList{"Import seznamu dokladových řad", "přeneseno záznamů: 5", "nepřeneseno: 1"}));
    });
}

// The sibling product's series: the list emptied, the agenda by the kind of payment, and the slash the
// sibling program wrote after a code kept unless the option takes it away.
TEST_F(LedgerListsImport, SiblingSeries)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        db.ExecSQL(QStringLiteral("UPDATE LFIRMA SET Mena = 'CZK'"));
        TVuvoTestFile file({{QStringLiteral("Doklad"), TVuvoKind::A, 4}, {QStringLiteral("NazevDokladu"), TVuvoKind::A, 30},
                            {QStringLiteral("Cislo"), TVuvoKind::R}, {QStringLiteral("Plat"), TVuvoKind::A, 1}},
                           true);
        const struct
        {
            const char *doklad, *plat;
        } source[] = {{"BV", "B"}, {"PH", "H"}, {"PC", "C"}, {"ID", "I"}, {"FV", "O"}, {"FP", "P"}, {"OST", "X"}, {"  ", "B"}};
        for (const auto &r : source)
            file.Append({{QStringLiteral("Doklad"), QLatin1String(r.doklad)},
                         {QStringLiteral("NazevDokladu"), QStringLiteral("Řada %1").arg(QLatin1String(r.plat))},
                         {QStringLiteral("Cislo"), 7.0}, {QStringLiteral("Plat"), QLatin1String(r.plat)}});
        // Only the currency is filled in, and it is the one that the stored series show.
        TLedgerOpening opening;
        opening.Mena = QStringLiteral("CZK");
        TImportProtocol protocol;
        // The last argument chooses the spelling of the code. With false the file's BV is stored
        // as "BV/", with true as it stands.
        EXPECT_TRUE(ConvertVuvoTestFile(db, file, VexoDoklRadyConverter(db, opening, false), protocol));
        EXPECT_EQ(rows(db, "SELECT Rada, Agenda, PristiCislo, Mena FROM LDOKLADY ORDER BY Rada"),
                  (QStringList{"BV/|B|0007|CZK", "FP/|PF|0007|CZK", "FV/|VF|0007|CZK", "ID/|ID|0007|CZK", "OST/|PZ|0007|CZK",
                               "PC/|P|0007|CZK", "PH/|P|0007|CZK"}));
        // The refused series is named by its name alone, "Řada B", because its code is blank.
        EXPECT_EQ(protocol, (QStringList{"Import seznamu dokladových řad", " Řada B",
                                         "  chyba: Dokladová řada s nevyplněným označením se nepřevádí",
                                         "přeneseno záznamů: 7", "nepřeneseno: 1"}));
        protocol.clear();
        EXPECT_TRUE(ConvertVuvoTestFile(db, file, VexoDoklRadyConverter(db, opening, true), protocol));
        // The first conversion left "FP/" and "FV/" behind, and both would match this pattern.
        // Only the two codes without a slash are found, so the list was emptied before the second
        // one was written.
        EXPECT_EQ(rows(db, "SELECT Rada FROM LDOKLADY WHERE Rada LIKE 'F%' ORDER BY Rada"), (QStringList{"FP", "FV"}));
    });
}

namespace {

// Up to version 9 the parameters hold the company's name, address, number and bank account. From
// version 10 these are replaced by the short code and a flag, and the rest of the fields are
// common. The records name the fields of both layouts, and those outside the chosen layout have no
// effect.
TVuvoTestFile shrParFile(int version)
{
    std::vector<TVuvoTestField> layout;
    const auto text = [&layout](const char *name, int size) { layout.push_back({QString::fromUtf8(name), TVuvoKind::A, size}); };
    const auto flag = [&layout](const char *name) { layout.push_back({QString::fromUtf8(name), TVuvoKind::B}); };
    if (version < 10) {
        text("Firma", 40), text("Oddělení", 30), text("Ulice", 25), text("Telefon", 20), text("Fax", 20), text("PSČ", 6),
            text("Místo", 30), text("IČO10", 10), text("DIČ", 14), text("Účet", 30), text("SpecSym", 10), flag("PlátceDPH");
    } else {
        text("ZkrFy", 10), flag("MaláOrg");
    }
    text("TypOrg", 1), flag("S"), flag("V"), flag("Z"), text("Měna", 3), flag("ZaoDPH"), text("PrefVarSym", 2),
        text("PrefKonSym", 2), text("ÚčetPočRoz", 6), text("ÚčetKonRoz", 6);
    layout.push_back({QStringLiteral("DatOtevKni"), TVuvoKind::D});
    TVuvoTestFile file(layout, true);
    // Two records, of which the conversion may use only the first. The second has another name, so
    // it would show if it were used. The opening date is written as a number of days with 1
    // January of year 1 as day 1: 1 January 2004 is 731580 days later and so has the value 731581.
    // Without the added 1 the date would come out a day early.
    for (const char *nazev : {"Alfa stavby s.r.o.", "Druhý záznam"})
        file.Append({{QStringLiteral("Firma"), QString::fromUtf8(nazev)}, {QStringLiteral("Oddělení"), QStringLiteral("Účtárna")},
                     {QStringLiteral("Ulice"), QStringLiteral("Dlouhá 5")}, {QStringLiteral("PSČ"), QStringLiteral("602 00")},
                     {QStringLiteral("Místo"), QStringLiteral("Brno")}, {QStringLiteral("IČO10"), QStringLiteral("0012345678")},
                     {QStringLiteral("DIČ"), QStringLiteral("CZ12345678")}, {QStringLiteral("Účet"), QStringLiteral(" 123456789 / 0100 ")},
                     {QStringLiteral("SpecSym"), QStringLiteral("77")}, {QStringLiteral("PlátceDPH"), true},
                     {QStringLiteral("ZkrFy"), QStringLiteral("ALFA")}, {QStringLiteral("MaláOrg"), true},
                     {QStringLiteral("S"), true}, {QStringLiteral("Z"), true}, {QStringLiteral("Měna"), QStringLiteral("CZK")},
                     {QStringLiteral("ZaoDPH"), true}, {QStringLiteral("ÚčetPočRoz"), QStringLiteral("701000")},
                     {QStringLiteral("ÚčetKonRoz"), QStringLiteral("702000")},
                     {QStringLiteral("DatOtevKni"), double(QDate(2004, 1, 1).toJulianDay() - QDate(1, 1, 1).toJulianDay() + 1)}});
    return file;
}

// The three flags at the start come from the fields S, V and Z of the parameters. The same
// statement is used to compare the settings before and after a refused write.
const char kFirmaSettings[] = "SELECT Strediska, Vykony, Zakazky, Mena, ZaokDPHNahoru, UcetPocatecniRozvazny, "
                              "UcetKonecnyRozvazny, DruhPS FROM LFIRMA";

} // namespace

// The parameters of version 9: only the first record; the company's identity and main bank account, its
// settings with "PMO" as the kind of opening balances, and "OK" in the protocol.
TEST_F(LedgerListsImport, CompanyParametersUpToVersionNine)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        // Emptied so that the one account expected below can only come from the parameters.
        db.ExecSQL(QStringLiteral("DELETE FROM LFIRMAUC"));
        TBoFirma &firma = *dmS().Company().OpenFirma();
        QTemporaryDir dir;
        LedgerDosFirm firm(dir.path(), 9);
        firm.firma = &firma;
        // The folder in which the conversion may leave its own notes. The test of version 10 uses
        // the same setting and reads the file written there.
        firm.workFolder = dir.path();
        firm.add(QStringLiteral("GSHRPAR"), shrParFile(9));
        TImportProtocol protocol;
        EXPECT_TRUE(firm.convert(db, QStringLiteral("GSHRPAR"), QStringLiteral("ConvertDosFirma"), protocol));
        // A parameters file ends with "OK" in place of the counts that the list files have.
        EXPECT_EQ(protocol.mid(1), (QStringList{"Import parametrů firmy", "OK"}));
        // The number loses its leading zeros, "0012345678" becoming 12345678. The account "
        // 123456789 / 0100 " is split at the slash and both parts are trimmed. The record leaves
        // TypOrg empty, and the company gets P.
        EXPECT_EQ(QStringList({firma.Nazev, firma.Oddeleni, firma.PSC, firma.ICO, firma.DIC, firma.BaUcet, firma.KodBanky,
                               firma.SpecSym, firma.TypOrganizace, firma.DatumOtevUcetKnih.toString(Qt::ISODate)})
                      .join(u'|'),
                  QStringLiteral("Alfa stavby s.r.o.|Účtárna|602 00|12345678|CZ12345678|123456789|0100|77|P|2004-01-01"));
        EXPECT_TRUE(firma.PlatDPH);
        // S and Z are set in the record and V is not, hence 1|0|1. PMO is not in the file; the
        // conversion sets it.
        EXPECT_EQ(rows(db, kFirmaSettings), QStringList{"1|0|1|CZK|1|701000|702000|PMO"});
        EXPECT_EQ(rows(db, "SELECT NazevUctu, BaUcet, KodBanky, SpecSym, Hlavni FROM LFIRMAUC"),
                  QStringList{"1|123456789|0100|77|1"});
    });
}

// From version 10 the parameters leave the company's short code for its own entry of the address book,
// which then gives the company its identity (all ten characters of its number) and main bank account.
TEST_F(LedgerListsImport, OwnCompanyFromTheAddressBookFromVersionTen)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        db.ExecSQL(QStringLiteral("DELETE FROM LFIRMAUC"));
        TBoFirma &firma = *dmS().Company().OpenFirma();
        // The name before the conversion, kept so that the test can check below that the company
        // had one.
        const QString nazev = firma.Nazev;
        QTemporaryDir dir;
        LedgerDosFirm firm(dir.path(), 10);
        firm.firma = &firma;
        firm.workFolder = dir.path();
        // With version 10 the parameters carry no name or address, just the short code ALFA, so
        // the identity has to come from the address book.
        firm.add(QStringLiteral("GSHRPAR"), shrParFile(10));
        TVuvoTestFile adresy({{QStringLiteral("ZkrFy"), TVuvoKind::A, 10},    {QStringLiteral("Firma"), TVuvoKind::A, 40},
                              {QStringLiteral("Oddělení"), TVuvoKind::A, 30}, {QStringLiteral("Jméno"), TVuvoKind::A, 40},
                              {QStringLiteral("Ulice"), TVuvoKind::A, 25},    {QStringLiteral("PSČ"), TVuvoKind::A, 6},
                              {QStringLiteral("Místo"), TVuvoKind::A, 30},    {QStringLiteral("Stát"), TVuvoKind::A, 4},
                              {QStringLiteral("Telefon"), TVuvoKind::A, 20},  {QStringLiteral("Fax"), TVuvoKind::A, 20},
                              {QStringLiteral("IČO10"), TVuvoKind::A, 10},    {QStringLiteral("DIČ"), TVuvoKind::A, 14},
                              {QStringLiteral("Plát_DPH"), TVuvoKind::B},     {QStringLiteral("Účet"), TVuvoKind::A, 30},
                              {QStringLiteral("Spec_Sym"), TVuvoKind::A, 10}, {QStringLiteral("Kód"), TVuvoKind::A, 10},
                              {QStringLiteral("TypSlevy"), TVuvoKind::A, 5},  {QStringLiteral("Splatnost"), TVuvoKind::R},
                              {QStringLiteral("Poznámka"), TVuvoKind::A, 60}},
                             true);
        // The name field holds a title, a first name, a surname and a title behind it, and is
        // split into four columns. A number made of zeros is stored as empty. From "12345/01" the
        // number is kept and the bank code is left empty. The note is cut to 30 characters and so
        // ends in "znak".
        adresy.Append({{QStringLiteral("ZkrFy"), QStringLiteral("ODB1")}, {QStringLiteral("Firma"), QStringLiteral("Odběratel a.s.")},
                       {QStringLiteral("Jméno"), QStringLiteral("Ing.Jan Novák, CSc.")}, {QStringLiteral("IČO10"), QStringLiteral("0000000000")},
                       {QStringLiteral("Účet"), QStringLiteral("12345/01")}, {QStringLiteral("Splatnost"), 14.0},
                       {QStringLiteral("Poznámka"), QStringLiteral("Poznámka delší než třicet znaků se zkrátí")}});
        // The company's own entry stands second, so it has to be found by its code and not by its
        // place. Its fields repeat what version 9 keeps in the parameters.
        adresy.Append({{QStringLiteral("ZkrFy"), QStringLiteral("ALFA")}, {QStringLiteral("Firma"), QStringLiteral("Alfa stavby s.r.o.")},
                       {QStringLiteral("Místo"), QStringLiteral("Brno")}, {QStringLiteral("IČO10"), QStringLiteral("0012345678")},
                       {QStringLiteral("Plát_DPH"), true}, {QStringLiteral("Účet"), QStringLiteral("123456789/0100")},
                       {QStringLiteral("Spec_Sym"), QStringLiteral("77")}});
        firm.add(QStringLiteral("GADRESY"), adresy);
        TVuvoTestFile ucty({{QStringLiteral("ZkrFy"), TVuvoKind::A, 10}, {QStringLiteral("Název"), TVuvoKind::A, 30},
                            {QStringLiteral("Spec_Sym"), TVuvoKind::A, 10}, {QStringLiteral("Účet"), TVuvoKind::A, 30}},
                           true);
        ucty.Append({{QStringLiteral("ZkrFy"), QStringLiteral("ODB1")}, {QStringLiteral("Název"), QStringLiteral("Hlavní")},
                     {QStringLiteral("Účet"), QStringLiteral("12345/0300")}});
        firm.add(QStringLiteral("GADRUCT"), ucty);
        TImportProtocol protocol;
        // The order matters: the parameters leave the short code behind, the address book needs it
        // to recognise the company's own entry, and the further bank accounts refer to the firms
        // of the address book.
        EXPECT_TRUE(firm.convert(db,
                                 {{QStringLiteral("GSHRPAR"), {}, QStringLiteral("ConvertDosFirma")},
                                  {QStringLiteral("GADRESY"), {}, QStringLiteral("ConvertDosAdresy")},
                                  {QStringLiteral("GADRUCT"), {}, QStringLiteral("ConvertDosAdrUct")}},
                                 protocol));
        // The code is kept at the full width of its field, four letters and six blanks. A
        // comparison with the code of an address has to reckon with the padding.
        EXPECT_EQ(TExIniFile(ImportIniFile(dir.path())).ReadString(QStringLiteral("GLOBAL"), QStringLiteral("ZkrFy"), QString()),
                  QStringLiteral("ALFA      "));
        EXPECT_EQ(rows(db, "SELECT MalaOrg FROM MPARZPR"), QStringList{"1"});
        // In the address book the number of ALFA has lost its leading zeros. None of the rows is
        // marked as a supplier.
        EXPECT_EQ(rows(db, "SELECT Firma, Nazev, Titul, KrestniJmeno, Prijmeni, ZaPrijmenim, ICO, BaUcet, KodBanky, Splatnost, "
                           "Poznamka, Dodavatel FROM LADRESY ORDER BY Firma"),
                  (QStringList{"ALFA|Alfa stavby s.r.o.|||||12345678|123456789|0100|0||0",
                               "ODB1|Odběratel a.s.|Ing.|Jan|Novák|CSc.||12345||14|Poznámka delší než třicet znak|0"}));
        // Here the account stays in one piece, "12345/0300", while the main account in the address
        // book is split.
        EXPECT_EQ(rows(db, "SELECT Firma, Nazev, BaUcet FROM LADRUCT"), QStringList{"ODB1|Hlavní|12345/0300"});
        EXPECT_NE(nazev, QString());
        // The company object keeps all ten characters of the number, unlike the row of the address
        // book made from the same record.
        EXPECT_EQ(QStringList({firma.Nazev, firma.Misto, firma.ICO, firma.BaUcet, firma.KodBanky, firma.SpecSym}).join(u'|'),
                  QStringLiteral("Alfa stavby s.r.o.|Brno|0012345678|123456789|0100|77"));
        // The main account is named by its bank code here, whereas the parameters of version 9
        // name it "1".
        EXPECT_EQ(rows(db, "SELECT NazevUctu, BaUcet, KodBanky, SpecSym, Hlavni FROM LFIRMAUC"),
                  QStringList{"0100|123456789|0100|77|1"});
    });
}

// A parameters record that cannot be written whole leaves the settings and the company as they were.
TEST_F(LedgerListsImport, CompanyParametersAreWrittenWholeOrNotAtAll)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        TBoFirma &firma = *dmS().Company().OpenFirma();
        const QString nazev = firma.Nazev;
        // Read after the company object is opened and before the conversion, so that it holds the
        // state the refused write has to leave.
        const QStringList settings = rows(db, kFirmaSettings);
        QTemporaryDir dir;
        LedgerDosFirm firm(dir.path(), 9);
        firm.firma = &firma;
        firm.add(QStringLiteral("GSHRPAR"), shrParFile(9));
        TImportProtocol protocol;
        {
            // Refuses inserts into the table of the company's bank accounts. The settings and the
            // company object may have been changed by then, and both have to go back to their
            // former state.
            RefusedWrite refused(db, QStringLiteral("LFIRMAUC"), RefusedWrite::Kind::Insert);
            EXPECT_TRUE(firm.convert(db, QStringLiteral("GSHRPAR"), QStringLiteral("ConvertDosFirma"), protocol));
        }
        EXPECT_EQ(rows(db, kFirmaSettings), settings);
        EXPECT_EQ(firma.Nazev, nazev);
        // The five lines are the path, the caption, the name of the record, its error and the
        // closing "OK". The second record of the file adds nothing, so a failure of the first does
        // not make the conversion move on to it.
        ASSERT_EQ(protocol.size(), 5) << protocol.join(u'\n').toStdString();
        EXPECT_EQ(protocol[2], QStringLiteral("Alfa stavby s.r.o. "));
        EXPECT_TRUE(protocol[3].startsWith(QStringLiteral("  chyba: ")));
        EXPECT_EQ(protocol[4], QStringLiteral("OK"));
    });
}

// The sibling product's address book: the name split into its parts, the account into number and bank
// code, an unset number left out, the code "00000" refused and named.
TEST_F(LedgerListsImport, SiblingAddressBook)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        std::vector<TVuvoTestField> layout;
        for (const char *name : {"Cislo", "Firma", "Oddeleni", "Jmeno", "Ulice", "PSC", "Misto", "Stat", "Tlf", "Fax", "Ico10",
                                 "Dic", "Banka", "Ucet", "SpecSym", "Kod", "Email"})
            layout.push_back({QLatin1String(name), TVuvoKind::A, 30});
        layout.push_back({QStringLiteral("PlatDPH"), TVuvoKind::B});
        TVuvoTestFile file(layout, true);
        // The form of address before the first name is dropped and not stored as a title. The
        // number of ten zeros is stored as empty, and the account is split at its slash.
        file.Append({{QStringLiteral("Cislo"), QStringLiteral("00012")}, {QStringLiteral("Firma"), QStringLiteral("Beta")},
                     {QStringLiteral("Jmeno"), QStringLiteral("pí.Marie Nová")}, {QStringLiteral("Ico10"), QStringLiteral("0000000000")},
                     {QStringLiteral("Ucet"), QStringLiteral("123456789/0100")}, {QStringLiteral("Email"), QStringLiteral("b@beta.cz")},
                     {QStringLiteral("PlatDPH"), true}});
        // A name of a single word goes into the first name and leaves the surname empty. The
        // account has no slash, and both the account and the bank code come out empty. The number
        // loses its leading zeros.
        file.Append({{QStringLiteral("Cislo"), QStringLiteral("00013")}, {QStringLiteral("Firma"), QStringLiteral("Gama")},
                     {QStringLiteral("Jmeno"), QStringLiteral("Novák")}, {QStringLiteral("Ico10"), QStringLiteral("0087654321")},
                     {QStringLiteral("Ucet"), QStringLiteral("55555")}});
        // A code of zeros stands for an empty one, so the record is refused even though the field
        // is filled.
        file.Append({{QStringLiteral("Cislo"), QStringLiteral("00000")}, {QStringLiteral("Firma"), QStringLiteral("Bez čísla")}});
        TImportProtocol protocol;
        EXPECT_TRUE(ConvertVuvoTestFile(db, file, VexoAdresyConverter(db), protocol));
        EXPECT_EQ(rows(db, "SELECT Firma, Nazev, Titul, KrestniJmeno, Prijmeni, ICO, BaUcet, KodBanky, Email, PlatDPH FROM LADRESY "
                           "ORDER BY Firma"),
                  (QStringList{"00012|Beta||Marie|Nová||123456789|0100|b@beta.cz|1", "00013|Gama||Novák||87654321||||0"}));
        EXPECT_EQ(protocol, (QStringList{"Import adresáře", "00000 Bez čísla",
                                         "  chyba: Firma s nevyplněným označením (00000) se nepřevádí",
                                         "přeneseno záznamů: 2", "nepřeneseno: 1"}));
    });
}

namespace {

// One record of a statement: its row number and the formulas as the old program wrote them. The
// pointers refer to string literals and the text is read as Latin-1, so the formulas have to be
// plain ASCII.
struct VykazSourceRow
{
    double radek;
    const char *typ, *brutto, *korekce;
};

// The values are the same in every record: 100 gross, 40 correction and 90 for the last period.
// The expected rows thus show which value went where. The text has blanks on both sides, which the
// conversion trims. Typ is filled in always but reaches the converter only when the layout has it.
TVuvoTestFile rozvahaFile(bool withTyp, const QList<VykazSourceRow> &source)
{
    std::vector<TVuvoTestField> layout{{QStringLiteral("Řádek"), TVuvoKind::R},       {QStringLiteral("Označení"), TVuvoKind::A, 8},
                                       {QStringLiteral("Text"), TVuvoKind::A, 60},     {QStringLiteral("AlgBruttoR"), TVuvoKind::A, 60},
                                       {QStringLiteral("AlgKorR"), TVuvoKind::A, 60},  {QStringLiteral("Brutto"), TVuvoKind::R},
                                       {QStringLiteral("Korekce"), TVuvoKind::R},      {QStringLiteral("Minule"), TVuvoKind::R}};
    if (withTyp)
        layout.push_back({QStringLiteral("Typ"), TVuvoKind::A, 1});
    TVuvoTestFile file(layout, true);
    for (const VykazSourceRow &r : source)
        file.Append({{QStringLiteral("Řádek"), r.radek}, {QStringLiteral("Označení"), QStringLiteral("A.%1").arg(r.radek)},
                     {QStringLiteral("Text"), QStringLiteral("  Řádek %1  ").arg(r.radek)}, {QStringLiteral("Typ"), QLatin1String(r.typ)},
                     {QStringLiteral("AlgBruttoR"), QLatin1String(r.brutto)}, {QStringLiteral("AlgKorR"), QLatin1String(r.korekce)},
                     {QStringLiteral("Brutto"), 100.0}, {QStringLiteral("Korekce"), 40.0}, {QStringLiteral("Minule"), 90.0}});
    return file;
}

// Spec sorts last, so the gross row B of an asset stands before its correction row K.
const char kAlgoritmy[] = "SELECT VykazId, Radek, Spec, Oznaceni, Text, Vzorec, Hodnota, MinulaHodnota FROM LALGORIT "
                          "WHERE VykazId IN ('RP', 'RZ', 'VP', 'VZ') ORDER BY VykazId, Radek, Spec";

} // namespace

// Version 10 keeps the short and the full balance sheet in a pair of files: both are replaced. An asset row
// of the full form (up to row 60) gives a gross and a correction row; a refused formula is stored behind its
// error text and counted among the errors; a second row of one number is dropped and named.
TEST_F(LedgerListsImport, BalanceSheetAlgorithmsOfBothForms)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        db.ExecSQL(QStringLiteral("DELETE FROM LALGORIT WHERE VykazId IN ('RP', 'RZ')"));
        // A row number that the files do not use. It has to disappear, which shows that the old
        // algorithms of the statement are removed and not just overwritten.
        db.ExecSQL(QStringLiteral("INSERT INTO LALGORIT (VykazId, Radek, Spec, Vzorec) VALUES ('RP', 99, '', 'stary')"));
        QTemporaryDir dir;
        LedgerDosFirm firm(dir.path(), 10);
        // The short form, stored under RZ. Row 53 gives a gross and a correction row, row 54 one
        // row without a mark.
        firm.add(QStringLiteral("UVYKR"), rozvahaFile(false, {{53, "", "311", "391"}, {54, "", "R1+2", ""}}));
        // The full form gets only its data file, with no catalogue row and no layout of its own:
        // it is read under the table name UVYKR. Row 60 is the last one split into two, 61 comes
        // twice, and the colon in the formula of 62 is not allowed.
        firm.old.AddFile(QStringLiteral("UVYKRAUD"), QStringLiteral("BETA.05/UVYKRAUD.000"),
                         rozvahaFile(false, {{60, "", "311..315", "391"}, {61, "", "R1", ""}, {61, "", "R2", ""}, {62, "", "311:315", ""}}));
        TImportProtocol protocol;
        // Both entries have the same table name and converter; the file name in the middle tells
        // them apart and so decides between RZ and RP.
        EXPECT_TRUE(firm.convert(db,
                                 {{QStringLiteral("UVYKR"), QStringLiteral("UVYKR.000"), QStringLiteral("ConvertDosRozvaha")},
                                  {QStringLiteral("UVYKR"), QStringLiteral("UVYKRAUD.000"), QStringLiteral("ConvertDosRozvaha")}},
                                 protocol));
        // An account gets the prefix u, and the correction is negated, 391 becoming -(u391), with
        // 0.00 for the last period. A reference to a row takes in both its gross and its
        // correction, so R1+2 becomes rb1+rk1+rb2+rk2. Of the two rows 61 the first one stayed.
        EXPECT_EQ(rows(db, kAlgoritmy),
                  (QStringList{"RP|60|B|A.60|Řádek 60|u311..315|100.00|90.00", "RP|60|K|A.60|Řádek 60|-(u391)|40.00|0.00",
                               "RP|61||A.61|Řádek 61|rb1+rk1|100.00|90.00",
                               "RP|62||A.62|Řádek 62|Pozice 4. Očekávaný symbol: +,-,),..,<konec>. |100.00|90.00",
                               "RZ|53|B|A.53|Řádek 53|u311|100.00|90.00", "RZ|53|K|A.53|Řádek 53|-(u391)|40.00|0.00",
                               "RZ|54||A.54|Řádek 54|rb1+rk1+rb2+rk2|100.00|90.00"}));
        // Both files have the same caption, so the last one found begins the part of the full
        // form.
        const qsizetype full = protocol.lastIndexOf(QStringLiteral("Import algoritmu pro výkaz Rozvaha (RP,RZ)"));
        ASSERT_GE(full, 0);
        // The counts are of the file's four records. 60, 61 and 62 were transferred, 60 as one
        // although it gives two rows. 62 is counted among the errors as well, since it was stored
        // with its error, and the second 61 is the one not transferred.
        EXPECT_EQ(protocol.mid(full),
                  (QStringList{"Import algoritmu pro výkaz Rozvaha (RP,RZ)", "řádek RP.61  ", "  chyba: Duplicitní číslo řádku",
                               "  vzorec: R2", "řádek RP.62  ", "  chyba: Pozice 4. Očekávaný symbol: +,-,),..,<konec>.",
                               "  vzorec: 311:315", "přeneseno záznamů: 3", "chyb: 1", "nepřeneseno: 1"}));
    });
}

// Up to version 9 one file holds both forms by their Typ; another Typ is skipped and not counted. A file
// that lacks a field leaves the statement's algorithms as they were.
TEST_F(LedgerListsImport, ProfitAndLossAlgorithmsUpToVersionNine)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        db.ExecSQL(QStringLiteral("DELETE FROM LALGORIT WHERE VykazId IN ('VP', 'VZ')"));
        db.ExecSQL(QStringLiteral("INSERT INTO LALGORIT (VykazId, Radek, Spec, Vzorec) VALUES ('VP', 1, '', 'u601')"));
        QTemporaryDir dir;
        LedgerDosFirm firm(dir.path(), 9);
        // The field Minule is left out of the layout; the rest would be enough to give a formula
        // for VP.
        TVuvoTestFile noMinule({{QStringLiteral("Řádek"), TVuvoKind::R}, {QStringLiteral("Označení"), TVuvoKind::A, 8},
                                {QStringLiteral("Text"), TVuvoKind::A, 60}, {QStringLiteral("Typ"), TVuvoKind::A, 1},
                                {QStringLiteral("AlgR"), TVuvoKind::A, 60}, {QStringLiteral("Celkem"), TVuvoKind::R}},
                               true);
        noMinule.Append({{QStringLiteral("Řádek"), 1.0}, {QStringLiteral("Typ"), QStringLiteral("P")}, {QStringLiteral("AlgR"), QStringLiteral("602")}});
        firm.add(QStringLiteral("UVYKV"), noMinule);
        TImportProtocol protocol;
        firm.convert(db, QStringLiteral("UVYKV"), QStringLiteral("ConvertDosVzzOld"), protocol);
        // Neither the old formula u601 was removed nor the file's 602 stored, so the fields are
        // checked before the statement is emptied.
        EXPECT_EQ(rows(db, "SELECT VykazId, Radek, Vzorec FROM LALGORIT WHERE VykazId IN ('VP', 'VZ')"), QStringList{"VP|1|u601"});

        // A new folder and a new firm, because the first installation already has a file and a
        // layout under the same table name.
        QTemporaryDir again;
        LedgerDosFirm second(again.path(), 9);
        TVuvoTestFile file({{QStringLiteral("Řádek"), TVuvoKind::R}, {QStringLiteral("Označení"), TVuvoKind::A, 8},
                            {QStringLiteral("Text"), TVuvoKind::A, 60}, {QStringLiteral("Typ"), TVuvoKind::A, 1},
                            {QStringLiteral("AlgR"), TVuvoKind::A, 60}, {QStringLiteral("Celkem"), TVuvoKind::R},
                            {QStringLiteral("Minule"), TVuvoKind::R}},
                           true);
        // P goes to VP and Z to VZ, both with the row number 1, which is no duplicate because the
        // statements differ. X belongs to neither.
        const std::pair<const char *, const char *> source[] = {{"P", "601..604"}, {"Z", "R1"}, {"X", "999"}};
        for (const auto &[typ, alg] : source)
            file.Append({{QStringLiteral("Řádek"), 1.0}, {QStringLiteral("Typ"), QLatin1String(typ)}, {QStringLiteral("AlgR"), QLatin1String(alg)},
                         {QStringLiteral("Celkem"), 5.0}, {QStringLiteral("Minule"), 4.0}});
        second.add(QStringLiteral("UVYKV"), file);
        protocol.clear();
        EXPECT_TRUE(second.convert(db, QStringLiteral("UVYKV"), QStringLiteral("ConvertDosVzzOld"), protocol));
        // In this statement a reference to a row becomes plain r1, without the gross and
        // correction halves used in the balance sheet.
        EXPECT_EQ(rows(db, "SELECT VykazId, Radek, Spec, Vzorec, Hodnota, MinulaHodnota FROM LALGORIT WHERE VykazId IN ('VP', 'VZ') "
                           "ORDER BY VykazId"),
                  (QStringList{"VP|1||u601..604|5.00|4.00", "VZ|1||r1|5.00|4.00"}));
        // Three records were read, but the one with the type X leaves no trace, not even a line of
        // records not transferred.
        EXPECT_EQ(protocol.mid(1), (QStringList{"Import algoritmu pro Výkaz zisku a ztrát (VP,VZ)", "přeneseno záznamů: 2"}));
    });
}

namespace {

// The environment variable through which the parent hands the child its task. The child reads it
// and the parent sets it, both through this constant.
const char kLedgerKillStation[] = "TOVREL_LEDGER_IMPORT_KILL_STATION";
// Large enough that a conversion takes a noticeable time, so that kills can fall inside it. The
// expected new state is built from the same constant.
constexpr int kKillAccounts = 3000;

// The accounts run from 100000 to 102999 and so keep to six digits. Each has a count of analytic
// sub-accounts of 1 and no balance, so the conversion writes no opening documents and the chart
// alone tells the state. The names begin with "Nový" to set them apart from the old chart.
TVuvoTestFile bigRozvrhFile()
{
    TVuvoTestFile file({{QStringLiteral("Účet"), TVuvoKind::A, 6}, {QStringLiteral("Název"), TVuvoKind::A, 30},
                        {QStringLiteral("TypÚčtu"), TVuvoKind::A, 1}, {QStringLiteral("PS_MD"), TVuvoKind::R},
                        {QStringLiteral("PS_D"), TVuvoKind::R}, {QStringLiteral("Sald"), TVuvoKind::B},
                        {QStringLiteral("Daň"), TVuvoKind::B}, {QStringLiteral("CountAU"), TVuvoKind::R}},
                       true);
    for (int i = 0; i < kKillAccounts; ++i)
        file.Append({{QStringLiteral("Účet"), QString::number(100000 + i)}, {QStringLiteral("Název"), QStringLiteral("Nový %1").arg(i)},
                     {QStringLiteral("TypÚčtu"), QStringLiteral("A")}, {QStringLiteral("CountAU"), 1.0}});
    return file;
}

// What the chart holds: its count and how many accounts of the old and of the new chart.
QString chartState(TDatabase &db)
{
    // The total is counted apart from the two kinds, so an account with neither name would show as
    // well. The text is compared as a whole with the two allowed states.
    return QStringLiteral("%1 accounts, %2 old, %3 new")
        .arg(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM LROZVRH")).toInt())
        .arg(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM LROZVRH WHERE Nazev LIKE 'Starý%'")).toInt())
        .arg(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM LROZVRH WHERE Nazev LIKE 'Nový%'")).toInt());
}

// Twenty accounts numbered from 900000, outside the range of the new chart. They are replaced in
// one transaction, so the starting state is complete or not there at all.
void oldChart(TDatabase &db)
{
    db.StartTransaction();
    db.ExecSQL(QStringLiteral("DELETE FROM LROZVRH"));
    for (int i = 0; i < 20; ++i)
        db.ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, Nazev, TypUctu) VALUES (?, ?, 'A')"),
                   {QString::number(900000 + i), QStringLiteral("Starý %1").arg(i)});
    db.Commit();
}

} // namespace

// The killed station: converts the old chart of accounts over and over until it is killed.
TEST(LedgerImportKillChild, DISABLED_ConvertsUntilKilled)
{
    // The name of the test begins with DISABLED_, so an ordinary run passes it over. If it is
    // asked for without the variable, the list is empty and it skips itself.
    const QStringList given = StockStationChild::Given(kLedgerKillStation, 3); // root; company; old installation
    if (given.isEmpty())
        GTEST_SKIP() << "runs only as a child of the ledger import's kill test";
    ScriptedMessages scripted;
    StockStationChild::Run(given, scripted, StockStationChild::Turn::BeforeTheLoop, [&](TdmS &dm) {
        LedgerDosFirm firm(given.at(2), 9);
        firm.add(QStringLiteral("GROZVRH"), bigRozvrhFile());
        // Flushed at once: a process that is killed does not write out its buffer, and the line
        // would be lost.
        std::printf("running\n");
        std::fflush(stdout);
        // There is no way out of this loop but the kill. The marks before and after the conversion
        // let the parent tell a kill inside a pass from one between passes. A pass also covers
        // rewriting the old files and opening the catalogue, which convert does each time.
        for (;;) {
            ChildProcess::passStarts();
            // A new protocol for each pass, so that it does not grow as long as the child runs.
            TImportProtocol protocol;
            firm.convert(*dm.dbS(), QStringLiteral("GROZVRH"), QStringLiteral("ConvertDosRozvrh"), protocol);
            ChildProcess::passEnds();
        }
    });
}

// A conversion killed at any moment leaves the company's chart as it was or the old file's chart whole,
// never an empty or half chart.
TEST_F(LedgerListsImport, AKilledFileLeavesTheListAsBefore)
{
    // The parent has to start this same program as its child, and without the path it has nothing
    // to start.
    if (qEnvironmentVariable("TOVREL_TEST_EXE").isEmpty())
        GTEST_SKIP() << "needs the path of this test program (set by the test runner)";
    QTemporaryDir installation;
    QString folder;
    // Only the folder is needed from the open company. The databases below are opened from it
    // directly, outside inCompany, since the child works with the same company.
    inCompany("P", [&] { folder = dmS().dbS()->Folder(); });
    ASSERT_FALSE(folder.isEmpty());
    // The only two states allowed. The placeholder %1 stands twice in the second text and both are
    // filled by the one call, giving 3000 accounts and 3000 new.
    const QString oldState = QStringLiteral("20 accounts, 20 old, 0 new");
    const QString newState = QStringLiteral("%1 accounts, 0 old, %1 new").arg(kKillAccounts);
    // Puts the old chart back. The database is a local object, so this connection is closed again
    // before a child starts.
    const auto prepare = [&] {
        TDatabase db(folder, TDatabase::OpenMode::Existing);
        oldChart(db);
    };
    prepare();
    // The child gets its three values in one variable, separated by semicolons in the order in
    // which it reads them. The function given last checks the chart after a kill and prepares it
    // for the next child.
    const TKilledChildRuns runs = KillChildRepeatedly(
        QStringLiteral("LedgerImportKillChild.DISABLED_ConvertsUntilKilled"),
        {{QString::fromLatin1(kLedgerKillStation), QStringLiteral("%1;%2;%3").arg(root.path()).arg(firmaId).arg(installation.path())},
         {QStringLiteral("TMPDIR"), root.path()}},
        134,
        [&] {
            {
                // Opening the existing database after the kill is part of the check, because an
                // unfinished transaction has to be gone by the time the chart is counted. The
                // block closes this connection before prepare opens its own.
                TDatabase db(folder, TDatabase::OpenMode::Existing);
                const QString state = chartState(db);
                // Both states are right: a kill in the first pass before its end leaves the old
                // chart, and after a completed pass the new one stays, also when a later pass is
                // cut off.
                EXPECT_TRUE(state == oldState || state == newState) << state.toStdString();
            }
            // Without this the next child would start from the new chart, and an interrupted first
            // pass could no longer be told from a finished one.
            prepare();
        });
    // Without this check and the one on the kills inside a pass, a child that never converted
    // would leave the old chart in place and the test would pass without having tried anything.
    EXPECT_GT(runs.Started, 0) << "the conversion ran in no child";
    std::printf("%d of %d kills came inside a conversion\n", runs.InsidePass, runs.Kills);
    EXPECT_GT(runs.InsidePass, 0) << "no kill came while a file was converted";
}

// The e-mail of the DOS address book is required only of version 7: a layout without it converts as
// version 9 and is refused as version 7, naming its file.
TEST_F(LedgerListsImport, AddressBookEmailRequiredOnlyInVersionSeven)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        // Version 9 goes first on purpose. It leaves ODB9 in the address book, and the refused
        // version 7 then has to leave that row alone.
        for (const int version : {9, 7}) {
            SCOPED_TRACE(version);
            const bool v7 = version == 7;
            QTemporaryDir dir;
            LedgerDosFirm firm(dir.path(), version);
            // Each version gets its own spelling of the names, for example ICO for version 7 and
            // IČO10 for version 9. Neither layout has an e-mail field, so this is the one thing by
            // which version 7 can be refused.
            std::vector<TVuvoTestField> layout;
            for (const QString &name : {QStringLiteral("ZkrFy"), QStringLiteral("Firma"),
                                        v7 ? QStringLiteral("Oddelení") : QStringLiteral("Oddělení"), QStringLiteral("Jméno"),
                                        QStringLiteral("Ulice"), v7 ? QStringLiteral("PSC") : QStringLiteral("PSČ"),
                                        QStringLiteral("Místo"), QStringLiteral("Stát"), QStringLiteral("Telefon"), QStringLiteral("Fax"),
                                        v7 ? QStringLiteral("ICO") : QStringLiteral("IČO10"), v7 ? QStringLiteral("DIC") : QStringLiteral("DIČ"),
                                        v7 ? QStringLiteral("Ucet") : QStringLiteral("Účet"), QStringLiteral("Spec_Sym"),
                                        QStringLiteral("Kód"), QStringLiteral("TypSlevy"), QStringLiteral("Poznámka")})
                layout.push_back({name, TVuvoKind::A, 20});
            layout.push_back({QStringLiteral("Plát_DPH"), TVuvoKind::B});
            layout.push_back({QStringLiteral("Splatnost"), TVuvoKind::R});
            TVuvoTestFile file(layout, true);
            // The code carries the version, so ODB7 in the address book would show that the file
            // was converted after all.
            file.Append({{QStringLiteral("ZkrFy"), QStringLiteral("ODB%1").arg(version)}, {QStringLiteral("Firma"), QStringLiteral("Odběratel")}});
            firm.add(QStringLiteral("GADRESY"), file);
            TImportProtocol protocol;
            // The result is not examined here; the protocol and the address book show whether the
            // file was taken.
            firm.convert(db, QStringLiteral("GADRESY"), QStringLiteral("ConvertDosAdresy"), protocol);
            if (v7) {
                EXPECT_TRUE(protocol.join(u'\n').contains(
                    QStringLiteral("Nebyly nalezeny definice údajů pro %1").arg(firm.path(QStringLiteral("GADRESY")))))
                    << protocol.join(u'\n').toStdString();
                // The same row as after version 9: the refusal did not empty the address book, and
                // nothing was written to it.
                EXPECT_EQ(rows(db, "SELECT Firma FROM LADRESY"), QStringList{"ODB9"});
            } else {
                EXPECT_EQ(rows(db, "SELECT Firma FROM LADRESY"), QStringList{"ODB9"});
            }
        }
    });
}

// Version 7's own field names; a number of zeros leaves the company's number and an empty account writes
// no bank account of the company.
TEST_F(LedgerListsImport, CompanyParametersOfVersionSeven)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        db.ExecSQL(QStringLiteral("DELETE FROM LFIRMAUC"));
        TBoFirma &firma = *dmS().Company().OpenFirma();
        // Set on the object in advance, so that there is a number which the zeros of the file
        // could wrongly replace.
        firma.ICO = QStringLiteral("11223344");
        QTemporaryDir dir;
        LedgerDosFirm firm(dir.path(), 7);
        firm.firma = &firma;
        // All text fields have one width here, as only their names matter. Version 7 writes PSC,
        // ICO, DIC, Ucet, Mena and UcetPocRoz where version 9 has accents or another ending, and
        // they have to be spelled in just this way.
        std::vector<TVuvoTestField> layout;
        for (const char *name : {"Firma", "Oddelení", "Ulice", "Telefon", "Fax", "PSC", "Místo", "ICO", "DIC", "Ucet", "SpecSym",
                                 "TypOrg", "Mena", "PrefVarSym", "PrefKonSym", "UcetPocRoz", "UcetKonRoz"})
            layout.push_back({QString::fromUtf8(name), TVuvoKind::A, 20});
        for (const char *name : {"PlátceDPH", "S", "V", "Z", "ZaoDPH"})
            layout.push_back({QString::fromUtf8(name), TVuvoKind::B});
        layout.push_back({QStringLiteral("DatOtevKni"), TVuvoKind::D});
        TVuvoTestFile file(layout, true);
        // The number is ten zeros and the bank account is not given at all. Of the flags only V is
        // set, and the opening date is left out.
        file.Append({{QStringLiteral("Firma"), QStringLiteral("Sedmička")}, {QStringLiteral("PSC"), QStringLiteral("11000")},
                     {QStringLiteral("ICO"), QStringLiteral("0000000000")}, {QStringLiteral("Mena"), QStringLiteral("CZK")},
                     {QStringLiteral("V"), true}, {QStringLiteral("UcetPocRoz"), QStringLiteral("701")},
                     {QStringLiteral("UcetKonRoz"), QStringLiteral("702")}});
        firm.add(QStringLiteral("GSHRPAR"), file);
        TImportProtocol protocol;
        EXPECT_TRUE(firm.convert(db, QStringLiteral("GSHRPAR"), QStringLiteral("ConvertDosFirma"), protocol));
        EXPECT_EQ(protocol.mid(1), (QStringList{"Import parametrů firmy", "OK"}));
        // The name and the postal code come from the file, the number is the one set beforehand
        // and the account stays empty.
        EXPECT_EQ(QStringList({firma.Nazev, firma.PSC, firma.ICO, firma.BaUcet}).join(u'|'), QStringLiteral("Sedmička|11000|11223344|"));
        // V alone gives 0|1|0. The tax rounding was not set and is 0, and PMO is set here as it is
        // in version 9.
        EXPECT_EQ(rows(db, kFirmaSettings), QStringList{"0|1|0|CZK|0|701|702|PMO"});
        // The table was emptied at the start, so a row with an empty account number would be seen.
        EXPECT_EQ(rows(db, "SELECT COUNT(*) FROM LFIRMAUC"), QStringList{"0"});
    });
}
