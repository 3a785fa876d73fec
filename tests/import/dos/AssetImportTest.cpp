/*
 * Old DOS firm files are built in a temporary folder, imported into the asset tables of a company,
 * and read back as rows of text joined by bars. A test describes a file as a field layout plus
 * records keyed by field name, adds it to the firm, and hands the firm to the import with a
 * protocol that collects captions and errors. Files and memo text have to be in place before the
 * import runs. The version number given to the firm decides which files and fields the import
 * looks for. The last two tests need no company: one feeds text straight to the improvements
 * parser, the other asks which files a version brings.
 */
#include "import/vuvo/assets/AssetImport.h"
#include "import/vuvo/assets/AssetImportHook.h"

#include "tests/import/dos/PayrollDosFirm.h"
#include "tests/support/AssetsProgram.h"

#include "assets/DataModJ.h"

#include <QTemporaryDir>

namespace {

using AssetImport = AssetsProgram;

// Gives one string for each result row, its columns joined by a bar. Many queries wrap columns
// that may be unset in COALESCE, so a missing value reads as nothing between two bars, as the
// dates do in A2|Soustruh||N|10000.00|||0.00|0.00||.
QStringList assetRows(TdmJ &dm, const char *sql)
{
    // QLatin1String reads the query byte by byte, so the SQL has to stay plain ASCII. A Czech
    // letter is two bytes in UTF-8 and would reach the database as two wrong characters; such
    // letters belong in the expected strings.
    return QueryRows(*dm.dbS(), QLatin1String(sql));
}

// The long-term asset layout of the versions after 5; without the improvements text when asked.
std::vector<TVuvoTestField> majetekLayout(bool improvements)
{
    // The number beside a text field is its width. Records give their values under these same
    // names, so a renamed field has to change in the records too. A record may leave fields out:
    // A2 in the version 9 test sets only six of them.
    std::vector<TVuvoTestField> layout{
        oldText("Číslo", 12),     oldText("Název", 50),      oldText("Klasif", 30),    oldFlag("HIM"),
        oldNumber("PořBezDPH"),   oldNumber("DPH"),          oldFlag("PořSDPH"),       oldFlag("Reinvest"),
        oldDate("DatumPoříz"),    oldText("ZpůsNabytí"),     oldText("DoklPoříz", 12), oldText("FirmaPoříz", 10),
        oldDate("DatÚčtPoř"),     oldText("DoklÚčPoř", 12),  oldText("Středisko", 5),  oldText("Výkon", 5),
        oldText("Zakázka", 12),   oldText("Pracoviště", 5),  oldText("ÚčetZař", 6),    oldText("ProtiZař", 6),
        oldDate("DatumVyřaz"),    oldText("DoklÚčVyř", 12),  oldText("ZpůsVyřaz"),     oldText("ÚčetVyř", 6),
        oldText("ProtiVyř", 6),   oldNumber("DPořCena"),     oldNumber("ProcPoRoce"),  oldNumber("RokOdečtu"),
        oldText("ZpůsOdpis", 1),  oldText("OdpisSkup", 2),   oldNumber("RokOdpis"),    oldNumber("RokOdpZvýš"),
        oldNumber("OdepsCena"),   oldNumber("UPořCena"),     oldNumber("UOdepsCena"),  oldText("ÚčetOdp", 6),
        oldText("ProtiOdp", 6)};
    // The improvements field goes last and holds no text itself. Its value in a record is the
    // number that OldMemo::add returned for the text, which is stored in a separate memo file.
    if (improvements)
        layout.push_back({QStringLiteral("TZhodnoc"), TVuvoKind::T});
    return layout;
}

// The small-asset layout of the versions up to 9 other than 5.
std::vector<TVuvoTestField> drobMajLayout9()
{
    // Shared by the version 8 and version 9 tests. The version 11 test builds its own shorter
    // layout, which ends with Zakázka and has none of the posting and depreciation fields that
    // follow it here.
    return {oldText("Číslo", 12),    oldText("Název", 50),     oldText("Klasif", 30),    oldNumber("Cena"),
            oldNumber("Množství"),   oldDate("DatumPoříz"),    oldText("Středisko", 5),  oldText("Pracoviště", 5),
            oldText("Pracovník", 5), oldDate("DatumVyřaz"),    oldText("Výkon", 5),      oldText("Zakázka", 12),
            oldDate("DatÚčtPoř"),    oldText("DoklÚčPoř", 12), oldText("PořMD", 6),      oldText("PořD", 6),
            oldText("DoklÚčVyř", 12), oldText("VyřMD", 6),     oldText("VyřD", 6),       oldText("OdpMD", 6),
            oldText("OdpD", 6),      oldNumber("Odpis"),       oldDate("DatÚčtOdp"),     oldText("DoklÚčOdp", 12)};
}

TVuvoTestFile oldFile(const std::vector<TVuvoTestField> &layout, const QList<QVariantMap> &records)
{
    return listFile(layout, records);
}

// An improvement line: date in columns 1 to 8, name 11 to 40, amount 43 to 52, the price mark in 54.
QString improvementLine(const QString &date, const QString &name, const QString &amount, const QString &mark)
{
    // The date is padded to 10 so that the name starts in column 11, and the name to 32 so that
    // the amount field starts in column 43. The amount is set to the right: 15000.00 has eight
    // characters and fills columns 45 to 52. Padding does not cut, so a name longer than 32
    // characters would push the amount and the mark out of their columns.
    return date.leftJustified(10, u' ') + name.leftJustified(32, u' ') + amount.rightJustified(10, u' ') + u' ' +
           mark;
}

// Runs the asset import over the files added to the firm so far and collects its messages in the
// protocol. True does not mean that each file was taken: the version 8 test gets true although one
// file is refused and one record is rejected. What went wrong has to be read from the protocol.
bool importAssets(PayrollDosFirm &firm, TdmJ &dm, TImportProtocol &protocol)
{
    return firm.convertWith(dm.dbS(), protocol,
                            [&](const TVuvoImportRun &run) { return ImportAssetsFromTovrelDos(dm, run); });
}

// The totals each register row keeps of its details.
const char *const kAssetTotals =
    "SELECT InvCislo, PocRecPolozky, PocRecTechZhod, TechZhodnoceni, PocRecDanOdpisy, DanoveOdepsano, RokOdepisovani, "
    "PocRecUcOdpisy, UcetneOdepsano FROM JMAJETEK ORDER BY InvCislo";
// The leasing counterpart of the totals above. Both queries are constants because the version 9
// test runs them twice, after the import and after the maintenance, and compares the answers.
const char *const kLeasingTotals = "SELECT InvCislo, PocRecSplatKal, SplatkyCelkem, ZauctovanoCelkem, "
                                   "PrenesenoDoPZCelkem, PocRecDanNakl FROM JLEASING ORDER BY InvCislo";

} // namespace

// A firm of version 9: a car bought with its VAT and a machine without, the car's improvements from its
// text, their tax and accounting depreciation, a small asset, and a leased van whose calendar merges the
// lines of one day by their VAT rate. Each register row keeps the totals of its details, so the data
// maintenance after the import recounts none of them.
TEST_F(AssetImport, AFirmOfVersionNineWithItsDepreciationAndLeasing)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 9);
        OldMemo memo;
        // The three lines end in three ways: CR LF, CR alone, and no end at all. Only the first
        // two become improvements, so the third, with its 99.00, must leave no row in JTECHZHOD.
        // The second also has blank date columns and a mark other than A.
        const qint32 improvements =
            memo.add(improvementLine(QStringLiteral("15.03.05"), QStringLiteral("Tažné zařízení"),
                                     QStringLiteral("15000.00"), QStringLiteral("A")) +
                     QStringLiteral("\r\n") +
                     improvementLine(QStringLiteral("  .  .  "), QStringLiteral("Střešní nosič"), QStringLiteral("2500.50"),
                                     QStringLiteral("n")) +
                     QStringLiteral("\r") +
                     improvementLine(QStringLiteral("01.01.06"), QStringLiteral("Bez konce řádku"),
                                     QStringLiteral("99.00"), QStringLiteral("A")));
        // The two machines differ in the VAT mark. A1 has it set and its purchase price becomes
        // 10000 + 2200 = 12200; A2 has the same amounts without the mark and stays at 10000. The
        // HIM flag decides the type: true gives H, false gives N.
        firm.add(QStringLiteral("JMAJETEK"),
                 oldFile(majetekLayout(true),
                         {oldRecord({{"Číslo", "A1"},
                                       {"Název", "Osobní auto"},
                                       {"Klasif", "4"},
                                       {"HIM", true},
                                       {"PořBezDPH", 10000},
                                       {"DPH", 2200},
                                       {"PořSDPH", true},
                                       {"DatumPoříz", delphiDays(QDate(2004, 2, 10))},
                                       {"DatÚčtPoř", delphiDays(QDate(2004, 2, 12))},
                                       {"DPořCena", 12200},
                                       {"UPořCena", 12200},
                                       {"ZpůsOdpis", "R"},
                                       {"OdpisSkup", "2"},
                                       {"RokOdpis", 3},
                                       {"OdepsCena", 4000},
                                       {"UOdepsCena", 1000},
                                       {"TZhodnoc", improvements}}),
                          oldRecord({{"Číslo", "A2"},
                                       {"Název", "Soustruh"},
                                       {"HIM", false},
                                       {"PořBezDPH", 10000},
                                       {"DPH", 2200},
                                       {"PořSDPH", false}})}));
        // The memo file is written under the same name as its table, with the extension T00. This
        // comes after memo.add, which supplies the text, and before the import, which follows the
        // number in TZhodnoc to it.
        memo.write(firm.old.Path(QStringLiteral("GAMA.04/JMAJETEK.T00")));
        // The two amounts, 1500 and 2500, add up to the 4000 that A1 carries in OdepsCena, so the
        // register and its detail rows agree. The second row has no note and must come out with an
        // empty one.
        firm.add(QStringLiteral("JODPISY"),
                 oldFile({oldText("Číslo", 12), oldDate("Datum"), oldNumber("Odpis"), oldNumber("Sazba"), oldText("Poznámka", 40)},
                         {oldRecord({{"Číslo", "A1"}, {"Datum", delphiDays(QDate(2004, 12, 31))}, {"Odpis", 1500},
                                       {"Poznámka", "první rok"}}),
                          oldRecord({{"Číslo", "A1"}, {"Datum", delphiDays(QDate(2005, 12, 31))}, {"Odpis", 2500}})}));
        // One planned amount has been applied and one has not: 1000 has a date in DatumUplat, 800
        // has none. Both become rows of JUCODPISY, but only the applied one counts as written off.
        firm.add(QStringLiteral("JODPLAN"),
                 oldFile({oldText("Číslo", 12), oldDate("Období"), oldNumber("UOdpis"), oldDate("DatumUplat"),
                          oldText("Doklad", 12), oldText("Poznámka", 40)},
                         {oldRecord({{"Číslo", "A1"}, {"Období", delphiDays(QDate(2005, 12, 31))}, {"UOdpis", 1000},
                                       {"DatumUplat", delphiDays(QDate(2006, 1, 5))}, {"Doklad", "ID0001"}}),
                          oldRecord({{"Číslo", "A1"}, {"Období", delphiDays(QDate(2006, 12, 31))}, {"UOdpis", 800}})}));
        // The unit price 3500 and the quantity 2 are carried over as they are, and so is the 7000
        // in Odpis.
        firm.add(QStringLiteral("JDROBMAJ"),
                 oldFile(drobMajLayout9(), {oldRecord({{"Číslo", "D1"},
                                                         {"Název", "Vrtačka"},
                                                         {"Cena", 3500},
                                                         {"Množství", 2},
                                                         {"DatumPoříz", delphiDays(QDate(2005, 6, 1))},
                                                         {"Pracovník", "NOV"},
                                                         {"PořMD", "501"},
                                                         {"Odpis", 7000}})}));
        firm.add(QStringLiteral("JLEASMAJ"),
                 oldFile({oldText("Číslo", 12), oldText("Název", 50), oldText("Klasif", 30), oldNumber("CelkemKal"),
                          oldText("DoklPoříz", 12), oldText("FirmaPoříz", 10), oldDate("DatumPoříz"), oldText("Středisko", 5),
                          oldText("Výkon", 5), oldText("Zakázka", 12), oldText("Pracoviště", 5), oldDate("DatumUkon"),
                          oldText("Smlouva", 20)},
                         {oldRecord({{"Číslo", "L1"},
                                       {"Název", "Dodávka"},
                                       {"CelkemKal", 400000},
                                       {"DatumPoříz", delphiDays(QDate(2005, 1, 1))},
                                       {"Smlouva", "LS-77"}})}));
        // One layout serves the three calendar lines below. A line gives either a base with its
        // VAT or, for an advance, only the total in Celkem.
        const std::vector<TVuvoTestField> kal{oldText("Číslo", 12), oldDate("Datum"),  oldText("Text"),  oldText("Doklad", 12),
                                              oldText("ÚčetMD", 6),  oldText("ÚčetD", 6), oldNumber("ZáklDPH"),
                                              oldText("SazbaDPH", 3), oldNumber("DPH"), oldText("TypDPH", 5),
                                              oldNumber("Celkem")};
        // Dates are day numbers and the fraction is the time of day, so jan + 0.4 is 9:36 on 15
        // January and jan is midnight of the same day. The lines can be merged only if the time is
        // left out of the comparison.
        const double jan = delphiDays(QDate(2005, 1, 15));
        // The two January lines become one JSPLKAL row: the one at 19 fills Castka and DPH, the
        // one at 5 fills CastkaFinCin and DPHFinCin. The line with rate 0 and only a total goes to
        // CastkaZaloha in a row of its own. It is dated earlier but stands last in the file, and
        // it gets number 2, so the numbers follow the file and not the dates.
        firm.add(QStringLiteral("JLEASKAL"),
                 oldFile(kal, {oldRecord({{"Číslo", "L1"}, {"Datum", jan + 0.4}, {"Text", "Splátka 1"},
                                            {"Doklad", "ID10"}, {"ÚčetMD", "518"}, {"ÚčetD", "325"},
                                            {"ZáklDPH", 10000}, {"SazbaDPH", "19"}, {"DPH", 1900}, {"TypDPH", "PN"}}),
                               oldRecord({{"Číslo", "L1"}, {"Datum", jan}, {"ZáklDPH", 500}, {"SazbaDPH", " 5"},
                                            {"DPH", 25}}),
                               oldRecord({{"Číslo", "L1"}, {"Datum", delphiDays(QDate(2004, 12, 20))},
                                            {"Text", "Záloha"}, {"Doklad", "ID09"}, {"ÚčetMD", "381"},
                                            {"ÚčetD", "325"}, {"SazbaDPH", "0"}, {"Celkem", 50000}})}));
        TImportProtocol protocol;
        // A failed ASSERT leaves only the lambda, which is enough here, because the checks below
        // have nothing to look at if the import did not run through.
        ASSERT_TRUE(importAssets(firm, dm, protocol));
        // The protocol is joined only now, after the import has filled it. It is streamed into
        // several checks so that a failure also prints what the import reported.
        const std::string log = protocol.join(u'\n').toStdString();

        // A2 names neither DPořCena nor UPořCena, and its tax and accounting prices are expected
        // as 0.00. The purchase price of 10000 does not stand in for them.
        EXPECT_EQ(assetRows(dm, "SELECT InvCislo, Nazev, COALESCE(Klasifikace, ''), Typ, CenaPorizovaci, "
                                "COALESCE(DatumPorizeni, ''), COALESCE(DatumZarazeni, ''), DanovaVstupniCena, "
                                "UcetniVstupniCena, COALESCE(ZpusobDanOdepisovani, ''), COALESCE(OdpisovaSkupina, '') "
                                "FROM JMAJETEK ORDER BY InvCislo"),
                  (QStringList{"A1|Osobní auto|4|H|12200.00|2004-02-10|2004-02-12|12200.00|12200.00|R|2",
                               "A2|Soustruh||N|10000.00|||0.00|0.00||"}))
            << log;
        // Names keep the blanks of their 30-column field, which is why the expected strings are
        // padded. Mark A gives 1 in ZahrnoutDoCeny and n gives 0. Ordering by Klic keeps the order
        // of the text; by date the row without one could move.
        EXPECT_EQ(assetRows(dm, "SELECT InvCislo, COALESCE(Datum, ''), Nazev, Castka, ZahrnoutDoCeny, "
                                "COALESCE(DokladUc, ''), COALESCE(Poznamka, '') FROM JTECHZHOD ORDER BY Klic"),
                  (QStringList{"A1|2005-03-15|Tažné zařízení                |15000.00|1||",
                               "A1||Střešní nosič                 |2500.50|0||"}))
            << log;
        // The old tax file has a single date, and it fills both Datum and DatumUplatneni.
        EXPECT_EQ(assetRows(dm, "SELECT InvCislo, Datum, DatumUplatneni, Castka, COALESCE(Poznamka, '') FROM JDANODPISY "
                                "ORDER BY Datum"),
                  (QStringList{"A1|2004-12-31|2004-12-31|1500.00|první rok", "A1|2005-12-31|2005-12-31|2500.00|"}));
        // The row of 2006 has no date of application and no document. Both must stay unset,
        // because the written-off total depends on telling it from the applied row.
        EXPECT_EQ(assetRows(dm, "SELECT InvCislo, Datum, COALESCE(DatumUplatneni, ''), Castka, COALESCE(DokladUc, '') "
                                "FROM JUCODPISY ORDER BY Datum"),
                  (QStringList{"A1|2005-12-31|2006-01-05|1000.00|ID0001", "A1|2006-12-31||800.00|"}));
        // the totals of the details: one depreciation row applied in the books, two years written off
        EXPECT_EQ(assetRows(dm, kAssetTotals), (QStringList{"A1|0|2|15000.00|2|4000.00|3|2|1000.00",
                                                            "A2|0|0|0.00|0|0.00|1|0|0.00"}));
        EXPECT_EQ(assetRows(dm, "SELECT InvCislo, Nazev, JednCena, Mnozstvi, COALESCE(DatumPorizeni, ''), Pracovnik, "
                                "UcetMDZarazeni, CastkaOdpisu FROM JDROBMAJ"),
                  QStringList{"D1|Vrtačka|3500.00|2.00|2005-06-01|NOV|501|7000.00"});
        EXPECT_EQ(assetRows(dm, "SELECT InvCislo, Nazev, CenaCelkem, DatumZarazeni, SmlouvaVarSym FROM JLEASING"),
                  QStringList{"L1|Dodávka|400000.00|2005-01-01|LS-77"});
        // The columns for the second rate of the advance row are empty, not zero, and " 5" keeps
        // the leading blank of the old three-character field.
        EXPECT_EQ(assetRows(dm, "SELECT PorCislo, Datum, Text, Castka, SazbaDPH, DPH, DokladUct, CastkaFinCin, "
                                "SazbaDPHFinCin, DPHFinCin, CastkaZaloha, DokladUctZaloha, UcetMDZaloha "
                                "FROM JSPLKAL ORDER BY PorCislo"),
                  (QStringList{"1|2005-01-15|Splátka 1|10000.00|19|1900.00|ID10|500.00| 5|25.00|||",
                               "2|2004-12-20|Záloha||||||||50000.00|ID09|381"}))
            << log;
        // Two calendar rows are counted, and 10000 + 1900 + 500 + 25 = 12425 is the sum of the
        // instalments with their VAT. The advance of 50000 is not part of it.
        EXPECT_EQ(assetRows(dm, kLeasingTotals), QStringList{"L1|2|12425.00|12425.00|0.00|0"});

        // Both sets of totals are read before the maintenance runs. Read later, they would be
        // compared with themselves and the checks below could not fail.
        const QStringList assets = assetRows(dm, kAssetTotals);
        const QStringList leasing = assetRows(dm, kLeasingTotals);
        // The maintenance runs with default options on the same data module. It must report
        // nothing critical, and the totals must come out exactly as the import wrote them.
        ModuleUpkeepRun upkeep(dm);
        upkeep.Execute(TUdrzbaOptions{});
        EXPECT_TRUE(upkeep.Critical.isEmpty()) << upkeep.Critical.join(u'\n').toStdString();
        EXPECT_EQ(assetRows(dm, kAssetTotals), assets);
        EXPECT_EQ(assetRows(dm, kLeasingTotals), leasing);

        // There is one caption for each of the six files added above, so a step that was skipped
        // is named even if its table happens to look right.
        for (const char *caption : {"Import dlouhodobého majetku", "Import daňových odpisů", "Import účetních odpisů",
                                    "Import drobného majetku", "Import leasingového majetku",
                                    "Import splátkového kalendáře"})
            EXPECT_TRUE(protocol.contains(QString::fromUtf8(caption))) << caption << "\n" << log;
    });
}

// Version 8 keeps no leased assets: the company's are emptied. A layout without the improvements text
// writes the assets without them; an asset of a number twice is named with its reason and the first
// stays; a depreciation file lacking a field is refused before anything is emptied.
TEST_F(AssetImport, AFirmOfVersionEightWithoutLeasing)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        // Rows of an asset STARY are put in beforehand to tell an emptied table from an untouched
        // one. Its leasing and calendar rows must disappear, while its tax depreciation row must
        // survive, because the file that would replace it is refused.
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO JLEASING (InvCislo, Nazev) VALUES ('STARY', 'Starý leasing')"));
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO JSPLKAL (InvCislo, PorCislo, Datum) VALUES ('STARY', 1, ?)"),
                          {QDate(2004, 1, 1)});
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO JDANODPISY (InvCislo, Datum, Castka) VALUES ('STARY', ?, 100)"),
                          {QDate(2004, 12, 31)});
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 8);
        // Both records carry the number M1. Only the first has a price, so M1|Lis|H|50000.00 in
        // the result shows that the second neither replaced it nor changed any of its columns.
        firm.add(QStringLiteral("JMAJETEK"),
                 oldFile(majetekLayout(false), {oldRecord({{"Číslo", "M1"}, {"Název", "Lis"}, {"HIM", true},
                                                             {"PořBezDPH", 50000}}),
                                                oldRecord({{"Číslo", "M1"}, {"Název", "Druhý lis"}})}));
        // Compared with the layout in the version 9 test, the field Sazba is missing. The record
        // itself is complete enough to be imported, so the refusal comes from the layout and not
        // from the data.
        firm.add(QStringLiteral("JODPISY"),
                 oldFile({oldText("Číslo", 12), oldDate("Datum"), oldNumber("Odpis"), oldText("Poznámka", 40)},
                         {oldRecord({{"Číslo", "M1"}, {"Datum", delphiDays(QDate(2006, 12, 31))}, {"Odpis", 5000}})}));
        // The disposal date is given as day 0, which Delphi counts as 30 December 1899. It has to
        // be read as no date, so the expected column is empty.
        firm.add(QStringLiteral("JDROBMAJ"),
                 oldFile(drobMajLayout9(), {oldRecord({{"Číslo", "D1"}, {"Název", "Stůl"}, {"Cena", 2000},
                                                         {"Množství", 1}, {"DatumVyřaz", 0}})}));
        TImportProtocol protocol;
        ASSERT_TRUE(importAssets(firm, dm, protocol));
        const std::string log = protocol.join(u'\n').toStdString();
        EXPECT_EQ(assetRows(dm, "SELECT InvCislo, Nazev, Typ, CenaPorizovaci FROM JMAJETEK"),
                  QStringList{"M1|Lis|H|50000.00"})
            << log;
        EXPECT_EQ(assetRows(dm, "SELECT COUNT(*) FROM JTECHZHOD"), QStringList{"0"});
        // Messages about a record follow the caption of their step, so they are looked up relative
        // to it: the record first, then the reason. A missing caption gives -1, and the ASSERT
        // stops before at + 1 could pick an unrelated line.
        const qsizetype at = protocol.indexOf(QStringLiteral("Import dlouhodobého majetku"));
        ASSERT_GE(at, 0) << log;
        EXPECT_EQ(protocol.at(at + 1), QStringLiteral("M1 Druhý lis")) << log;
        // Only the start of the reason is compared, since the wording after it is not what the
        // test is about.
        EXPECT_TRUE(protocol.at(at + 2).startsWith(QStringLiteral("  chyba: "))) << log;
        EXPECT_TRUE(protocol.contains(
            QStringLiteral("Nebyly nalezeny definice údajů pro %1").arg(firm.path(QStringLiteral("JODPISY")))))
            << log;
        // The 100.00 put in at the start is still there and the 5000 of the refused file is not.
        EXPECT_EQ(assetRows(dm, "SELECT InvCislo, Castka FROM JDANODPISY"), QStringList{"STARY|100.00"});
        EXPECT_EQ(assetRows(dm, "SELECT InvCislo, Nazev, COALESCE(DatumVyrazeni, '') FROM JDROBMAJ"),
                  QStringList{"D1|Stůl|"});
        // Counts cannot be negative, so a sum of 0 means that each of the three leasing tables is
        // empty.
        EXPECT_EQ(assetRows(dm, "SELECT (SELECT COUNT(*) FROM JLEASING) + (SELECT COUNT(*) FROM JSPLKAL) + "
                                "(SELECT COUNT(*) FROM JDANNAKL)"),
                  QStringList{"0"});
        // Emptying the leasing tables is not announced as an import step, so a caption here would
        // mean that a leasing file had been looked for.
        EXPECT_FALSE(protocol.contains(QStringLiteral("Import leasingového majetku")));
    });
}

// Version 5 names the fields in full; its price is the original price for all three prices. Small assets
// of version 11 carry no purchase or disposal date.
TEST_F(AssetImport, LongNamesOfVersionFive)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 5);
        // The layout is written out here because most names differ from majetekLayout, for example
        // Klasifikace for Klasif and HmotnýMajetek for HIM. It also has no separate fields for the
        // tax and accounting entry prices.
        std::vector<TVuvoTestField> layout{
            oldText("Číslo", 12),        oldText("Název", 50),        oldText("Klasifikace", 30), oldFlag("HmotnýMajetek"),
            oldNumber("PůvPořizCena"),   oldNumber("DPH"),            oldFlag("PořCenaSDPH"),     oldDate("DatumPoříz"),
            oldText("ZpůsobNabytí"),     oldText("DokladPoříz", 12),  oldText("FirmaPoříz", 10),  oldDate("DatumZaúčtPoř"),
            oldText("DoklZaúčtPoř", 12), oldText("Středisko", 5),     oldText("Výkon", 5),        oldText("Zakázka", 12),
            oldText("Pracoviště", 5),    oldText("ÚčetZař", 6),       oldText("ProtiZař", 6),     oldDate("DatumVyřaz"),
            oldText("DoklZaúčtVyř", 12), oldText("ZpůsobVyřaz"),      oldText("ÚčetVyř", 6),      oldText("ProtiVyř", 6),
            oldNumber("ProcentoPoRoce"), oldNumber("RokOdečtu"),      oldText("ZpůsobOdpis", 1),  oldText("OdpisSkup", 2),
            oldNumber("RokOdpis"),       oldNumber("RokOdpisZvýš"),   oldNumber("OdepsCena"),     oldNumber("UOdepsCena"),
            oldText("ÚčetOdp", 6),       oldText("ProtiOdp", 6)};
        // The record has VAT of 55000 and the mark that the price includes VAT, yet the expected
        // price is 250000 and not 305000. Unlike in version 9, the VAT is not added to the stored
        // amount.
        firm.add(QStringLiteral("JMAJETEK"),
                 oldFile(layout, {oldRecord({{"Číslo", "S1"}, {"Název", "Sklad"}, {"Klasifikace", "801"},
                                               {"HmotnýMajetek", true}, {"PůvPořizCena", 250000}, {"DPH", 55000},
                                               {"PořCenaSDPH", true}, {"ZpůsobNabytí", "Koupě"},
                                               {"DatumZaúčtPoř", delphiDays(QDate(1998, 5, 4))}})}));
        TImportProtocol protocol;
        ASSERT_TRUE(importAssets(firm, dm, protocol));
        EXPECT_EQ(assetRows(dm, "SELECT InvCislo, Klasifikace, Typ, CenaPorizovaci, DanovaVstupniCena, "
                                "UcetniVstupniCena, ZpusobPorizeni, DatumZarazeni FROM JMAJETEK"),
                  QStringList{"S1|801|H|250000.00|250000.00|250000.00|Koupě|1998-05-04"})
            << protocol.join(u'\n').toStdString();
    });
}

// The layout has both date fields and the record fills them with days in 2007 and 2008, yet both
// columns are expected empty. The version decides that the dates are left out, not the content of
// the file. Zakázka stands after them in the record and must still arrive.
TEST_F(AssetImport, SmallAssetsOfVersionElevenHaveNoDates)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 11);
        firm.add(QStringLiteral("JDROBMAJ"),
                 oldFile({oldText("Číslo", 12), oldText("Název", 50), oldText("Klasif", 30), oldNumber("Cena"),
                          oldNumber("Množství"), oldDate("DatumPoříz"), oldText("Středisko", 5), oldText("Pracoviště", 5),
                          oldText("Pracovník", 5), oldDate("DatumVyřaz"), oldText("Výkon", 5), oldText("Zakázka", 12)},
                         {oldRecord({{"Číslo", "D11"}, {"Název", "Židle"}, {"Cena", 900}, {"Množství", 4},
                                       {"DatumPoříz", delphiDays(QDate(2007, 3, 1))},
                                       {"DatumVyřaz", delphiDays(QDate(2008, 3, 1))}, {"Zakázka", "Z-1"}})}));
        TImportProtocol protocol;
        ASSERT_TRUE(importAssets(firm, dm, protocol));
        EXPECT_EQ(assetRows(dm, "SELECT InvCislo, JednCena, Mnozstvi, COALESCE(DatumPorizeni, ''), "
                                "COALESCE(DatumVyrazeni, ''), Zakazka FROM JDROBMAJ"),
                  QStringList{"D11|900.00|4.00|||Z-1"})
            << protocol.join(u'\n').toStdString();
    });
}

// Checks the parser of the improvements text alone, without a database. A line counts only once a
// CR closes it, and columns that cannot be read give an empty date or a zero amount instead of
// dropping the line.
TEST(AssetImportText, ImprovementLines)
{
    // A complete line of 54 characters, without a line end. The cases below are cut from it, so
    // each differs from a good line in one respect.
    const QString line = improvementLine(QStringLiteral("15.03.05"), QStringLiteral("Klimatizace"),
                                         QStringLiteral("15000.00"), QStringLiteral("A"));
    // The name is printed when a check fails; expected lists the parsed lines in the order of the
    // text.
    struct Case
    {
        const char *name;
        QString text;
        QList<TTechZhodLine> expected;
    };
    // A full line gives the name with its trailing blanks, 30 characters in all. A line that ends
    // inside the name gives just what is there, such as Oprava.
    const QString name30 = QStringLiteral("Klimatizace").leftJustified(30, u' ');
    // The mark is the last character, so left(size - 1) plus a swaps it; mid(8) drops the date, so
    // that blanks can take its place. The year 05 is read as 2005. A line of just the eight date
    // characters still gives no date, though it does count as a line.
    const Case cases[] = {
        {"CR LF ends a line", line + QStringLiteral("\r\n"), {{QDate(2005, 3, 15), name30, 15000, true}}},
        {"a last line without CR is no line", line + QStringLiteral("\r\n") + line, {{QDate(2005, 3, 15), name30, 15000, true}}},
        {"CR alone ends a line, a small a marks the price", line.left(line.size() - 1) + QStringLiteral("a\r"),
         {{QDate(2005, 3, 15), name30, 15000, true}}},
        {"blank date columns", QStringLiteral("  .  .  ") + line.mid(8) + QStringLiteral("\r"),
         {{QDate(), name30, 15000, true}}},
        {"no date and no amount", QStringLiteral("xx.yy.zz  Oprava\r"),
         {{QDate(), QStringLiteral("Oprava"), 0, false}}},
        {"a short line has no date", QStringLiteral("15.03.05\r"), {{QDate(), QString(), 0, false}}},
        {"no CR at all", line, {}},
    };
    for (const Case &c : cases) {
        const QList<TTechZhodLine> got = ParseTechZhodText(c.text);
        // The sizes have to match before the loop indexes both lists. A mismatch ends the whole
        // test, so the cases after it are not tried.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].Datum, c.expected[i].Datum) << c.name;
            EXPECT_EQ(got[i].Nazev, c.expected[i].Nazev) << c.name;
            EXPECT_DOUBLE_EQ(got[i].Castka, c.expected[i].Castka) << c.name;
            EXPECT_EQ(got[i].ZahrnoutDoCeny, c.expected[i].ZahrnoutDoCeny) << c.name;
        }
    }
}

// Whole lists are compared, so the order is fixed as well as the names. Versions 8 and 9 stand on
// the two sides of the boundary: the first four files are the same, and 9 adds the leased assets
// and then their calendar.
TEST(AssetImportFiles, LeasingFilesFromVersionNine)
{
    QStringList eight, nine;
    for (const TVuvoHookFile &file : AssetTovrelDosFiles(8))
        eight << file.Row;
    for (const TVuvoHookFile &file : AssetTovrelDosFiles(9))
        nine << file.Row;
    EXPECT_EQ(eight, (QStringList{"JMAJETEK", "JODPISY", "JODPLAN", "JDROBMAJ"}));
    EXPECT_EQ(nine, (QStringList{"JMAJETEK", "JODPISY", "JODPLAN", "JDROBMAJ", "JLEASMAJ", "JLEASKAL"}));
}
