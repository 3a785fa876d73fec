/*
 * These tests build a small old DOS firm on disk, convert it into a test company through the
 * accounting hook, and compare the resulting tables and protocol lines with expected text. The
 * record structs are turned into old-format files by the file builders, JournalDosFirm gathers
 * those files, and its convert writes them and runs either the journal alone or the hook's whole
 * order. Files and options must therefore be given to the firm before convert is called. Results
 * are read back as rows joined by a bar, so one string comparison covers a whole document. The
 * last part starts a child process that converts in a loop, kills it repeatedly and checks that
 * the journal file is converted whole or not at all.
 */
#include "import/ImportCounts.h"
#include "import/vuvo/VuvoCatalog.h"
#include "import/vuvo/VuvoImport.h"
#include "import/vuvo/OldPohZav.h"
#include "import/vuvo/VuvoModuleHooks.h"

#include "tests/support/AccountingUpkeepItem.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/KilledChildRuns.h"
#include "tests/support/OldDosInstallation.h"
#include "tests/support/QueryRows.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockProgram.h"
#include "tests/support/StockStationChild.h"

#include "stock/DataModS.h"

#include "data/company/TBoFirma.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TTable.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using OldJournalImport = StockProgram;

// Declared ahead because the constructor below calls both functions inline. A reference to a
// vector of the still incomplete record type is enough there, since nothing in the struct touches
// an element.
struct JournalRecord;
void journalCompany(TDatabase &db);
TVuvoTestFile journalFile(const std::vector<JournalRecord> &records);

// An old firm whose journal file is converted through the accounting hook's own converters.
struct JournalDosFirm
{
    // The company given the test's series, the firm's journal file of the records.
    JournalDosFirm(TDatabase &db, TBoFirma *company, const std::vector<JournalRecord> &records)
        : old(root.path())
        , firma(company)
    {
        // The number 05 and the code BETA together give the folder BETA.05, which add, addInstead
        // and convert all spell out again; a change here has to be made in them too.
        old.AddFirm(QStringLiteral("BETA"), QStringLiteral("05"), QStringLiteral("Beta účetní"));
        // The series must exist before a conversion, because a record whose series is unknown is
        // left out. Running this in the constructor means that a test's own series under these
        // names are replaced when the firm is created.
        journalCompany(db);
        add(QStringLiteral("UDENIK"), journalFile(records));
    }
    // An old file takes three entries under one logical name: the data file in the firm's folder,
    // a catalogue row with its DOS path, and its field layout. The 9 in the program code is the
    // number convert gives to the catalogue and to the run, so the three places must change
    // together.
    void add(const QString &name, const TVuvoTestFile &file)
    {
        old.AddFile(name, QStringLiteral("BETA.05/%1.000").arg(name), file);
        old.AddCatalogRow(name, QStringLiteral("20"), QStringLiteral("C:\\TOVREL\\BETA.05\\%1.000").arg(name));
        file.AddLayoutTo(old.Layouts, VuvoProgramCode(false, 9), name);
    }
    // A file the hook reads instead of its logical file's own, in the firm's folder.
    void addInstead(const QString &name, const QString &fileName, const TVuvoTestFile &file)
    {
        // Adds neither a catalogue row nor a layout. The file must have the same fields as the one
        // already added under that logical name, as the archive journal has, being built by
        // journalFile too.
        old.AddFile(name, QStringLiteral("BETA.05/%1").arg(fileName), file);
    }
    // The journal alone (AllFiles false) or the hook's whole order of files; false when it was stopped.
    bool convert(TDatabase &company, TImportProtocol &protocol, bool allFiles = false,
                 const TVuvoRecordProgress &records = {})
    {
        // Nothing is handed to the reader from memory: the files gathered so far are written now,
        // which is why add and addInstead have to come before this call. A second convert on the
        // same firm writes them again.
        old.Write();
        TTovrel5xCatalog catalog(old.Root(), 9);
        catalog.SetActive(true);
        EXPECT_TRUE(catalog.Active());
        TVuvoImportRun run;
        run.Args.Catalogue = &catalog;
        run.Args.Number = 9;
        run.Args.Text1 = old.Root();
        run.Args.Text2 = run.Args.Text3 = old.Path(QStringLiteral("BETA.05"));
        // Taken at the moment of the call, so a test can change options between two conversions of
        // one firm.
        run.Args.OptionWord = options;
        run.Args.DetailProgress = records;
        // The run only points at the layouts held by this object and at the caller's protocol and
        // database, so these must outlive it. They do, as the run is local to this method.
        run.Layouts = &old.Layouts;
        run.Protocol = &protocol;
        run.Company = &company;
        run.Firma = firma;
        run.WorkFolder = work.path();
        // This way returns before workTable is set, so workRows is meant for a conversion of the
        // journal alone.
        if (allFiles)
            return ImportAccountingFromTovrelDos(run, utils.path());
        const TAccountingVuvoHook hook = AccountingVuvoHook(run, utils.path());
        // A file order of a single entry, the logical name with the converter's name, run with the
        // hook's own converters and preparation. The journal is thus tested by the same code as in
        // the whole order, without needing the other files of a firm.
        const bool done = RunVuvoHookFiles(run, {{QStringLiteral("UDENIK"), {}, QStringLiteral("ImportOldDenik")}},
                                           hook.Converters, hook.Prepare);
        // Asked for after the files have run, and also when the run was stopped, so the name is
        // kept whatever done says.
        workTable = hook.JournalWorkTable();
        return done;
    }
    // The rows of the journal's work table.
    QStringList workRows(TDatabase &db) const
    {
        QStringList rows;
        // Empty when no journal-only conversion has been made on this object. The check does not
        // stop the method, it only makes the cause visible next to the errors that follow.
        EXPECT_FALSE(workTable.isEmpty());
        {
            // The work table is not one of the company's tables. Its full name is split so that
            // the folder serves as the database name and the last part as the table name.
            const QFileInfo file(workTable);
            TTable t(&db);
            t.SetDatabaseName(file.path());
            t.SetTableName(file.fileName());
            t.Open();
            // The rows are returned in the table's own order, without sorting, so the expected
            // lists also check the order in which the converter wrote them.
            for (t.First(); !t.Eof(); t.Next()) {
                QStringList values;
                // The column order is the order of the values in the expected strings. In
                // "2|2|BV0007|2|B|20040012|2420|V|BV7" the fourth value is the key within the
                // statement and the last one is the designation as the old file had it.
                for (const char *f : {"PoradiS", "Poradi", "Doklad", "Klic", "Agenda", "VarSym", "Celkem", "SmerPlatby", "PuvDokl"})
                    values << t.FieldByName(QLatin1String(f))->AsString();
                rows << values.join(u'|');
            }
            t.Close();
        }
        return rows;
    }

    // Must stay declared before old, which is constructed from its path: members are initialised
    // in the order of declaration, not in that of the initialiser list.
    QTemporaryDir root;
    OldDosInstallation old;
    // These folders are deleted with the object, as root is, so anything a test wants to read from
    // them has to be read while the firm is still alive.
    QTemporaryDir work, utils;
    // Only the pointer is kept. This struct does not release the firm.
    TBoFirma *firma = nullptr;
    // Passed on as the run's option word. The tests use 0x0001 for unpaid receivables and payables
    // only, and 0x0100 for removing the slash from a designation.
    quint16 options = 0;
    QString workTable; // the full file name of the journal's work table
};

// A day as the old files keep it (the reader's days since 30 December 1899).
double oldDay(int y, int m, int d)
{
    // For example 15 March 2004 gives 38061. A time of day is the fraction added to it, as in the
    // noon that journalFile adds to 1 April 2004, which makes 38078.5.
    return double(QDate(1899, 12, 30).daysTo(QDate(y, m, d)));
}

// One old journal record; the fields a row does not name stay empty.
struct JournalRecord
{
    // A label for the reader of the test. It is not written to the old file, unlike the member of
    // the same name in PohZavRecord.
    const char *what;
    // Bare pointers that are not copied here, so the texts must live until journalFile has turned
    // them into strings. Literals do; built names need an owner, as in the kill child.
    const char *doklad1, *doklad2, *symboly, *text, *ucetMD, *ucetD;
    double celkem;
    QDate datum;
    // The tax contained in celkem, not added to it. Zero means a record without VAT, for which the
    // date and the base of the tax are left out as well.
    double dphz = 0;
    double rozuct = 0; // non-zero: the record has allocation lines
};

// Writes the records in the order given, and that order matters: a record's position becomes its
// key, to which the allocation lines refer. The layout has more fields than the records fill;
// those without a value are there because the real layout is wider than what these tests need to
// state.
TVuvoTestFile journalFile(const std::vector<JournalRecord> &records)
{
    std::vector<TVuvoTestField> layout;
    for (const char *name : {"Doklad1", "Doklad2"})
        layout.push_back({QString::fromUtf8(name), TVuvoKind::A, 12});
    layout.push_back({QStringLiteral("Datum"), TVuvoKind::D});
    layout.push_back({QStringLiteral("Symboly"), TVuvoKind::A, 20});
    layout.push_back({QStringLiteral("PárZn"), TVuvoKind::A, 12});
    layout.push_back({QStringLiteral("Text"), TVuvoKind::A, 40});
    layout.push_back({QStringLiteral("Druh"), TVuvoKind::A, 5});
    layout.push_back({QStringLiteral("Firma"), TVuvoKind::A, 10});
    for (const char *name : {"Středisko", "Výkon"})
        layout.push_back({QString::fromUtf8(name), TVuvoKind::A, 5});
    layout.push_back({QStringLiteral("Zakázka"), TVuvoKind::A, 12});
    layout.push_back({QStringLiteral("Pozn"), TVuvoKind::A, 30});
    for (const char *name : {"ÚčetMD", "ÚčetD"})
        layout.push_back({QString::fromUtf8(name), TVuvoKind::A, 6});
    layout.push_back({QStringLiteral("Celkem"), TVuvoKind::R});
    layout.push_back({QStringLiteral("DatumDPH"), TVuvoKind::D});
    for (const char *name : {"DPHz", "DPHs", "ZáklDPHz", "ZáklDPHs", "BezDaně", "Kurz", "VCizíMěně", "Kdy_Poř", "Pořadí",
                             "RozúčVět"})
        layout.push_back({QString::fromUtf8(name), TVuvoKind::R});
    layout.push_back({QStringLiteral("Kdo_Edit"), TVuvoKind::A, 3});
    layout.push_back({QStringLiteral("Kdy_Edit"), TVuvoKind::D});
    layout.push_back({QStringLiteral("TypDPH"), TVuvoKind::A, 2});
    layout.push_back({QStringLiteral("Měna"), TVuvoKind::A, 3});
    TVuvoTestFile file(layout, true);
    // Counts the records written and supplies both halves of their key.
    int poradi = 0;
    for (const JournalRecord &r : records) {
        // A braced list is evaluated from left to right, so Kdy_Poř still sees the old counter and
        // Pořadí the raised one. The first record gets 38000 and 1, the ninth would get 38008 and
        // 9. Swapping the two lines would break the match with allocationFile, which computes the
        // same pairs by itself.
        QVariantMap values{{QStringLiteral("Doklad1"), QString::fromUtf8(r.doklad1)},
                           {QStringLiteral("Doklad2"), QString::fromUtf8(r.doklad2)},
                           {QStringLiteral("Datum"), oldDay(r.datum.year(), r.datum.month(), r.datum.day())},
                           {QStringLiteral("Symboly"), QString::fromUtf8(r.symboly)},
                           {QStringLiteral("Text"), QString::fromUtf8(r.text)},
                           {QStringLiteral("ÚčetMD"), QString::fromUtf8(r.ucetMD)},
                           {QStringLiteral("ÚčetD"), QString::fromUtf8(r.ucetD)},
                           {QStringLiteral("Celkem"), r.celkem},
                           {QStringLiteral("Kurz"), 1.0},
                           {QStringLiteral("Měna"), QStringLiteral("CZK")},
                           {QStringLiteral("Kdy_Poř"), 38000.0 + poradi},
                           {QStringLiteral("Pořadí"), double(++poradi)},
                           {QStringLiteral("Kdy_Edit"), oldDay(2004, 4, 1) + 0.5},
                           {QStringLiteral("RozúčVět"), r.rozuct}};
        // The base is what remains of the total: 1210 with a tax of 210 gives a base of 1000.
        // Filling the date only here keeps records without VAT distinguishable from taxed ones.
        if (r.dphz != 0) {
            values.insert(QStringLiteral("DatumDPH"), oldDay(r.datum.year(), r.datum.month(), r.datum.day()));
            values.insert(QStringLiteral("DPHz"), r.dphz);
            values.insert(QStringLiteral("ZáklDPHz"), r.celkem - r.dphz);
        }
        file.Append(values);
    }
    return file;
}

// The company's series of the tests: cash PD (and PD/ for the slash), bank BV, invoices FP and FV, internal
// documents ID; its currency CZK.
void journalCompany(TDatabase &db)
{
    // Deleting first lets this run again on a company that already has the series, and it replaces
    // any default rows whose accounts could differ from those the expected directions rest on.
    db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada IN ('PD', 'PD/', 'BV', 'FP', 'FV', 'ID')"));
    // The account of a series decides the direction of its documents. A cash record with 211000 on
    // the MD side comes out as P, and a bank record with 221000 on the D side as V. The internal
    // series has no account, and its journal lines come out without a direction.
    db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Ucet, Agenda) VALUES ('PD', 'Pokladna', '211000', 'P'), "
                              "('PD/', 'Stará pokladna', '211000', 'P'), ('BV', 'Banka', '221000', 'B'), "
                              "('FP', 'Přijaté faktury', '321000', 'PZ'), ('FV', 'Vydané faktury', '311000', 'PZ'), "
                              "('ID', 'Interní doklady', '', 'ID')"));
    // Old records without a currency take the company's, so it has to be known for the expected
    // rows.
    db.ExecSQL(QStringLiteral("UPDATE LFIRMA SET Mena = 'CZK'"));
}

// The statement is read as Latin-1, so it must stay plain ASCII; Czech letters belong in the
// expected values. A query that can return several rows needs an ORDER BY, as the lists are
// compared in order.
QStringList journalRows(TDatabase &db, const char *sql)
{
    return QueryRows(db, QLatin1String(sql));
}

// Ordering by the number as text puts 0001 before 0001-b, so a repeated designation follows the
// document it repeats.
const char *const kCashSql = "SELECT DoklRada, DoklCislo, Doklad, KdyUcPripad, VarSym, SmerPlatby, Druh, UcetMD, UcetD, "
                             "Castka, CastkaVlastni, ZpracovatDPH, DPHz, ZpusobUctovani, Uctovano FROM CPOKL "
                             "ORDER BY DoklCislo";

} // namespace

// A cash receipt and the two lines of a bank statement paying an invoice: each old record a document of
// its series' agenda, posted, its direction from the series' account, and a row of the work table; a
// repeated cash designation gets the file's next suffix, the statement's lines share theirs.
TEST_F(OldJournalImport, CashReceiptAndBankPaymentBecomeDocuments)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        // The payable has to exist beforehand. The bank record says only FP12, and its link is
        // expected as series FP, number 0012 and type F, the type being found only in this row.
        db.ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, SmerPlatby) "
                                  "VALUES ('FP', '0012', 'FP0012', 'PZ', 'F', 'V')"));
        // A leftover line, without which a count of zero after the conversion would not tell an
        // emptied journal from one that was empty from the start.
        db.ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi) VALUES ('XX', '0001', 0, 1)"));
        // The four records cover both agendas and both kinds of repetition. BV7 occurs twice and
        // stays one statement with two lines, while PD1 occurs twice and becomes two vouchers.
        JournalDosFirm firm(db, dmS().Company().OpenFirma(),
                            {{"cash receipt with VAT", "PD1", "", "v1234,k0308", "Tržba za zboží", "211000", "604000", 1210,
                               QDate(2004, 3, 15), 210},
                              {"bank payment of an invoice", "BV7", "FP12", "2004/0012", "Úhrada FP12", "321000", "221000",
                               2420, QDate(2004, 3, 20)},
                              {"the statement's fee", "BV7", "", "", "Poplatek", "568000", "221000", 35, QDate(2004, 3, 20)},
                              {"cash designation repeated", "PD1", "", "", "Vklad", "211000", "261000", 500,
                               QDate(2004, 3, 22)}});
        TImportProtocol protocol;
        EXPECT_TRUE(firm.convert(db, protocol));

        // PD1 is padded to 0001 and its repetition becomes 0001-b. The symbol text "v1234,k0308"
        // yields the variable symbol 1234, and the VAT flag is 1 only for the record that carried
        // a tax.
        EXPECT_EQ(journalRows(db, kCashSql),
                  (QStringList{"PD|0001|PD0001|2004-03-15|1234|P|P|211000|604000|1210.00|1210.00|1|210.00|A|A",
                               "PD|0001-b|PD0001-b|2004-03-22||P|P|211000|261000|500.00|500.00|0||A|A"}));
        EXPECT_EQ(journalRows(db, "SELECT Doklad, DoklRada, DoklCislo, KdyVystaveno FROM CBANKA"),
                  QStringList{"BV0007|BV|0007|2004-03-20"});
        // The keys 2 and 3 are the positions of the records in the journal file, so the lines of a
        // statement need not start from 1. The plain text "2004/0012" loses its slash and becomes
        // the variable symbol 20040012, while the fee has neither a symbol nor a paid document.
        EXPECT_EQ(journalRows(db, "SELECT DoklRada, DoklCislo, Klic, DokladS, DoklSRada, DoklSCislo, TypDokladuS, VarSym, "
                                  "SmerPlatby, Druh, UcetMD, UcetD, Castka, Uctovano FROM CBANKAP ORDER BY Klic"),
                  (QStringList{"BV|0007|2|FP0012|FP|0012|F|20040012|V|V|321000|221000|2420.00|A",
                               "BV|0007|3||||||V|V|568000|221000|35.00|A"}));
        // the journal is built later from the allocation file: the first journal file empties it
        EXPECT_EQ(journalRows(db, "SELECT COUNT(*) FROM CDENIK"), QStringList{"0"});
        // One row for each old record, cash with key 0 and bank lines with their own. The last
        // column keeps PD1 for both cash vouchers, though their new designations differ.
        EXPECT_EQ(firm.workRows(db), (QStringList{"1|1|PD0001|0|P|1234|1210|P|PD1", "2|2|BV0007|2|B|20040012|2420|V|BV7",
                                                  "3|3|BV0007|3|B||35|V|BV7", "4|4|PD0001-b|0|P||500|P|PD1"}));
        const qsizetype caption = protocol.indexOf(QStringLiteral("Import peněžního deníku"));
        // A caption that is not found gives -1, and mid(-1) would return the whole protocol. The
        // assertion leaves only the surrounding lambda, which is possible because that returns
        // nothing.
        ASSERT_GE(caption, 0) << protocol.join(u'\n').toStdString();
        EXPECT_EQ(protocol.mid(caption), (QStringList{"Import peněžního deníku", "přeneseno záznamů: 4"}));
    });
}

// A record whose series the company does not have is left out with its line; the others are written.
TEST_F(OldJournalImport, RecordOfAnUnknownSeriesIsLeftOut)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        JournalDosFirm firm(db, dmS().Company().OpenFirma(),
                            {{"unknown series", "XY5", "", "", "Cizí doklad", "211000", "604000", 100, QDate(2004, 3, 1)},
                              {"cash receipt", "PD2", "", "", "Tržba", "211000", "604000", 300, QDate(2004, 3, 2)}});
        TImportProtocol protocol;
        EXPECT_TRUE(firm.convert(db, protocol));
        // The conversion still succeeds: a record that cannot be placed is reported and does not
        // stop the file.
        EXPECT_EQ(journalRows(db, "SELECT Doklad, CastkaVlastni FROM CPOKL"), QStringList{"PD0002|300.00"});
        // The row keeps position 2, so a skipped record uses up its number. Allocation lines refer
        // to records by position and would otherwise be joined to the wrong document.
        EXPECT_EQ(firm.workRows(db), QStringList{"2|2|PD0002|0|P||300|P|PD2"});
        const qsizetype caption = protocol.indexOf(QStringLiteral("Import peněžního deníku"));
        ASSERT_GE(caption, 0) << protocol.join(u'\n').toStdString();
        // The message names the old designation XY5, as there is no new one, and the two counts
        // add up to the two records of the file.
        EXPECT_EQ(protocol.mid(caption),
                  (QStringList{"Import peněžního deníku", "Doklad XY5 nemá v dokladových řadách odpovídající řadu.",
                               "přeneseno záznamů: 1", "nepřeneseno: 1"}));
    });
}

// The slash option: "PD/5" loses its slash and falls to the series PD; without it the series PD/ takes it.
TEST_F(OldJournalImport, SlashOptionDecidesTheSeries)
{
    // The same record is converted under both settings, and only the series and the designation
    // may differ; the number is 0005 either way.
    const struct
    {
        const char *name;
        quint16 options;
        const char *expected;
    } cases[] = {{"slash removed", 0x0100, "PD|0005|PD0005"}, {"slash kept", 0x0000, "PD/|0005|PD/0005"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        inCompany("P", [&] {
            TDatabase &db = *dmS().dbS();
            JournalDosFirm firm(db, dmS().Company().OpenFirma(),
                                {{"cash receipt", "PD/5", "", "", "Tržba", "211000", "604000", 80, QDate(2004, 5, 3)}});
            // Has to be set before convert, which copies the word into the run.
            firm.options = c.options;
            TImportProtocol protocol;
            EXPECT_TRUE(firm.convert(db, protocol));
            EXPECT_EQ(journalRows(db, "SELECT DoklRada, DoklCislo, Doklad FROM CPOKL"), QStringList{QLatin1String(c.expected)});
        });
    }
}

// The file is one unit of work: stopped half-way, none of its documents stays.
TEST_F(OldJournalImport, StoppedFileLeavesTheAgendasAsBefore)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        // A voucher that was there before the import. It tells a proper return to the earlier
        // state from an agenda that was simply emptied.
        db.ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, Doklad) VALUES ('PD', '0900', 'PD0900')"));
        // Cash, bank and cash again, so that the stop falls in a file that writes to more than one
        // agenda.
        JournalDosFirm firm(db, dmS().Company().OpenFirma(),
                            {{"first", "PD1", "", "", "Tržba", "211000", "604000", 10, QDate(2004, 3, 1)},
                              {"second", "BV1", "", "", "Úhrada", "321000", "221000", 20, QDate(2004, 3, 2)},
                              {"third", "PD2", "", "", "Tržba", "211000", "604000", 30, QDate(2004, 3, 3)}});
        TImportProtocol protocol;
        // A false from the progress callback asks for a stop, here once recNo reaches 2 of the
        // three records. The conversion must report it by returning false.
        EXPECT_FALSE(firm.convert(db, protocol, false, [](int recNo, int, const QString &) { return recNo < 2; }));
        // Neither the new PD0001 may appear nor the old PD0900 disappear.
        EXPECT_EQ(journalRows(db, "SELECT Doklad FROM CPOKL"), QStringList{"PD0900"});
        EXPECT_EQ(journalRows(db, "SELECT COUNT(*) FROM CBANKAP"), QStringList{"0"});
    });
}

// With only unpaid receivables and payables asked for, the hook reads no journal.
TEST_F(OldJournalImport, OnlyUnpaidLeavesTheJournalUnread)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        JournalDosFirm firm(db, dmS().Company().OpenFirma(),
                            {{"cash receipt", "PD1", "", "", "Tržba", "211000", "604000", 10, QDate(2004, 3, 1)}});
        TImportProtocol protocol;
        // Whether the journal is read is decided by the hook's file order, so this test must use
        // the whole order; the journal-only way would bypass the decision.
        firm.options = 0x0001;
        EXPECT_TRUE(firm.convert(db, protocol, true));
        EXPECT_EQ(journalRows(db, "SELECT COUNT(*) FROM CPOKL"), QStringList{"0"});
        EXPECT_FALSE(protocol.contains(QStringLiteral("Import peněžního deníku")));
        // The same firm once more without the option. It shows that the voucher was ready to be
        // converted, so the zero above comes from the option and not from a badly built firm.
        firm.options = 0x0000;
        EXPECT_TRUE(firm.convert(db, protocol, true));
        EXPECT_EQ(journalRows(db, "SELECT Doklad FROM CPOKL"), QStringList{"PD0001"});
    });
}

namespace {

// One allocation line of the journal record at Record (counted from 1 in the journal file).
struct AllocationLine
{
    int record;
    const char *ucetMD, *ucetD;
    double castka;
    const char *pozn;
    const char *stredisko = "";
};

// The key pair is what joins a line to its record. Record 4 gives 38003 and 4, the same values
// journalFile writes for its fourth record. A number beyond the journal's records makes a line
// without a document, and the protocol then quotes the pair, as in 38008/9 for record 9.
TVuvoTestFile allocationFile(const std::vector<AllocationLine> &lines)
{
    TVuvoTestFile file({{QString::fromUtf8("Středisko"), TVuvoKind::A, 5},
                        {QString::fromUtf8("Výkon"), TVuvoKind::A, 5},
                        {QString::fromUtf8("Zakázka"), TVuvoKind::A, 12},
                        {QStringLiteral("Pozn"), TVuvoKind::A, 30},
                        {QString::fromUtf8("ÚčetMD"), TVuvoKind::A, 6},
                        {QString::fromUtf8("ÚčetD"), TVuvoKind::A, 6},
                        {QString::fromUtf8("Částka"), TVuvoKind::R},
                        {QString::fromUtf8("Kdy_poř"), TVuvoKind::R},
                        {QString::fromUtf8("Pořadí"), TVuvoKind::R},
                        {QStringLiteral("S"), TVuvoKind::A, 1}},
                       true);
    for (const AllocationLine &l : lines)
        file.Append({{QString::fromUtf8("Středisko"), QString::fromUtf8(l.stredisko)},
                     {QStringLiteral("Pozn"), QString::fromUtf8(l.pozn)},
                     {QString::fromUtf8("ÚčetMD"), QString::fromUtf8(l.ucetMD)},
                     {QString::fromUtf8("ÚčetD"), QString::fromUtf8(l.ucetD)},
                     {QString::fromUtf8("Částka"), l.castka},
                     // the journal file's records are keyed 38000 + n − 1 and n
                     {QString::fromUtf8("Kdy_poř"), 38000.0 + l.record - 1},
                     {QString::fromUtf8("Pořadí"), double(l.record)}});
    return file;
}

// One old receivable or payable; the fields a row does not name stay empty.
struct PohZavRecord
{
    // Written to the file as the document's text, so unlike the journal's label it is part of the
    // data.
    const char *what;
    // In pohl, P marks a receivable and Z a payable; they come out with the directions P and V.
    const char *doklad1, *pohl, *druh, *firma, *symboly, *bucet, *mena;
    double celkem, uhrazeno, cizi = 0, uhrCizi = 0;
    bool vat = false;
};

// The dates, the rate and the specific symbol are the same for each record. The constant symbol 77
// serves a purpose: the expected rows show it only where the record brings its own bank account.
TVuvoTestFile pohZavFile(const std::vector<PohZavRecord> &records)
{
    std::vector<TVuvoTestField> layout;
    for (const char *name : {"Doklad1", "PárZn"})
        layout.push_back({QString::fromUtf8(name), TVuvoKind::A, 12});
    layout.push_back({QStringLiteral("Symboly"), TVuvoKind::A, 20});
    for (const char *name : {"DatumVyst", "DatumDPH", "DatumSpl"})
        layout.push_back({QString::fromUtf8(name), TVuvoKind::D});
    layout.push_back({QStringLiteral("Firma"), TVuvoKind::A, 10});
    for (const char *name : {"Druh", "Středisko", "Výkon"})
        layout.push_back({QString::fromUtf8(name), TVuvoKind::A, 5});
    layout.push_back({QString::fromUtf8("Zakázka"), TVuvoKind::A, 12});
    layout.push_back({QStringLiteral("Pozn"), TVuvoKind::A, 30});
    layout.push_back({QStringLiteral("Text"), TVuvoKind::A, 40});
    layout.push_back({QStringLiteral("Pohl"), TVuvoKind::A, 1});
    layout.push_back({QString::fromUtf8("BÚčet"), TVuvoKind::A, 25});
    layout.push_back({QStringLiteral("SpecSym"), TVuvoKind::A, 10});
    layout.push_back({QString::fromUtf8("Měna"), TVuvoKind::A, 3});
    layout.push_back({QStringLiteral("TypDPH"), TVuvoKind::A, 2});
    for (const char *name : {"Kurz", "BezDaně", "Celkem", "Uhrazeno", "DPHs", "DPHz", "ZáklDPHs", "ZáklDPHz",
                             "VCizíMěně", "UhrVCizí"})
        layout.push_back({QString::fromUtf8(name), TVuvoKind::R});
    TVuvoTestFile file(layout, true);
    for (const PohZavRecord &r : records) {
        QVariantMap values{{QStringLiteral("Doklad1"), QString::fromUtf8(r.doklad1)},
                           {QStringLiteral("Pohl"), QString::fromUtf8(r.pohl)},
                           {QStringLiteral("Druh"), QString::fromUtf8(r.druh)},
                           {QStringLiteral("Firma"), QString::fromUtf8(r.firma)},
                           {QStringLiteral("Symboly"), QString::fromUtf8(r.symboly)},
                           {QString::fromUtf8("BÚčet"), QString::fromUtf8(r.bucet)},
                           {QStringLiteral("SpecSym"), QStringLiteral("77")},
                           {QString::fromUtf8("Měna"), QString::fromUtf8(r.mena)},
                           {QStringLiteral("Text"), QString::fromUtf8(r.what)},
                           {QStringLiteral("DatumVyst"), oldDay(2004, 2, 10)},
                           {QStringLiteral("DatumSpl"), oldDay(2004, 2, 24)},
                           {QStringLiteral("Kurz"), 1.0},
                           {QStringLiteral("Celkem"), r.celkem},
                           {QStringLiteral("Uhrazeno"), r.uhrazeno},
                           {QString::fromUtf8("VCizíMěně"), r.cizi},
                           {QString::fromUtf8("UhrVCizí"), r.uhrCizi}};
        // Splits a total that includes a tax of 19 percent: 100 gives a base of about 84.03 and a
        // tax of about 15.97. The tax date, too, is present only for these records.
        if (r.vat) {
            values.insert(QStringLiteral("DatumDPH"), oldDay(2004, 2, 10));
            values.insert(QStringLiteral("DPHz"), r.celkem - r.celkem / 1.19);
            values.insert(QString::fromUtf8("ZáklDPHz"), r.celkem / 1.19);
        }
        file.Append(values);
    }
    return file;
}

// One opening balance of the subledger.
struct SaldoRecord
{
    const char *doklad1, *text, *ucet, *strana;
    double castka;
};

// All balances are dated 1 January 2004. The second designation, the pairing sign and the partner
// are in the layout but get no value.
TVuvoTestFile saldoFile(const std::vector<SaldoRecord> &records)
{
    TVuvoTestFile file({{QStringLiteral("Datum"), TVuvoKind::D},
                        {QStringLiteral("Doklad1"), TVuvoKind::A, 12},
                        {QStringLiteral("Doklad2"), TVuvoKind::A, 12},
                        {QString::fromUtf8("PárZn"), TVuvoKind::A, 12},
                        {QStringLiteral("Text"), TVuvoKind::A, 40},
                        {QString::fromUtf8("Účet"), TVuvoKind::A, 6},
                        {QStringLiteral("Str"), TVuvoKind::A, 1},
                        {QString::fromUtf8("Částka"), TVuvoKind::R},
                        {QStringLiteral("Firma"), TVuvoKind::A, 10}},
                       true);
    for (const SaldoRecord &r : records)
        file.Append({{QStringLiteral("Datum"), oldDay(2004, 1, 1)},
                     {QStringLiteral("Doklad1"), QString::fromUtf8(r.doklad1)},
                     {QStringLiteral("Text"), QString::fromUtf8(r.text)},
                     {QString::fromUtf8("Účet"), QString::fromUtf8(r.ucet)},
                     {QStringLiteral("Str"), QString::fromUtf8(r.strana)},
                     {QString::fromUtf8("Částka"), r.castka}});
    return file;
}

// The protocol from the caption on.
QStringList protocolFrom(const TImportProtocol &protocol, const char *caption)
{
    const qsizetype at = protocol.indexOf(QString::fromUtf8(caption));
    // Only an EXPECT is possible here, since a fatal assertion cannot be used in a function that
    // returns a value. The whole protocol is printed to show what came instead of the caption.
    EXPECT_GE(at, 0) << caption << "\n" << protocol.join(u'\n').toStdString();
    // With a caption that is not found, mid(-1) would give back everything, so an empty list is
    // returned and the caller's comparison fails plainly.
    return at < 0 ? QStringList() : protocol.mid(at);
}

// The figures the maintenance keeps: the accounts' and posting kinds' turnovers and the paid amounts.
QStringList keptFigures(TDatabase &db)
{
    return journalRows(db, "SELECT 'R', Ucet, ObratMD, ObratD FROM LROZVRH WHERE ObratMD <> 0 OR ObratD <> 0 ORDER BY Ucet") +
           journalRows(db, "SELECT 'Z', DoklSCislo, Uhrazeno, StavUhrad FROM CPZ ORDER BY DoklSCislo");
}

// Sorted by series first, so the expected lines come in the order BV, ID, PD and not in the order
// of the old file.
const char *const kJournalSql = "SELECT Doklad, Klic, Poradi, Agenda, UcetMD, UcetD, Celkem, DPH, Stredisko, Poznamka, "
                                "SmerPlatby FROM CDENIK ORDER BY DoklRada, DoklCislo, Klic, Poradi";

} // namespace

// A company of the DOS generation through the hook's whole order: its receivables, the journal with a cash
// receipt, a bank statement paying a payable and receiving half of a receivable, an internal document of two
// allocation lines, the archive with the receivable's other half, and the opening subledger balances. Every
// document's journal lines add up to it; an allocation line without its record and an archived payment of
// a document that was not converted are named. The maintenance afterwards settles the receivable from both
// halves, and a second run changes no figure.
TEST_F(OldJournalImport, ACompanyOfTheDosGenerationIsConvertedWhole)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        // the analytic accounts of the old journal, so that the maintenance has their turnovers to keep
        for (const auto &[ucet, typ] : {std::pair{"211000", "A"}, {"221000", "A"}, {"311000", "A"}, {"321000", "P"},
                                        {"343000", "P"}, {"501000", "N"}, {"604000", "V"}, {"112000", "A"}})
            db.ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, Nazev, TypUctu) VALUES (?, ?, ?)"),
                       {QLatin1String(ucet), QStringLiteral("Účet %1").arg(QLatin1String(ucet)), QLatin1String(typ)});
        // The final 1 marks a record as having allocation lines, and the zero before it is the VAT
        // that must be written to reach that position. The statement BV7 has one line going out
        // and one coming in, which shows that the direction belongs to the line and not to the
        // statement.
        JournalDosFirm firm(db, dmS().Company().OpenFirma(),
                            {{"cash receipt with VAT", "PD1", "", "", "Tržba za zboží", "211000", "604000", 1210,
                              QDate(2004, 3, 15), 210, 1},
                             {"bank payment of the payable", "BV7", "FP12", "", "Úhrada FP12", "321000", "221000", 2420,
                              QDate(2004, 3, 20), 0, 1},
                             {"half of the receivable", "BV7", "FV20", "", "Úhrada FV20", "221000", "311000", 500,
                              QDate(2004, 3, 20), 0, 1},
                             {"internal document", "ID3", "", "", "Spotřeba materiálu", "501000", "112000", 1000,
                              QDate(2004, 3, 31), 0, 1}});
        // The receivable FV20 of 1000 is paid by 500 in the current journal and by 500 in the
        // archive, so it is settled only when both sources are counted. The payable is paid at
        // once.
        firm.add(QStringLiteral("UPOHZAV"),
                 pohZavFile({{"Nákup zboží", "FP12", "Z", "", "", "2004/0012", "", "CZK", 2420, 0},
                             {"Prodej služeb", "FV20", "P", "", "", "v2020,k0308", "", "CZK", 1000, 0}}));
        // The lines make up their documents: 1000 and 210 give the 1210 of the cash receipt, 600
        // and 400 the 1000 of the internal document. Record 9 does not exist among the four, so
        // its line must be refused.
        firm.add(QStringLiteral("UDENIK1"), allocationFile({{1, "211000", "604000", 1000, "základ"},
                                                           {1, "211000", "343000", 210, "daň"},
                                                           {2, "321000", "221000", 2420, "úhrada"},
                                                           {3, "221000", "311000", 500, "úhrada"},
                                                           {4, "501000", "112000", 600, "dílna", "DIL"},
                                                           {4, "501000", "112000", 400, "sklad", "SKL"},
                                                           {9, "501000", "112000", 75, "bez záznamu"}}));
        // Three archived cases: a payment whose document was converted, one whose document was
        // not, and a cash line that pays no document. The last one is expected neither in a
        // message nor in a count.
        firm.addInstead(QStringLiteral("UDENIK"), QStringLiteral("UDENIKm.000"),
                        journalFile({{"archived half", "BV3", "FV20", "", "Úhrada FV20 loni", "221000", "311000", 500,
                                      QDate(2003, 12, 15)},
                                     {"archived payment of nothing kept", "BV3", "FV99", "", "Úhrada FV99", "221000",
                                      "311000", 80, QDate(2003, 12, 16)},
                                     {"archived cash line", "PD9", "", "", "Vklad", "211000", "261000", 30,
                                      QDate(2003, 12, 17)}}));
        // Two balances share the designation FV12 and the third has none. The two are kept as
        // separate rows, the third is counted as not transferred.
        firm.add(QStringLiteral("USALDOp"), saldoFile({{"FV12", "Stará pohledávka", "311000", "M", 300},
                                                       {"FV12", "Druhá se stejným číslem", "311000", "M", 200},
                                                       {"", "Bez dokladu", "311000", "M", 10}}));
        TImportProtocol protocol;
        ASSERT_TRUE(firm.convert(db, protocol, true)) << protocol.join(u'\n').toStdString();

        // The third value, Poradi, runs from 0 over the lines of the allocation file and not
        // within a document. Bank lines keep the key of their statement line, the other agendas
        // have 0.
        EXPECT_EQ(journalRows(db, kJournalSql),
                  (QStringList{"BV0007|2|2|B|321000|221000|2420.00|0.00||úhrada|V",
                               "BV0007|3|3|B|221000|311000|500.00|0.00||úhrada|P",
                               "ID0003|0|4|ID|501000|112000|600.00|0.00|DIL|dílna|",
                               "ID0003|0|5|ID|501000|112000|400.00|0.00|SKL|sklad|",
                               "PD0001|0|0|P|211000|604000|1000.00|0.00||základ|P",
                               "PD0001|0|1|P|211000|343000|210.00|0.00||daň|P"}));
        // With allocation lines the posting state is R, whereas the journal-only test, which has
        // no such lines, expects A.
        EXPECT_EQ(journalRows(db, "SELECT Doklad, Uctovano FROM CPOKL UNION ALL SELECT Doklad, Uctovano FROM CINTDOKL "
                                  "UNION ALL SELECT DoklRada || DoklCislo || '/' || Klic, Uctovano FROM CBANKAP ORDER BY 1"),
                  (QStringList{"BV0007/2|R", "BV0007/3|R", "ID0003|R", "PD0001|R"}));
        // At this point the receivable shows only the archived 500 as paid earlier. The half in
        // the current journal is not in these columns; the maintenance brings it in below.
        EXPECT_EQ(journalRows(db, "SELECT DokladS, SmerPlatby, Druh, VarSym, KonSym, Celkem, UhrazenoDrive, "
                                  "UhrazenoDriveVlastni, ZpusobUctovani, Uctovano FROM CPZ ORDER BY DokladS"),
                  (QStringList{"FP0012|V|V|20040012||2420.00|0.00|0.00|?|N",
                               "FV0020|P|P|2020|0308|1000.00|500.00|500.00|?|N"}));
        // The first balance keeps its number as written, 12, and the second becomes 0012-b. As
        // text, 0012-b sorts before 12, so the later record stands first.
        EXPECT_EQ(journalRows(db, "SELECT Doklad, DoklRada, DoklCislo, Text, Ucet, Strana, Castka FROM CPSSALDO "
                                  "ORDER BY DoklCislo"),
                  (QStringList{"FV0012-b|FV|0012-b|Druhá se stejným číslem|311000|M|200.00",
                               "FV12|FV|12|Stará pohledávka|311000|M|300.00"}));
        // no document is out of balance: the second journal file, which this firm lacks, follows the counts
        EXPECT_EQ(protocolFrom(protocol, "Import rozúčtování").mid(0, 7),
                  (QStringList{"Import rozúčtování", "Rozúčtování 38008/9 bez záznamu",
                               "  chyba: Záznam peněžního deníku tohoto řádku rozúčtování nebyl převeden.",
                               "přeneseno záznamů: 6", "chyb: 1", "nepřeneseno: 1",
                               "Chyba při převodu dat z UDENIKa.000."}));
        // Compared to its very end, so an unexpected message after the archive or after the
        // balances would also fail here. The count of 1 is the archived half of FV20.
        EXPECT_EQ(protocolFrom(protocol, "Inicializace plateb z archivu minulych let"),
                  (QStringList{"Inicializace plateb z archivu minulych let",
                               "Platba dokladu FV99 z archivu nemá mezi převedenými pohledávkami a závazky svůj doklad.",
                               "přeneseno záznamů: 1", QStringLiteral("Soubor %1").arg(firm.old.Path(QStringLiteral("BETA.05/USALDOp.000"))),
                               "Import počátečních stavů saldokonta", "přeneseno záznamů: 2", "nepřeneseno: 1"}));

        // Run after the conversion because turnovers and paid amounts are worked out from the
        // converted documents and their journal lines.
        TAccountingUpkeepItem upkeep;
        upkeep.Execute(TUdrzbaOptions{});
        const QStringList afterFirst = keptFigures(db);
        // the journal's turnovers, analytic and synthetic; the receivable paid half now and half before is settled
        EXPECT_EQ(afterFirst,
                  (QStringList{"R|112|0.00|1000.00", "R|112000|0.00|1000.00", "R|211|1210.00|0.00", "R|211000|1210.00|0.00",
                               "R|221|500.00|2420.00", "R|221000|500.00|2420.00", "R|311|0.00|500.00",
                               "R|311000|0.00|500.00", "R|321|2420.00|0.00", "R|321000|2420.00|0.00",
                               "R|343|0.00|210.00", "R|343000|0.00|210.00", "R|501|1000.00|0.00",
                               "R|501000|1000.00|0.00", "R|604|0.00|1000.00", "R|604000|0.00|1000.00",
                               "Z|0012|2420.00|U", "Z|0020|500.00|U"}));
        // The archived part must stay apart from the current one. If the maintenance moved it or
        // added to it, the next run would count it twice.
        EXPECT_EQ(journalRows(db, "SELECT UhrazenoDrive FROM CPZ WHERE DokladS = 'FV0020'"), QStringList{"500.00"});
        // A second run on unchanged data must give equal figures, which holds only if the sums are
        // worked out anew and not added to those already stored.
        TAccountingUpkeepItem again;
        again.Execute(TUdrzbaOptions{});
        EXPECT_EQ(keptFigures(db), afterFirst);
    });
}

// An internal document whose allocation lines miss its amount is named with both sums, the lines kept; so is
// one marked as allocated that got no lines. One without allocation has none to miss.
TEST_F(OldJournalImport, DocumentWhoseJournalLinesMissItsAmountIsNamed)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        JournalDosFirm firm(db, dmS().Company().OpenFirma(),
                            {{"balanced", "ID1", "", "", "Odpisy", "551000", "082000", 300, QDate(2004, 3, 31), 0, 1},
                             {"short by 50", "ID2", "", "", "Spotřeba", "501000", "112000", 800, QDate(2004, 3, 31), 0, 1},
                             {"allocated, no lines", "ID4", "", "", "Mzdy", "521000", "331000", 120, QDate(2004, 3, 31), 0, 1},
                             {"not allocated", "ID5", "", "", "Pojistné", "524000", "336000", 40, QDate(2004, 3, 31)}});
        // Lines are given for the first two records only. The second gets 500 and 250, which is
        // 750 against its 800, and the third is marked as allocated but has none.
        firm.add(QStringLiteral("UDENIK1"), allocationFile({{1, "551000", "082000", 300, "odpis"},
                                                           {2, "501000", "112000", 500, "dílna"},
                                                           {2, "501000", "112000", 250, "sklad"}}));
        TImportProtocol protocol;
        ASSERT_TRUE(firm.convert(db, protocol, true)) << protocol.join(u'\n').toStdString();
        // The short document keeps both its lines; being out of balance is reported and does not
        // undo what was written.
        EXPECT_EQ(journalRows(db, "SELECT Doklad, Poradi, Celkem FROM CDENIK ORDER BY Poradi"),
                  (QStringList{"ID0001|0|300.00", "ID0002|1|500.00", "ID0002|2|250.00"}));
        // All three lines count as transferred, and the differences follow after the count, since
        // a document's sum is known only when the whole allocation file has been read. Amounts in
        // the protocol are written with a decimal comma.
        EXPECT_EQ(protocolFrom(protocol, "Import rozúčtování").mid(0, 4),
                  (QStringList{"Import rozúčtování", "přeneseno záznamů: 3",
                               "Doklad ID0002: řádky deníku dávají 750,00, částka dokladu je 800,00.",
                               "Doklad ID0004: řádky deníku dávají 0,00, částka dokladu je 120,00."}));
    });
}

// The old receivables and payables, record by record, with and without the option of unpaid ones only.
TEST_F(OldJournalImport, ReceivablesAndPayablesOfTheOldFile)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        // Deleted and inserted again, so that a currency of the same code already in the list
        // cannot change the expected rate or quantity.
        db.ExecSQL(QStringLiteral("DELETE FROM LMENY WHERE Mena = 'EUR'"));
        db.ExecSQL(QStringLiteral("INSERT INTO LMENY (Mena, Nazev, Mnozstvi) VALUES ('EUR', 'Euro', 1)"));
        // ALFA is known with its own bank account 555/0100, while NEZNAMY, used below, is not
        // inserted by this test. This separates what comes from the partner from what comes from
        // the record.
        db.ExecSQL(QStringLiteral("DELETE FROM LADRESY WHERE Firma = 'ALFA'"));
        db.ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Misto, Stat, BaUcet, KodBanky) "
                                  "VALUES ('ALFA', 'Alfa s.r.o.', 'Brno', '', '555', '0100')"));
        // Each record differs from an ordinary one in a single respect. The first two lie on
        // either side of the limit for a paid document, with 0.40 and 0.60 left of 1000.
        const std::vector<PohZavRecord> records{
            {"paid but 0.40", "FV1", "P", "", "", "", "", "CZK", 1000, 999.60},
            {"paid but 0.60", "FV2", "P", "", "", "", "", "CZK", 1000, 999.40},
            {"payable without kind", "FP3", "Z", "", "", "v12345,k0558", "", "CZK", 500, 0},
            {"bank code of four", "FP4", "Z", "NAK", "ALFA", "", "123456789/0800", "CZK", 100, 0, 0, 0, true},
            {"bank code too short", "FP5", "Z", "NAK", "NEZNAMY", "", "123456789/08", "CZK", 100, 0},
            {"partner's own bank account", "FP6", "Z", "NAK", "ALFA", "", "", "CZK", 100, 0},
            {"in euro", "FV7", "P", "", "", "", "", "EUR", 2700, 1350, 100, 50},
            {"unknown series", "XY8", "P", "", "", "", "", "CZK", 10, 0},
            // an old record without a currency is one in the company's
            {"no currency", "FV9", "P", "", "", "", "", "", 300, 100}};
        const char *const sql = "SELECT DokladS, SmerPlatby, Druh, VarSym, KonSym, Firma, FirmaNazev, BaUcet, KodBanky, "
                                "SpecSym, DovozVyvoz, Mena, KurzMn, Celkem, CelkemVlastni, UhrazenoDrive, "
                                "UhrazenoDriveVlastni, ZpracovatDPH FROM CPZ ORDER BY DokladS";
        // Both runs use the same nine records. XY8 has no series and drops out, leaving eight; the
        // option also drops FV1, whose remaining 0.40 counts as paid, leaving seven. The paid
        // amounts appear only with the option, as the journal that would supply the payments is
        // then not read. A code such as 08 is too short for a bank, so FP5 keeps the account
        // without it, and FP6 takes both from the partner.
        const struct
        {
            const char *name;
            quint16 options;
            QStringList rows;
            int transferred;
        } cases[] = {
            {"every record",
             0x0000,
             {"FP0003|V|V|12345|0558||||||0|CZK|1|500.00|500.00|0.00|0.00|0",
              "FP0004|V|NAK|||ALFA|Alfa s.r.o.|123456789|0800|77|0|CZK|1|100.00|100.00|0.00|0.00|1",
              "FP0005|V|NAK|||NEZNAMY||123456789||77|0|CZK|1|100.00|100.00|0.00|0.00|0",
              "FP0006|V|NAK|||ALFA|Alfa s.r.o.|555|0100||0|CZK|1|100.00|100.00|0.00|0.00|0",
              "FV0001|P|P||||||||0|CZK|1|1000.00|1000.00|0.00|0.00|0",
              "FV0002|P|P||||||||0|CZK|1|1000.00|1000.00|0.00|0.00|0",
              "FV0007|P|P||||||||0|EUR|1|100.00|2700.00|0.00|0.00|0",
              "FV0009|P|P||||||||0|CZK|1|300.00|300.00|0.00|0.00|0"},
             8},
            // what was paid is carried over, in the document's currency as in the company's
            {"unpaid only",
             0x0001,
             {"FP0003|V|V|12345|0558||||||0|CZK|1|500.00|500.00|0.00|0.00|0",
              "FP0004|V|NAK|||ALFA|Alfa s.r.o.|123456789|0800|77|0|CZK|1|100.00|100.00|0.00|0.00|1",
              "FP0005|V|NAK|||NEZNAMY||123456789||77|0|CZK|1|100.00|100.00|0.00|0.00|0",
              "FP0006|V|NAK|||ALFA|Alfa s.r.o.|555|0100||0|CZK|1|100.00|100.00|0.00|0.00|0",
              "FV0002|P|P||||||||0|CZK|1|1000.00|1000.00|999.40|999.40|0",
              "FV0007|P|P||||||||0|EUR|1|100.00|2700.00|50.00|1350.00|0",
              "FV0009|P|P||||||||0|CZK|1|300.00|300.00|100.00|100.00|0"},
             7}};
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            // Both cases run in one company, so the documents of the first must be gone; they
            // would otherwise repeat the designations of the second.
            db.ExecSQL(QStringLiteral("DELETE FROM CPZ"));
            // The journal is present but has no records, so what is checked comes from the file of
            // receivables and payables alone.
            JournalDosFirm firm(db, dmS().Company().OpenFirma(), {});
            firm.add(QStringLiteral("UPOHZAV"), pohZavFile(records));
            firm.options = c.options;
            TImportProtocol protocol;
            ASSERT_TRUE(firm.convert(db, protocol, true)) << protocol.join(u'\n').toStdString();
            EXPECT_EQ(journalRows(db, sql), c.rows);
            const QStringList lines = protocolFrom(protocol, "Import pohledávek a závazků");
            // Looked up and not compared by position, because the protocol continues with other
            // files whose lines do not matter here.
            EXPECT_TRUE(lines.contains(QStringLiteral("Doklad XY8 nemá v dokladových řadách odpovídající řadu.")));
            EXPECT_TRUE(lines.contains(QStringLiteral("přeneseno záznamů: %1").arg(c.transferred)));
        }
    });
}

// Which old receivables count as paid in full: whole units left, in both currencies for a foreign one.
TEST(OldPohZavPaid, WholeUnitsLeftKeepADocumentOpen)
{
    // The limit is half a unit: 0.40 left is paid, 0.50 is already open, and an overpayment counts
    // as paid. For a foreign document the company's amount alone is not enough: with 2700 of 2700
    // paid but 50 of 100 in its currency it is still open, while 99.7 of 100 closes it.
    const struct
    {
        const char *name;
        double celkem, uhrazeno;
        bool foreign;
        double cizi, uhrCizi;
        bool paid;
    } cases[] = {{"0.40 left", 1000, 999.60, false, 0, 0, true},  {"0.60 left", 1000, 999.40, false, 0, 0, false},
                 {"0.50 left", 1000, 999.50, false, 0, 0, false}, {"overpaid 0.40", 1000, 1000.40, false, 0, 0, true},
                 {"foreign half open", 2700, 2700, true, 100, 50, false}, {"foreign paid", 2700, 2700, true, 100, 99.7, true}};
    for (const auto &c : cases)
        EXPECT_EQ(OldPohZavFullyPaid(c.celkem, c.uhrazeno, c.foreign, c.cizi, c.uhrCizi), c.paid) << c.name;
}

namespace {

// The parent passes the test's root folder and the company in this variable, joined by a
// semicolon. It is also what tells the child that it was started on purpose.
const char kJournalKillStation[] = "TOVREL_OLD_JOURNAL_KILL_STATION";
// Serves as the length of the journal and as the count expected of a finished conversion. A
// shorter journal would make it less likely that a kill falls inside a conversion.
constexpr int kKillVouchers = 400;

// The company before each conversion: no cash vouchers, one journal line the journal file replaces.
void beforeJournalKill(TDatabase &db)
{
    // One transaction, because the child may be killed here as well. Without it a kill between the
    // statements could leave 0 vouchers and 0 journal lines, a state that the check accepts
    // neither as before nor as after.
    db.StartTransaction();
    db.ExecSQL(QStringLiteral("DELETE FROM CPOKL"));
    db.ExecSQL(QStringLiteral("DELETE FROM CDENIK"));
    db.ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi) VALUES ('XX', '0001', 0, 1)"));
    db.Commit();
}

// Both counts go into one text, so a mixture such as new vouchers beside the old journal line is
// recognised. The wording must stay equal to the before and after texts of the kill test.
QString journalKillState(TDatabase &db)
{
    return QStringLiteral("%1 vouchers, %2 journal lines")
        .arg(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CPOKL")).toInt())
        .arg(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CDENIK")).toInt());
}

} // namespace

// The killed station: converts a long old journal over and over until it is killed.
TEST(OldJournalKillChild, DISABLED_ConvertsUntilKilled)
{
    // The DISABLED_ prefix keeps this test out of ordinary runs, and the empty variable makes it
    // skip when someone runs disabled tests by hand; otherwise it would loop without end.
    const QStringList given = StockStationChild::Given(kJournalKillStation, 2); // root; company
    if (given.isEmpty())
        GTEST_SKIP() << "runs only as a child of the old journal's kill test";
    ScriptedMessages scripted;
    StockStationChild::Run(given, scripted, StockStationChild::Turn::BeforeTheLoop, [&](TdmS &dm) {
        TDatabase &db = *dm.dbS();
        std::vector<JournalRecord> records;
        // The records hold only pointers into these arrays. They must stay alive and unchanged
        // until the firm's constructor has copied the texts into the old file.
        std::vector<QByteArray> names;
        for (int i = 0; i < kKillVouchers; ++i)
            names.push_back(QByteArray("PD") + QByteArray::number(i + 1));
        for (int i = 0; i < kKillVouchers; ++i)
            records.push_back({"cash receipt", names[i].constData(), "", "", "Tržba", "211000", "604000", 10.0 + i,
                               QDate(2004, 3, 1)});
        // Built once, outside the loop, so the series are written before the first pass and a kill
        // during a pass cannot fall into their replacement.
        JournalDosFirm firm(db, dm.Company().OpenFirma(), records);
        std::printf("running\n");
        // Output to a pipe is held back in a buffer, so without the flush the line could stay
        // unseen for as long as the loop runs.
        std::fflush(stdout);
        for (;;) {
            // Kept outside the marked pass, so a kill during the reset is not counted as one
            // inside a conversion.
            beforeJournalKill(db);
            ChildProcess::passStarts();
            // A new protocol for each pass, as the loop would otherwise keep adding lines to the
            // same one.
            TImportProtocol protocol;
            firm.convert(db, protocol);
            ChildProcess::passEnds();
        }
    });
}

// A journal file killed at any moment leaves the company's cash vouchers and journal as they were, or the
// file converted whole.
TEST_F(OldJournalImport, AKilledJournalFileLeavesTheAgendasAsBefore)
{
    // The child is this same program started again, so the test cannot run without knowing its
    // path.
    if (qEnvironmentVariable("TOVREL_TEST_EXE").isEmpty())
        GTEST_SKIP() << "needs the path of this test program (set by the test runner)";
    QString folder;
    // Only the folder is taken out of the company's data module. From here on the parent opens the
    // database by itself, for short moments between the child's runs.
    inCompany("P", [&] { folder = dmS().dbS()->Folder(); });
    ASSERT_FALSE(folder.isEmpty());
    // The one journal line is the row that beforeJournalKill inserts. A finished conversion has
    // replaced it, hence the zero lines in the second text: this firm has no allocation file to
    // build new ones from.
    const QString before = QStringLiteral("0 vouchers, 1 journal lines");
    const QString after = QStringLiteral("%1 vouchers, 0 journal lines").arg(kKillVouchers);
    const auto prepare = [&] {
        // Opened in a scope of its own, so that it is closed again before a child starts on the
        // same folder.
        TDatabase db(folder, TDatabase::OpenMode::Existing);
        beforeJournalKill(db);
    };
    prepare();
    // The child's temporary folder is set to the test's root because a killed process runs no
    // destructors; what its QTemporaryDir objects leave behind then lies under a folder of the
    // test. The last argument is run between kills, to check the state and to reset it.
    const TKilledChildRuns runs = KillChildRepeatedly(
        QStringLiteral("OldJournalKillChild.DISABLED_ConvertsUntilKilled"),
        {{QString::fromLatin1(kJournalKillStation), QStringLiteral("%1;%2").arg(root.path()).arg(firmaId)},
         {QStringLiteral("TMPDIR"), root.path()}},
        2004,
        [&] {
            {
                // Opening the database again is part of the check, as it has to cope with whatever
                // the killed process left in the folder. The inner block closes it before prepare
                // opens its own.
                TDatabase db(folder, TDatabase::OpenMode::Existing);
                const QString state = journalKillState(db);
                // The finished state is as valid as the earlier one, because a kill may come after
                // a conversion has been committed but before the next reset. Nothing in between is
                // accepted.
                EXPECT_TRUE(state == before || state == after) << state.toStdString();
            }
            // Returns to the earlier state even after a finished conversion, so the next result
            // cannot be a remnant of this one.
            prepare();
        });
    // Without this and the last check the test could pass without having tried anything, for
    // instance when the child ends at once or the kills fall only between passes.
    EXPECT_GT(runs.Started, 0) << "the conversion ran in no child";
    std::printf("%d of %d kills came inside a conversion\n", runs.InsidePass, runs.Kills);
    EXPECT_GT(runs.InsidePass, 0) << "no kill came while a file was converted";
}
