/*
 * Runs the converters of the sibling product's accounting files (journal, receivables and
 * payables, closing operations) against a prepared company. Short C++ records are turned into test
 * files by the helpers, ConvertVuvoTestFile drives a converter over such a file, and the target
 * tables and the protocol are compared with the expected rows. The series, kinds and partners that
 * siblingCompany writes decide how a record is classified, so it has to run before a conversion.
 * Some checks depend on rows left by an earlier conversion in the same test, so the order of the
 * steps matters.
 */
#include "import/ImportCounts.h"
#include "import/vuvo/VexoAccounting.h"
#include "import/vuvo/VuvoData.h"

#include "tests/support/QueryRows.h"
#include "tests/support/StockProgram.h"
#include "tests/support/VuvoTestFile.h"

#include "stock/DataModS.h"

#include "platform/db/TDatabase.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using VexoAccountingImport = StockProgram;

// A day as the sibling's files keep it (days since 30 December 1899).
double siblingDay(int y, int m, int d)
{
    // 1 June 2004 gives 38139. The result is a double like the other numbers of a test record, and
    // the closing operations use a plain 0 as the empty date.
    return double(QDate(1899, 12, 30).daysTo(QDate(y, m, d)));
}


// The company of the tests: cash PPD, bank BV, internal documents ID, invoices F/; receipts by TR (column
// 09), expenses by NA (12), other operations by OS (05); a domestic partner ALFA and a German BETA.
void siblingCompany(TDatabase &db)
{
    // Both values come back in the expected rows, the currency with the internal document and the
    // A as ZpusobUctovani.
    db.ExecSQL(QStringLiteral("UPDATE LFIRMA SET Mena = 'CZK', ImplZpusobUctovani = 'A'"));
    // The opz series and those of agenda UO are removed and not put back: the converters are
    // expected to make them, and their numbers are expected to start at 1.
    db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada IN ('PPD', 'BV', 'ID', 'F/', 'opz') OR Agenda = 'UO'"));
    db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, PristiCislo) VALUES ('PPD', 'Pokladna', 'P', "
                              "'0001'), ('BV', 'Banka', 'B', '0001'), ('ID', 'Interní', 'ID', '0001'), "
                              "('F/', 'Faktury', 'PZ', '0001')"));
    db.ExecSQL(QStringLiteral("DELETE FROM LDRUHY WHERE Druh IN ('TR', 'NA', 'OS')"));
    // Column and direction travel together from the kind into a document: a TR record ends as P
    // with 09, an NA record as V with 12. OS has no direction.
    db.ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh, Nazev, Sloupec, SmerPlatby, TypDPH) VALUES "
                              "('TR', 'Tržby', '09', 'P', ''), ('NA', 'Nákupy', '12', 'V', ''), "
                              "('OS', 'Ostatní', '05', '', '')"));
    db.ExecSQL(QStringLiteral("DELETE FROM LADRESY WHERE Firma IN ('ALFA', 'BETA')"));
    // The country is what sets the two partners apart for VAT: with ALFA a receivable gets type U
    // and a payable P, with BETA they get UV and PD.
    db.ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Misto, Stat, BaUcet, KodBanky) VALUES "
                              "('ALFA', 'Alfa s.r.o.', 'Brno', '', '555', '0100'), "
                              "('BETA', 'Beta GmbH', 'Dresden', 'DE', '', '')"));
}

// One record of the sibling's journal.
struct SiblingJournalRecord
{
    // The tests fill these by position, so a changed order would silently swap the strings.
    const char *doklad, *plat, *druh, *firma;
    double celkem;
    // Left out of the braces it stays false, and the record then carries neither a VAT date nor
    // VAT amounts.
    bool vat = false;
};

TVuvoTestFile siblingJournalFile(const std::vector<SiblingJournalRecord> &records)
{
    // Vykon and the amounts of the other rates belong to the layout although no record here fills
    // them.
    std::vector<TVuvoTestField> layout{{QStringLiteral("Datum"), TVuvoKind::D},   {QStringLiteral("Doklad"), TVuvoKind::A, 40},
                                       {QStringLiteral("Text"), TVuvoKind::A, 40}, {QStringLiteral("Druh"), TVuvoKind::A, 5},
                                       {QStringLiteral("Firma"), TVuvoKind::A, 5}, {QStringLiteral("Vykon"), TVuvoKind::A, 5},
                                       {QStringLiteral("Plat"), TVuvoKind::A, 2},  {QStringLiteral("DatumDPH"), TVuvoKind::D}};
    for (const char *name : {"Celkem", "BezDaneZ", "DphZ", "BezDaneS", "DphS", "BezDane0"})
        layout.push_back({QLatin1String(name), TVuvoKind::R});
    TVuvoTestFile file(layout, true);
    for (const SiblingJournalRecord &r : records) {
        QVariantMap values{{QStringLiteral("Datum"), siblingDay(2004, 6, 1)},
                           {QStringLiteral("Doklad"), QString::fromUtf8(r.doklad)},
                           {QStringLiteral("Text"), QStringLiteral("Záznam %1").arg(QString::fromUtf8(r.doklad))},
                           {QStringLiteral("Druh"), QString::fromUtf8(r.druh)},
                           {QStringLiteral("Firma"), QString::fromUtf8(r.firma)},
                           {QStringLiteral("Plat"), QString::fromUtf8(r.plat)},
                           {QStringLiteral("Celkem"), r.celkem}};
        // Celkem includes the tax, so it is split at 19 percent: 1190 gives a base of 1000 and a
        // tax of 190.
        if (r.vat)
            values.insert({{QStringLiteral("DatumDPH"), siblingDay(2004, 6, 1)},
                           {QStringLiteral("BezDaneZ"), r.celkem / 1.19},
                           {QStringLiteral("DphZ"), r.celkem - r.celkem / 1.19}});
        file.Append(values);
    }
    return file;
}

// One receivable or payable of the sibling.
struct SiblingPohZavRecord
{
    // Filled by position like the journal record, but without the payment mark.
    const char *doklad, *druh, *firma;
    double celkem;
    bool vat = false;
};

TVuvoTestFile siblingPohZavFile(const std::vector<SiblingPohZavRecord> &records)
{
    // Datum is declared and left unset in each record; the dates of issue and of maturity are the
    // ones filled.
    std::vector<TVuvoTestField> layout{{QStringLiteral("DatumVyst"), TVuvoKind::D}, {QStringLiteral("DatumSpl"), TVuvoKind::D},
                                       {QStringLiteral("Datum"), TVuvoKind::D},     {QStringLiteral("Doklad"), TVuvoKind::A, 40},
                                       {QStringLiteral("Text"), TVuvoKind::A, 40},  {QStringLiteral("Druh"), TVuvoKind::A, 5},
                                       {QStringLiteral("Firma"), TVuvoKind::A, 5},  {QStringLiteral("Vykon"), TVuvoKind::A, 5},
                                       {QStringLiteral("DatumDPH"), TVuvoKind::D}};
    for (const char *name : {"Celkem", "BezDaneZ", "DphZ", "BezDaneS", "DphS", "BezDane0"})
        layout.push_back({QLatin1String(name), TVuvoKind::R});
    TVuvoTestFile file(layout, true);
    for (const SiblingPohZavRecord &r : records) {
        QVariantMap values{{QStringLiteral("DatumVyst"), siblingDay(2004, 5, 3)},
                           {QStringLiteral("DatumSpl"), siblingDay(2004, 5, 17)},
                           {QStringLiteral("Doklad"), QString::fromUtf8(r.doklad)},
                           {QStringLiteral("Text"), QStringLiteral("Doklad %1").arg(QString::fromUtf8(r.doklad))},
                           {QStringLiteral("Druh"), QString::fromUtf8(r.druh)},
                           {QStringLiteral("Firma"), QString::fromUtf8(r.firma)},
                           {QStringLiteral("Celkem"), r.celkem}};
        // The tax is a fixed 19, which fits only a total of 119, the amount the records with VAT
        // use. No base is filled.
        if (r.vat)
            values.insert({{QStringLiteral("DatumDPH"), siblingDay(2004, 5, 3)}, {QStringLiteral("DphZ"), 19.0}});
        file.Append(values);
    }
    return file;
}

// The statement is read as Latin-1, so it has to stay plain ASCII; text with diacritics belongs in
// a QStringLiteral.
QStringList siblingRows(TDatabase &db, const char *sql)
{
    return QueryRows(db, QLatin1String(sql));
}

} // namespace

// The sibling's cash journal: the worked designation with its symbols and related invoice, repeated cash
// designations made unique, one bank statement of two lines, an internal document with VAT in a column of
// neither side, a further reference cut away, and a designation of no series refused by name.
TEST_F(VexoAccountingImport, SiblingJournalBecomesDocuments)
{
    inCompany("J", [&] {
        TDatabase &db = *dmS().dbS();
        siblingCompany(db);
        // Stands there before the conversions, so the last check can tell whether internal
        // documents of the company survive both of them.
        db.ExecSQL(QStringLiteral("INSERT INTO CINTDOKL (DoklRada, DoklCislo, Doklad) VALUES ('ID', '0900', 'ID0900')"));
        // The first designation gives number 0012, symbol 1234567 and related invoice F/0034.
        // PPD0012 and PPD12 come down to the same number, so they become 0012-a and 0012-b. The
        // two BV5 records share one statement, and XX9 fits no series.
        const std::vector<SiblingJournalRecord> records{{"PPD12,F/0034,v/1234567,k/0308", "C", "TR", "ALFA", 1190, true},
                                                        {"PPD0012", "C", "TR", "00000", 50},
                                                        {"PPD12", "H", "NA", "", 20},
                                                        {"BV5,F/0034", "B", "TR", "", 1190},
                                                        {"BV5", "B", "NA", "", 35},
                                                        {"ID7,j123", "", "OS", "", 100, true},
                                                        {"XX9", "C", "TR", "", 10}};
        // Each case converts the same records under another option word and lists the cash
        // documents and bank lines it expects. With 0x0100 the reference F/0034 leaves DokladS,
        // series and number empty; the other columns stay as they were.
        const struct
        {
            const char *name;
            quint16 options;
            QStringList cash, lines;
        } cases[] = {
            {"designations as written",
             0x0000,
             {"PPD|0012|PPD0012|1234567|F/0034|F/|0034|P|09|U|1|1190.00|Alfa s.r.o.|A|A",
              "PPD|0012-a|PPD0012-a|||||P|09||0|50.00||A|A", "PPD|0012-b|PPD0012-b|||||V|12||0|20.00||A|A"},
             {"BV|0005|3|F/0034|P|1190.00", "BV|0005|4||V|35.00"}},
            // without slashes the related invoice is no designation of its own
            {"slashes removed",
             0x0100,
             {"PPD|0012|PPD0012|1234567||||P|09|U|1|1190.00|Alfa s.r.o.|A|A",
              "PPD|0012-a|PPD0012-a|||||P|09||0|50.00||A|A", "PPD|0012-b|PPD0012-b|||||V|12||0|20.00||A|A"},
             {"BV|0005|3||P|1190.00", "BV|0005|4||V|35.00"}}};
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            TVexoAccountingSetup setup;
            setup.Books.FirmaOpen = true;
            setup.Options = TDosImportOptions::FromWord(c.options);
            TImportProtocol protocol;
            // The second case expects only its own cash and bank rows although nothing here clears
            // them in between, so these checks also need the converter to replace the earlier
            // ones.
            ASSERT_TRUE(ConvertVuvoTestFile(db, siblingJournalFile(records), VexoDenikConverter(db, setup), protocol));
            EXPECT_EQ(siblingRows(db, "SELECT DoklRada, DoklCislo, Doklad, VarSym, DokladS, DoklSRada, DoklSCislo, "
                                      "SmerPlatby, Sloupec, TypDPH, ZpracovatDPH, Castka, FirmaNazev, ZpusobUctovani, "
                                      "Uctovano FROM CPOKL ORDER BY DoklCislo"),
                      c.cash);
            // Two bank records on the same BV5 give a single statement, dated by the records' own
            // day.
            EXPECT_EQ(siblingRows(db, "SELECT Doklad, KdyVystaveno FROM CBANKA"), QStringList{"BV0005|2004-06-01"});
            // The keys 3 and 4 are the places of the two bank records in the list, counted from
            // zero. The reference stays with the line that named it.
            EXPECT_EQ(siblingRows(db, "SELECT DoklRada, DoklCislo, Klic, DokladS, SmerPlatby, Castka FROM CBANKAP "
                                      "ORDER BY Klic"),
                      c.lines);
            // the internal documents are not emptied; VAT in column 05 has no type
            EXPECT_EQ(siblingRows(db, "SELECT Doklad, Sloupec, TypDPH, ZpracovatDPH, Mena, Castka FROM CINTDOKL "
                                      "WHERE Doklad = 'ID0007'"),
                      QStringList{"ID0007|05||1|CZK|100.00"});
            // Of seven records six are carried over. The refused one is named by its designation
            // and text before the reason.
            EXPECT_EQ(protocol, (QStringList{"Import peněžního deníku", "XX9 Záznam XX9",
                                             "  chyba: Nelze určit označení dokladu", "přeneseno záznamů: 6", "chyb: 1",
                                             "nepřeneseno: 1"}));
            // Without this the second case would start with the first one's ID0007 in place, and
            // the closing check for ID0900 alone would fail.
            db.ExecSQL(QStringLiteral("DELETE FROM CINTDOKL WHERE Doklad = 'ID0007'"));
        }
        EXPECT_EQ(siblingRows(db, "SELECT Doklad FROM CINTDOKL"), QStringList{"ID0900"});
    });
}

// The prefixes of the symbols from the utilities folder: an empty value takes the default, a given one holds.
TEST_F(VexoAccountingImport, SymbolPrefixesOfTheUtilitiesFolder)
{
    QTemporaryDir utils;
    {
        // Closed at the end of the block, so that Read finds the finished file.
        QFile ini(utils.filePath(QStringLiteral("PREFIXES.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The two empty values give v and j, while ks replaces the default of the constant symbol.
        ini.write("[PREFIXES]\r\nPrefVS=\r\nPrefKS=ks\r\nPrefJD=\r\n");
    }
    const TSymbolPrefixes prefixes = TSymbolPrefixes::Read(utils.path());
    EXPECT_EQ(QStringList({prefixes.VarSym, prefixes.KonSym, prefixes.Reference}), (QStringList{"v", "ks", "j"}));
    inCompany("J", [&] {
        TDatabase &db = *dmS().dbS();
        siblingCompany(db);
        TVexoAccountingSetup setup;
        setup.Books.FirmaOpen = true;
        setup.Prefixes = prefixes;
        TImportProtocol protocol;
        // With ks as the prefix, ks/0558 is taken for a symbol and not for a related document;
        // v/99 fills VarSym, and j77 leaves no trace in DokladS.
        ASSERT_TRUE(ConvertVuvoTestFile(db, siblingJournalFile({{"PPD3,ks/0558,v/99,j77", "C", "TR", "", 10}}),
                                       VexoDenikConverter(db, setup), protocol));
        EXPECT_EQ(siblingRows(db, "SELECT Doklad, VarSym, DokladS FROM CPOKL"), QStringList{"PPD0003|99|"});
    });
}

// The sibling's receivables and payables and its closing operations.
TEST_F(VexoAccountingImport, SiblingReceivablesAndClosingOperations)
{
    inCompany("J", [&] {
        TDatabase &db = *dmS().dbS();
        siblingCompany(db);
        TVexoAccountingSetup setup;
        setup.Books.FirmaOpen = true;
        TImportProtocol protocol;
        // FV12 and FV/12 match no series and are numbered afresh as opz0001 and opz0002, their old
        // designations kept in Poznamka. The repeated F/0012 gets the suffix -a. F/13 brings its
        // own symbol 555, while F/14, a receivable without one, takes 0014.
        ASSERT_TRUE(ConvertVuvoTestFile(db,
                                       siblingPohZavFile({{"FV12", "TR", "", 100},
                                                          {"FV/12", "TR", "", 200},
                                                          {"F/0012", "NA", "", 300},
                                                          {"F/0012", "NA", "", 400},
                                                          {"F/13,v/555", "TR", "ALFA", 119, true},
                                                          {"F/14", "TR", "BETA", 119, true},
                                                          {"F/15", "NA", "ALFA", 119, true},
                                                          {"F/16", "NA", "BETA", 119, true}}),
                                       VexoPohZavConverter(db, setup), protocol));
        // a receivable is paired by its number when it has no symbol; a payable is not
        EXPECT_EQ(siblingRows(db, "SELECT DokladS, DoklSRada, DoklSCislo, VarSym, SmerPlatby, TypDPH, FirmaNazev, "
                                  "DovozVyvoz, Poznamka, ZpusobUctovani, Uctovano FROM CPZ ORDER BY DokladS"),
                  (QStringList{"F/0012|F/|0012||V|||0|F/0012|A|", "F/0012-a|F/|0012-a||V|||0|F/0012|A|",
                               "F/0013|F/|0013|555|P|U|Alfa s.r.o.|0|F/13,v/555|A|",
                               "F/0014|F/|0014|0014|P|UV|Beta GmbH|0|F/14|A|", "F/0015|F/|0015||V|P|Alfa s.r.o.|0|F/15|A|",
                               "F/0016|F/|0016||V|PD|Beta GmbH|0|F/16|A|", "opz0001|opz|0001|0001|P|||0|FV12|A|",
                               "opz0002|opz|0002|0002|P|||0|FV/12|A|"}));
        // The series was deleted during the setup, so the converter made it. After two documents
        // its next number is 0003.
        EXPECT_EQ(siblingRows(db, "SELECT Nazev, PristiCislo, Agenda FROM LDOKLADY WHERE Rada = 'opz'"),
                  QStringList{"Ostatní pohledávky a závazky|0003|PZ"});
        EXPECT_EQ(protocol, (QStringList{"Import pohledávek a závazků", "přeneseno záznamů: 8"}));

        // The layout has only the four fields the closing operations need; the later file without
        // Typ differs from it in that one field.
        TVuvoTestFile uzav({{QStringLiteral("Datum"), TVuvoKind::D},
                            {QStringLiteral("Text"), TVuvoKind::A, 40},
                            {QStringLiteral("Typ"), TVuvoKind::A, 1},
                            {QStringLiteral("Castka"), TVuvoKind::R}},
                           true);
        // Two good records enclose two bad ones, an unknown type X and a missing date, so the run
        // has to carry on after a refusal to reach the last.
        const struct
        {
            double datum;
            const char *text, *typ;
            double castka;
        } operations[] = {{siblingDay(2004, 12, 31), "Zůstatek pokladny", "P", 100},
                          {siblingDay(2004, 12, 31), "Neznámá", "X", 50},
                          {0, "Bez data", "N", 10},
                          {siblingDay(2004, 12, 31), "Nedoplatek", "Z", 20}};
        for (const auto &o : operations)
            uzav.Append({{QStringLiteral("Datum"), o.datum},
                         {QStringLiteral("Text"), QString::fromUtf8(o.text)},
                         {QStringLiteral("Typ"), QLatin1String(o.typ)},
                         {QStringLiteral("Castka"), o.castka}});
        TImportProtocol closing;
        ASSERT_TRUE(ConvertVuvoTestFile(db, uzav, VexoUzavOpConverter(db), closing));
        // a refused record uses up its number
        EXPECT_EQ(siblingRows(db, "SELECT Doklad, KdyUcPripad, TypUzavOp, Sloupec, Castka FROM CUZAVOP ORDER BY Doklad"),
                  (QStringList{"ux00001|2004-12-31|P|11|100.00", "ux00004|2004-12-31|Z|16|20.00"}));
        EXPECT_EQ(siblingRows(db, "SELECT Rada, PristiCislo FROM LDOKLADY WHERE Agenda = 'UO'"), QStringList{"ux|00001"});
        // A refused record is named by its date and text. The third has no date, which is why its
        // line begins with a space.
        EXPECT_EQ(closing, (QStringList{"Import uzávěrkových operací", "31.12.2004 Neznámá",
                                        "  chyba: Neznámý typ uzávěrkové operace", " Bez data", "  chyba: Nevyplněné datum",
                                        "přeneseno záznamů: 2", "chyb: 2", "nepřeneseno: 2"}));

        // a layout without the type is refused before the operations of the company are touched
        TVuvoTestFile withoutTyp({{QStringLiteral("Datum"), TVuvoKind::D},
                                  {QStringLiteral("Text"), TVuvoKind::A, 40},
                                  {QStringLiteral("Castka"), TVuvoKind::R}},
                                 true);
        withoutTyp.Append({{QStringLiteral("Datum"), siblingDay(2004, 12, 31)}, {QStringLiteral("Castka"), 5.0}});
        TImportProtocol refused;
        // A try block in place of EXPECT_THROW, because the message is looked at as well. Reaching
        // the line after the call is itself a failure.
        try {
            ConvertVuvoTestFile(db, withoutTyp, VexoUzavOpConverter(db), refused);
            ADD_FAILURE() << "the layout without Typ was converted";
        } catch (const EVuvoDataError &e) {
            // Only the fixed beginning is compared; what the message names after it is left open.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Nebyly nalezeny definice údajů pro "))) << e.Message().toStdString();
        }
        // Not even the heading of the conversion has been written when the layout is refused.
        EXPECT_TRUE(refused.isEmpty());
        // The two operations of the previous conversion are still there, so the target was not
        // emptied first.
        EXPECT_EQ(siblingRows(db, "SELECT COUNT(*) FROM CUZAVOP"), QStringList{"2"});
    });
}
