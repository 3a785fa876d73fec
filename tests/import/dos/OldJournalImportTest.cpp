#include "import/ImportCounts.h"
#include "import/vuvo/VuvoCatalog.h"
#include "import/vuvo/VuvoImport.h"
#include "import/vuvo/VuvoModuleHooks.h"

#include "tests/support/OldDosInstallation.h"
#include "tests/support/QueryRows.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"

#include "data/company/TBoFirma.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TTable.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using OldJournalImport = StockProgram;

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
        old.AddFirm(QStringLiteral("BETA"), QStringLiteral("05"), QStringLiteral("Beta účetní"));
        journalCompany(db);
        add(QStringLiteral("UDENIK"), journalFile(records));
    }
    void add(const QString &name, const TVuvoTestFile &file)
    {
        old.AddFile(name, QStringLiteral("BETA.05/%1.000").arg(name), file);
        old.AddCatalogRow(name, QStringLiteral("20"), QStringLiteral("C:\\TOVREL\\BETA.05\\%1.000").arg(name));
        file.AddLayoutTo(old.Layouts, VuvoProgramCode(false, 9), name);
    }
    // The journal alone (AllFiles false) or the hook's whole order of files; false when it was stopped.
    bool convert(TDatabase &company, TImportProtocol &protocol, bool allFiles = false,
                 const TVuvoRecordProgress &records = {})
    {
        old.Write();
        TTovrel5xCatalog catalog(old.Root(), 9);
        catalog.SetActive(true);
        EXPECT_TRUE(catalog.Active());
        TVuvoImportRun run;
        run.Args.Catalogue = &catalog;
        run.Args.Number = 9;
        run.Args.Text1 = old.Root();
        run.Args.Text2 = run.Args.Text3 = old.Path(QStringLiteral("BETA.05"));
        run.Args.OptionWord = options;
        run.Args.DetailProgress = records;
        run.Layouts = &old.Layouts;
        run.Protocol = &protocol;
        run.Company = &company;
        run.Firma = firma;
        run.WorkFolder = work.path();
        if (allFiles)
            return ImportAccountingFromTovrelDos(run, utils.path());
        const TAccountingVuvoHook hook = AccountingVuvoHook(run, utils.path());
        const bool done = RunVuvoHookFiles(run, {{QStringLiteral("UDENIK"), {}, QStringLiteral("ImportOldDenik")}},
                                           hook.Converters, hook.Prepare);
        workTable = hook.JournalWorkTable();
        return done;
    }
    // The rows of the journal's work table.
    QStringList workRows(TDatabase &db) const
    {
        QStringList rows;
        EXPECT_FALSE(workTable.isEmpty());
        {
            const QFileInfo file(workTable);
            TTable t(&db);
            t.SetDatabaseName(file.path());
            t.SetTableName(file.fileName());
            t.Open();
            for (t.First(); !t.Eof(); t.Next()) {
                QStringList values;
                for (const char *f : {"PoradiS", "Poradi", "Doklad", "Klic", "Agenda", "VarSym", "Celkem", "SmerPlatby", "PuvDokl"})
                    values << t.FieldByName(QLatin1String(f))->AsString();
                rows << values.join(u'|');
            }
            t.Close();
        }
        return rows;
    }

    QTemporaryDir root;
    OldDosInstallation old;
    QTemporaryDir work, utils;
    TBoFirma *firma = nullptr;
    quint16 options = 0;
    QString workTable; // the full file name of the journal's work table
};

// A day as the old files keep it (the reader's days since 30 December 1899).
double oldDay(int y, int m, int d)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(y, m, d)));
}

// One old journal record; the fields a row does not name stay empty.
struct JournalRecord
{
    const char *what;
    const char *doklad1, *doklad2, *symboly, *text, *ucetMD, *ucetD;
    double celkem;
    QDate datum;
    double dphz = 0;
};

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
    int poradi = 0;
    for (const JournalRecord &r : records) {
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
                           {QStringLiteral("Kdy_Edit"), oldDay(2004, 4, 1) + 0.5}};
        if (r.dphz != 0) {
            values.insert(QStringLiteral("DatumDPH"), oldDay(r.datum.year(), r.datum.month(), r.datum.day()));
            values.insert(QStringLiteral("DPHz"), r.dphz);
            values.insert(QStringLiteral("ZáklDPHz"), r.celkem - r.dphz);
        }
        file.Append(values);
    }
    return file;
}

// The company's series of the tests: cash PD (and PD/ for the slash), bank BV, invoices FP; its currency CZK.
void journalCompany(TDatabase &db)
{
    db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada IN ('PD', 'PD/', 'BV', 'FP')"));
    db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Ucet, Agenda) VALUES ('PD', 'Pokladna', '211000', 'P'), "
                              "('PD/', 'Stará pokladna', '211000', 'P'), ('BV', 'Banka', '221000', 'B'), "
                              "('FP', 'Přijaté faktury', '321000', 'PZ')"));
    db.ExecSQL(QStringLiteral("UPDATE LFIRMA SET Mena = 'CZK'"));
}

QStringList journalRows(TDatabase &db, const char *sql)
{
    return QueryRows(db, QLatin1String(sql));
}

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
        db.ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, SmerPlatby) "
                                  "VALUES ('FP', '0012', 'FP0012', 'PZ', 'F', 'V')"));
        db.ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi) VALUES ('XX', '0001', 0, 1)"));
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

        EXPECT_EQ(journalRows(db, kCashSql),
                  (QStringList{"PD|0001|PD0001|2004-03-15|1234|P|P|211000|604000|1210.00|1210.00|1|210.00|A|A",
                               "PD|0001-b|PD0001-b|2004-03-22||P|P|211000|261000|500.00|500.00|0||A|A"}));
        EXPECT_EQ(journalRows(db, "SELECT Doklad, DoklRada, DoklCislo, KdyVystaveno FROM CBANKA"),
                  QStringList{"BV0007|BV|0007|2004-03-20"});
        EXPECT_EQ(journalRows(db, "SELECT DoklRada, DoklCislo, Klic, DokladS, DoklSRada, DoklSCislo, TypDokladuS, VarSym, "
                                  "SmerPlatby, Druh, UcetMD, UcetD, Castka, Uctovano FROM CBANKAP ORDER BY Klic"),
                  (QStringList{"BV|0007|2|FP0012|FP|0012|F|20040012|V|V|321000|221000|2420.00|A",
                               "BV|0007|3||||||V|V|568000|221000|35.00|A"}));
        // the journal is built later from the allocation file: the first journal file empties it
        EXPECT_EQ(journalRows(db, "SELECT COUNT(*) FROM CDENIK"), QStringList{"0"});
        EXPECT_EQ(firm.workRows(db), (QStringList{"1|1|PD0001|0|P|1234|1210|P|PD1", "2|2|BV0007|2|B|20040012|2420|V|BV7",
                                                  "3|3|BV0007|3|B||35|V|BV7", "4|4|PD0001-b|0|P||500|P|PD1"}));
        const qsizetype caption = protocol.indexOf(QStringLiteral("Import peněžního deníku"));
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
        EXPECT_EQ(journalRows(db, "SELECT Doklad, CastkaVlastni FROM CPOKL"), QStringList{"PD0002|300.00"});
        EXPECT_EQ(firm.workRows(db), QStringList{"2|2|PD0002|0|P||300|P|PD2"});
        const qsizetype caption = protocol.indexOf(QStringLiteral("Import peněžního deníku"));
        ASSERT_GE(caption, 0) << protocol.join(u'\n').toStdString();
        EXPECT_EQ(protocol.mid(caption),
                  (QStringList{"Import peněžního deníku", "Doklad XY5 nemá v dokladových řadách odpovídající řadu.",
                               "přeneseno záznamů: 1", "nepřeneseno: 1"}));
    });
}

// The slash option: "PD/5" loses its slash and falls to the series PD; without it the series PD/ takes it.
TEST_F(OldJournalImport, SlashOptionDecidesTheSeries)
{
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
        db.ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, Doklad) VALUES ('PD', '0900', 'PD0900')"));
        JournalDosFirm firm(db, dmS().Company().OpenFirma(),
                            {{"first", "PD1", "", "", "Tržba", "211000", "604000", 10, QDate(2004, 3, 1)},
                              {"second", "BV1", "", "", "Úhrada", "321000", "221000", 20, QDate(2004, 3, 2)},
                              {"third", "PD2", "", "", "Tržba", "211000", "604000", 30, QDate(2004, 3, 3)}});
        TImportProtocol protocol;
        EXPECT_FALSE(firm.convert(db, protocol, false, [](int recNo, int, const QString &) { return recNo < 2; }));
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
        firm.options = 0x0001;
        EXPECT_TRUE(firm.convert(db, protocol, true));
        EXPECT_EQ(journalRows(db, "SELECT COUNT(*) FROM CPOKL"), QStringList{"0"});
        EXPECT_FALSE(protocol.contains(QStringLiteral("Import peněžního deníku")));
        firm.options = 0x0000;
        EXPECT_TRUE(firm.convert(db, protocol, true));
        EXPECT_EQ(journalRows(db, "SELECT Doklad FROM CPOKL"), QStringList{"PD0001"});
    });
}
