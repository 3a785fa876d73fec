/*
 * The rules for reading old document designations, payment symbols and posting marks are checked
 * first, mostly as tables of cases without a database. The later tests run inside a company: they
 * fill a TImportDoklad, have WriteImportDoklad put it into the table of its agenda, and read the
 * rows back. The record starts from a common cash line, and a test changes the agenda, series and
 * accounts it needs. The last test covers the work table that holds journal rows and answers
 * whether a designation is already used.
 */
#include "import/vuvo/DosDocumentRules.h"
#include "import/vuvo/DosJournalWorkTable.h"
#include "import/vuvo/ImportDoklad.h"

#include "tests/support/QueryRows.h"
#include "tests/support/RefusedWrite.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using ImportDokladWriter = StockProgram;

// Two parallel lists: the agenda of a series stands at the same position in the second. PD and PD/
// are both present so that the longer one can win, and id is there only in lower case so that ID5
// finds no series.
const TDosSeriesList kSeries({QStringLiteral("PD"), QStringLiteral("PD/"), QStringLiteral("BV"), QStringLiteral("id")},
                             {QStringLiteral("P"), QStringLiteral("P"), QStringLiteral("B"), QStringLiteral("ID")});

QStringList dokladRows(TDatabase &db, const char *sql)
{
    return QueryRows(db, QLatin1String(sql));
}

// A complete cash record that can be written as it is. Doklad is put together from series and
// number here and does not follow later changes, so a test that changes either and reads Doklad
// back has to set it too.
TImportDoklad cashLine(const QString &cislo)
{
    TImportDoklad d;
    d.Agenda = QStringLiteral("P");
    d.DoklRada = QStringLiteral("PD");
    d.DoklCislo = cislo;
    d.Doklad = d.DoklRada + cislo;
    d.ZpusobUctovani = QStringLiteral("A");
    d.Datum = QDate(2004, 3, 15);
    d.Text = QStringLiteral("Nákup kancelářských potřeb");
    d.UcetMD = QStringLiteral("501000");
    d.UcetD = QStringLiteral("211000");
    // Both amounts are equal because the rate and its quantity are 1.
    d.Castka = d.CastkaVlastni = 1190.50;
    d.SmerPlatby = QStringLiteral("V");
    d.Kurz = 1;
    d.KurzMn = 1;
    return d;
}

// Describes an open company; pu selects double-entry books. Taking the direction from the chart of
// accounts is off unless asked for, so tests that do not touch it need no accounts in the chart.
TImportDokladBooks openBooks(bool pu, bool chart = false)
{
    TImportDokladBooks books;
    books.FirmaOpen = true;
    books.PU = pu;
    books.DirectionFromChart = chart;
    return books;
}

} // namespace

TEST(DosDocumentRules, OptionsWord)
{
    // Each byte of the word is one switch: the low byte for unpaid only, the high byte for
    // removing the slash. 0xFF00 shows that the high byte counts as set for a value other than 1.
    const struct
    {
        quint16 word;
        bool onlyUnpaid, removeSlash;
    } cases[] = {{0x0000, false, false}, {0x0001, true, false}, {0x0100, false, true}, {0x0101, true, true}, {0xFF00, false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        const TDosImportOptions o = TDosImportOptions::FromWord(c.word);
        EXPECT_EQ(o.OnlyUnpaid, c.onlyUnpaid);
        EXPECT_EQ(o.RemoveSlash, c.removeSlash);
    }
}

// The old designation split by the longest series that begins it, the number padded to four characters.
TEST(DosDocumentRules, DesignationsBecomeSeriesAndNumbers)
{
    // With the slash removed, PD/123 becomes PD123, and the series PD leaves 123, padded to 0123.
    // With the slash kept, PD/ is longer than PD and takes it into the series. Blanks alone count
    // as known, with an empty series and the number 0000.
    const struct
    {
        const char *name, *old;
        bool removeSlash;
        const char *expected; // series|number|designation|known
    } cases[] = {
        {"slash removed", "PD/123", true, "PD|0123|PD0123|1"},
        {"slash kept: the longer series takes it", "PD/123", false, "PD/|0123|PD/0123|1"},
        {"blanks around", "  BV7 ", false, "BV|0007|BV0007|1"},
        {"a long number is not cut", "BV123456", false, "BV|123456|BV123456|1"},
        {"series compare case-sensitively", "ID5", false, "||||0"},
        {"lower-case series", "id5", false, "id|0005|id0005|1"},
        {"unknown series", "XY12", false, "||||0"},
        {"empty designation", "   ", false, "|0000|0000|1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The rules are built anew for each case because the slash option is fixed in the
        // constructor.
        const TDosDesignations rules(kSeries, c.removeSlash);
        const TDosDesignation d = rules.Split(QString::fromUtf8(c.old));
        // an unknown series gives no number to pad
        const QString got = d.Known ? QStringList{d.Rada, d.Cislo, d.Doklad, QStringLiteral("1")}.join(u'|')
                                    : QStringList{d.Rada, QString(), QString(), QString(), QStringLiteral("0")}.join(u'|');
        EXPECT_EQ(got, QLatin1String(c.expected));
    }
    // Clean takes out each slash and the outer blanks, not just the first slash. The false passed
    // to Split turns the padding off, so the number stays 12.
    const TDosDesignations rules(kSeries, true);
    EXPECT_EQ(rules.Clean(QStringLiteral(" PD/1/2 ")), QStringLiteral("PD12"));
    EXPECT_EQ(rules.Split(QStringLiteral("PD12"), false).Cislo, QStringLiteral("12"));
}

// A designation a target already holds gets a suffix that runs through the file: b, then c.
TEST(DosDocumentRules, DuplicateDesignationsGetTheFilesNextSuffix)
{
    // The object is not const because it remembers the last suffix letter between calls. One
    // object therefore has to serve a whole file; a new one would start again at b.
    TDosDesignations rules(kSeries, true);
    QStringList held;
    // The list is captured by reference, so the check sees what the loop has added after each
    // conversion, as it would with rows already written.
    const auto taken = [&held](const QString &rada, const QString &cislo) { return held.contains(rada + cislo); };
    QStringList got;
    // PD/123 is free. PD123 gives the same PD0123 and gets b, BV1 is free, PD0123 collides and
    // gets c. The second BV1 gets d although it is the first collision in its series, since the
    // letters are shared by all series.
    for (const char *old : {"PD/123", "PD123", "BV1", "PD0123", "BV1"}) {
        const TDosDesignation d = rules.Convert(QLatin1String(old), taken);
        held << d.Rada + d.Cislo;
        got << d.Doklad;
    }
    EXPECT_EQ(got, (QStringList{"PD0123", "PD0123-b", "BV0001", "PD0123-c", "BV0001-d"}));
    // unpadded numbers are padded only where they need the suffix
    TDosDesignations saldo(kSeries, false);
    // Without a check nothing counts as taken, and no letter is used up.
    EXPECT_EQ(saldo.Convert(QStringLiteral("BV12"), {}, false).Cislo, QStringLiteral("12"));
    // The check answers yes to everything, yet the call returns with b: the suffixed number is
    // accepted without being tested again.
    EXPECT_EQ(saldo.Convert(QStringLiteral("BV12"), [](const QString &, const QString &) { return true; }, false).Cislo,
              QStringLiteral("0012-b"));
}

TEST(DosDocumentRules, SeriesAgendaIsThatOfTheFirstEqualCode)
{
    // PD is listed twice, with agendas P and ID, and the first one is used. The comparison is
    // case-sensitive, and a series that is not listed gives an empty agenda instead of an error.
    const TDosSeriesList list({QStringLiteral("PD"), QStringLiteral("BV"), QStringLiteral("PD")},
                              {QStringLiteral("P"), QStringLiteral("B"), QStringLiteral("ID")});
    EXPECT_EQ(list.Agenda(QStringLiteral("PD")), QStringLiteral("P"));
    EXPECT_EQ(list.Agenda(QStringLiteral("BV")), QStringLiteral("B"));
    EXPECT_EQ(list.Agenda(QStringLiteral("bv")), QString());
    EXPECT_EQ(list.Agenda(QStringLiteral("XX")), QString());
    EXPECT_EQ(DosMissingSeriesMessage(QStringLiteral("XX12")),
              QStringLiteral("Doklad XX12 nemá v dokladových řadách odpovídající řadu."));
}

// The variable and constant symbols cut out of the old text.
TEST(DosDocumentRules, PaymentSymbols)
{
    const TSymbolPrefixes defaults;
    // Digits without a prefix count as the variable symbol, while words without one give nothing.
    // With prefixes, text before the first is skipped and slashes are dropped, so fa
    // v2004/17,k0008 gives 200417 and 0008. Trailing blanks stay in the constant symbol unless the
    // caller asks to drop them.
    const struct
    {
        const char *name, *text;
        bool dropTrailing;
        const char *expected; // VarSym|KonSym
    } cases[] = {
        {"both with prefixes", "v1234,k0308", false, "1234|0308"},
        {"digits with a slash", "12/34", false, "1234|"},
        {"digits with blanks", " 5566 ", false, "5566|"},
        {"empty", "   ", false, "|"},
        {"constant only", "k0308", false, "|0308"},
        {"text before the prefix", "fa v2004/17,k0008", false, "200417|0008"},
        {"no prefix at all", "za zboží", false, "|"},
        {"trailing blanks kept", "v12,k0308  ", false, "12|0308  "},
        {"trailing blanks dropped", "v12,k0308  ", true, "12|0308"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TPaymentSymbols s = SplitPaymentSymbols(QString::fromUtf8(c.text), defaults, c.dropTrailing);
        EXPECT_EQ(s.VarSym + u'|' + s.KonSym, QString::fromUtf8(c.expected));
    }
}

TEST(DosDocumentRules, SymbolPrefixesFromTheUtilitiesFolder)
{
    QTemporaryDir dir;
    // The folder is still empty here, so the built-in prefixes v and k are expected: a missing
    // file is no error.
    const TSymbolPrefixes none = TSymbolPrefixes::Read(dir.path());
    EXPECT_EQ(none.VarSym + u'|' + none.KonSym, QStringLiteral("v|k"));
    QFile ini(dir.filePath(QStringLiteral("PREFIXES.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // PrefKS is present but empty, and the default k is expected for it. An empty prefix is
    // treated like a missing one.
    ini.write("[PREFIXES]\r\nPrefVS=VS\r\nPrefKS=\r\n");
    // The file is closed before it is read, because buffered text might not be on disk yet.
    ini.close();
    const TSymbolPrefixes own = TSymbolPrefixes::Read(dir.path());
    EXPECT_EQ(own.VarSym + u'|' + own.KonSym, QStringLiteral("VS|k"));
    // The whole prefix is skipped, however long: VS777 leaves 777, not S777.
    const TPaymentSymbols s = SplitPaymentSymbols(QStringLiteral("VS777,k0308"), own);
    EXPECT_EQ(s.VarSym + u'|' + s.KonSym, QStringLiteral("777|0308"));
}

// The second argument matters only for the way A, where it turns the result from A into R. N stays
// N either way, and an empty way is treated as N.
TEST(DosDocumentRules, PostingStateFromTheWayOfPosting)
{
    EXPECT_EQ(ImportUctovano(QStringLiteral("A"), false), QStringLiteral("A"));
    EXPECT_EQ(ImportUctovano(QStringLiteral("A"), true), QStringLiteral("R"));
    EXPECT_EQ(ImportUctovano(QStringLiteral("N"), false), QStringLiteral("N"));
    EXPECT_EQ(ImportUctovano(QStringLiteral("N"), true), QStringLiteral("N"));
    EXPECT_EQ(ImportUctovano(QString(), false), QStringLiteral("N"));
}

// A cash voucher as the old program left it: posted, its partner from the address book, VAT with the rates
// of its VAT date; one without a VAT date carries none.
TEST_F(ImportDokladWriter, CashVoucherWithPartnerAndVat)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        // The partner is deleted first so that the insert cannot meet a row of the same key and
        // the test knows what the address book holds.
        db.ExecSQL(QStringLiteral("DELETE FROM LADRESY WHERE Firma = 'ALFA'"));
        db.ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Titul, KrestniJmeno, Prijmeni, Ulice, Misto, PSC, Stat, ICO, DIC) "
                                  "VALUES ('ALFA', 'Alfa s.r.o.', 'Ing.', 'Jan', 'Novák', 'Dlouhá 5', 'Brno', '60200', 'CZ', "
                                  "'12345678', 'CZ12345678')"));
        TImportDoklad d = cashLine(QStringLiteral("0001"));
        d.Firma = QStringLiteral("ALFA");
        d.VarSym = QStringLiteral("2004/17");
        // This flag makes the posting state R for the way A; the bank lines further down leave it
        // unset and get A.
        d.Rozuctovano = true;
        d.DatumDPH = QDate(2004, 3, 15);
        d.TypDPH = QStringLiteral("PZ");
        d.ZaklDPHz = 1000;
        d.DPHz = 190;
        // The second voucher has no VAT date and names a partner whom the test does not put into
        // the address book. It must still be written, with the VAT and partner columns left empty.
        TImportDoklad plain = cashLine(QStringLiteral("0002"));
        plain.Firma = QStringLiteral("NIKDO");
        plain.ZpusobUctovani = QStringLiteral("N");
        WriteImportDoklad(db, openBooks(true), d);
        WriteImportDoklad(db, openBooks(true), plain);
        // The issue date comes from Datum, the slash in the variable symbol is dropped, and the
        // name is joined from title, first name and surname.
        EXPECT_EQ(dokladRows(db, "SELECT Doklad, KdyVystaveno, VarSym, Uctovano, ZpracovatDPH, TypDPH, ZaklDPHz, DPHz, "
                                 "FirmaNazev, FirmaJmeno, FirmaMisto, FirmaICO, SlozenyDokl, CastkaVlastni FROM CPOKL ORDER BY DoklCislo"),
                  (QStringList{"PD0001|2004-03-15|200417|R|1|PZ|1000.00|190.00|Alfa s.r.o.|Ing. Jan Novák|Brno|12345678|0|1190.50",
                               "PD0002|2004-03-15||N|0||||||||0|1190.50"}));
        // The record gives amounts but no rates. The test only asks that the writer filled in some
        // rates, so it does not depend on their values.
        EXPECT_EQ(dokladRows(db, "SELECT ESazbaDPHz > 0, ESazbaDPHs > 0 FROM CPOKL WHERE DoklCislo = '0001'"),
                  QStringList{"1|1"});
        // Default books mean that no company is open. The call then returns without writing or
        // throwing, and the two vouchers from above remain the only ones.
        WriteImportDoklad(db, TImportDokladBooks{}, cashLine(QStringLiteral("0003")));
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CPOKL")).toInt(), 2) << "no company open";
    });
}

// Three old lines of one statement: one header, three lines with their keys. A header that cannot be
// written fails its line, which leaves nothing.
TEST_F(ImportDokladWriter, BankStatementLinesUnderOneHeader)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        // The designation is the same in each round and only the key and the amount change. The
        // first call has to create the header and the next two have to find it.
        for (int klic = 1; klic <= 3; ++klic) {
            TImportDoklad d = cashLine(QStringLiteral("0001"));
            d.Agenda = QStringLiteral("B");
            d.DoklRada = QStringLiteral("BV");
            d.Doklad = QStringLiteral("BV0001");
            d.Klic = klic;
            d.Castka = d.CastkaVlastni = 100 * klic;
            WriteImportDoklad(db, openBooks(true), d);
        }
        EXPECT_EQ(dokladRows(db, "SELECT Doklad, DoklRada, DoklCislo, KdyVystaveno, ZaznamPS FROM CBANKA"),
                  QStringList{"BV0001|BV|0001|2004-03-15|0"});
        EXPECT_EQ(dokladRows(db, "SELECT Klic, CastkaVlastni, Uctovano FROM CBANKAP ORDER BY Klic"),
                  (QStringList{"1|100.00|A", "2|200.00|A", "3|300.00|A"}));

        TImportDoklad other = cashLine(QStringLiteral("0002"));
        other.Agenda = QStringLiteral("B");
        other.DoklRada = QStringLiteral("BV");
        other.Klic = 4;
        // From here to the end of the block an insert into CBANKA fails. Number 0002 has no header
        // yet, so the writer must try to insert one.
        RefusedWrite refused(db, QStringLiteral("CBANKA"), RefusedWrite::Kind::Insert);
        // The exception leaves the block before Commit, so the savepoint is undone. Without it, a
        // line written before the header failed could stay behind.
        EXPECT_THROW(
            {
                TUnitOfWork line(db, TUnitOfWork::Savepoint);
                WriteImportDoklad(db, openBooks(true), other);
                line.Commit();
            },
            Exception);
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CBANKAP WHERE DoklCislo = '0002'")).toInt(), 0);
    });
}

// A line of receivables and payables: in double-entry books an existing record takes the line's accounts,
// kind and direction; a new one gets its direction from the chart; single-entry books write nothing.
TEST_F(ImportDokladWriter, ReceivablesAndPayablesInDoubleEntryBooksOnly)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        // The two accounts get known types, A and V, so the direction taken from the chart does
        // not depend on what the company had before.
        db.ExecSQL(QStringLiteral("DELETE FROM LROZVRH WHERE Ucet IN ('311900', '601900')"));
        db.ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, Nazev, TypUctu) VALUES ('311900', 'Odběratelé', 'A'), "
                                  "('601900', 'Tržby', 'V')"));
        db.ExecSQL(QStringLiteral("DELETE FROM LADRESY WHERE Firma = 'ZAHR'"));
        db.ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Oddeleni, Stat, BaUcet, KodBanky, SpecSym) "
                                  "VALUES ('ZAHR', 'Odběratel GmbH', 'Einkauf', 'DE', '998877', '0300', '11')"));
        // This record stands for one already imported. Its text and its amount of 500 differ from
        // those of the line below, which shows what an update leaves alone.
        db.ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, Agenda, Text, Celkem, Uctovano, ZpusobUctovani) "
                                  "VALUES ('FV', '0001', 'FV0001', 'PZ', 'Stará', 500, 'N', 'N')"));
        TImportDoklad existing = cashLine(QStringLiteral("0001"));
        existing.Agenda = QStringLiteral("PZ");
        existing.DoklRada = QStringLiteral("FV");
        existing.Druh = QStringLiteral("TRZ");
        existing.UcetMD = QStringLiteral("311900");
        existing.UcetD = QStringLiteral("601900");
        existing.SmerPlatby = QStringLiteral("P");
        WriteImportDoklad(db, openBooks(true, true), existing);
        // The kind and direction are cleared in the copy, otherwise it would carry TRZ and P and
        // nothing would be left to derive.
        TImportDoklad fresh = existing;
        fresh.DoklCislo = QStringLiteral("0002");
        fresh.Doklad = QStringLiteral("FV0002");
        fresh.Druh.clear();
        fresh.SmerPlatby.clear();
        fresh.KonSym = QStringLiteral("0308");
        fresh.VarSym = QStringLiteral("20/04");
        fresh.Firma = QStringLiteral("ZAHR");
        WriteImportDoklad(db, openBooks(true, true), fresh);
        // without a chart to look at, the direction stays as given
        // the partner of a new record from the address book, a foreign one marked as import or export
        EXPECT_EQ(dokladRows(db, "SELECT Firma, FirmaNazev, FirmaOddeleni, FirmaStat, BaUcet, KodBanky, SpecSym, DovozVyvoz "
                                 "FROM CPZ WHERE DoklSRada = 'FV' AND DoklSCislo = '0002'"),
                  QStringList{"ZAHR|Odběratel GmbH|Einkauf|DE|998877|0300|11|1"});
        // The same line without its partner, and with the chart switched off. FV0002 gets P for
        // both kind and direction, while here both stay empty.
        TImportDoklad given = fresh;
        given.Firma.clear();
        given.DoklCislo = QStringLiteral("0003");
        given.Doklad = QStringLiteral("FV0003");
        WriteImportDoklad(db, openBooks(true, false), given);
        // FV0001 keeps Stará and 500.00 but has the new accounts, TRZ and P. Its payment columns
        // stay unset, while the two new records start with 0, 0 and 0.00. Lines posted the way A
        // are marked R here even though the record does not set Rozuctovano.
        EXPECT_EQ(dokladRows(db, "SELECT DokladS, Text, Celkem, UcetMD, UcetD, Uctovano, ZpusobUctovani, Druh, SmerPlatby, "
                                 "VarSym, KonSym, Agenda, UhrazenoVse, Stornovano, Uhrazeno FROM CPZ WHERE DoklSRada = 'FV' "
                                 "ORDER BY DoklSCislo"),
                  (QStringList{"FV0001|Stará|500.00|311900|601900|R|A|TRZ|P|||PZ|||",
                               "FV0002|Nákup kancelářských potřeb|1190.50|311900|601900|R|A|P|P|2004|0308|PZ|0|0|0.00",
                               "FV0003|Nákup kancelářských potřeb|1190.50|311900|601900|R|A|||2004|0308|PZ|0|0|0.00"}));
    });
    // A second company with single-entry books, where the same kind of line must return without an
    // error and leave no row.
    inCompany("J", [&] {
        TDatabase &db = *dmS().dbS();
        TImportDoklad d = cashLine(QStringLiteral("0009"));
        d.Agenda = QStringLiteral("PZ");
        d.DoklRada = QStringLiteral("FV");
        WriteImportDoklad(db, openBooks(false), d);
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CPZ WHERE DoklSRada = 'FV'")).toInt(), 0);
    });
}

// An internal document keeps its currency; an agenda the writer does not know writes nothing.
TEST_F(ImportDokladWriter, InternalDocumentAndUnknownAgenda)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        TImportDoklad d = cashLine(QStringLiteral("0000"));
        d.Agenda = QStringLiteral("ID");
        d.DoklRada = QStringLiteral("ps");
        d.Doklad = QStringLiteral("ps0000");
        d.Mena = QStringLiteral("EUR");
        d.Kurz = 30.5;
        WriteImportDoklad(db, openBooks(true), d);
        // The same record is sent again under another agenda and number. The query below selects
        // by series only, so a second row in the result would mean that the unknown agenda had
        // been treated as internal documents.
        d.Agenda = QStringLiteral("PF");
        d.DoklCislo = QStringLiteral("0001");
        WriteImportDoklad(db, openBooks(true), d);
        EXPECT_EQ(dokladRows(db, "SELECT Doklad, Mena, Kurz, Uctovano, UcetMD FROM CINTDOKL WHERE DoklRada = 'ps'"),
                  QStringList{"ps0000|EUR|30.50|A|501000"});
    });
}

// The journal's work table: a new table of the work folder per journal file, its rows read back by the
// allocation file's converter, the duplicate test over the series and number.
TEST_F(ImportDokladWriter, JournalWorkTable)
{
    inCompany("P", [&] {
        TDatabase &db = *dmS().dbS();
        // Declared before the tables, so the folder is removed only after they are gone.
        QTemporaryDir work;
        // Kept outside the block because the name is needed after the table object has been
        // destroyed.
        QString first;
        {
            // The table lives in this block only. What is read further down must therefore come
            // from the stored table and not from the object.
            TDosJournalWorkTable table(db, work.path());
            TUnitOfWork unit(db);
            TDosJournalWorkRow row;
            row.KdyPorS = 38000.5;
            row.PoradiS = 1;
            row.DoklRada = QStringLiteral("PD");
            row.DoklCislo = QStringLiteral("0123");
            row.Doklad = QStringLiteral("PD0123");
            row.KdyUcPripad = QDate(2004, 3, 15);
            row.Celkem = 1190.5;
            row.PuvDokl = QStringLiteral("PD/123");
            table.Append(row);
            // The row is found before the commit, so duplicates within the same run are noticed. A
            // trailing blank in the series makes no difference, but another number does.
            EXPECT_TRUE(table.Holds(QStringLiteral("PD"), QStringLiteral("0123")));
            EXPECT_TRUE(table.Holds(QStringLiteral("PD "), QStringLiteral("0123")));
            EXPECT_FALSE(table.Holds(QStringLiteral("PD"), QStringLiteral("0124")));
            first = table.FileName();
            unit.Commit();
        }
        {
            // A second table in the same folder gets a name of its own and starts empty, so
            // designations of one journal do not count as duplicates in the next.
            TDosJournalWorkTable second(db, work.path());
            EXPECT_NE(second.FileName(), first);
            EXPECT_FALSE(second.Holds(QStringLiteral("PD"), QStringLiteral("0123")));
        }
        ASSERT_TRUE(QFileInfo(first).dir().exists());
        // The table is opened through the general TTable class, with the folder as the database
        // and only the file name as the table, which is why the path is split.
        TTable read(&db);
        read.SetDatabaseName(work.path());
        read.SetTableName(QFileInfo(first).fileName());
        read.Open();
        ASSERT_FALSE(read.Eof());
        EXPECT_EQ(read.FieldByName(QStringLiteral("PuvDokl"))->AsString(), QStringLiteral("PD/123"));
        // 38000.5 has an exact binary form, so the value can be compared for equality after the
        // round trip; a fraction such as 0.1 would need a tolerance.
        EXPECT_EQ(read.FieldByName(QStringLiteral("KdyPorS"))->AsFloat(), 38000.5);
        EXPECT_EQ(read.FieldByName(QStringLiteral("Doklad"))->AsString(), QStringLiteral("PD0123"));
        read.Close();
    });
}
