/*
 * Writes small stock files in the layouts of two older programs, runs the importers on them inside
 * a fresh company, and reads the database back as text to compare with expected rows. A case
 * builds a TVuvoTestFile, appends records, writes it to a temporary folder, then gives the same
 * layout to a TVuvoData reader before activating it, because the reader needs the field list to
 * open the file. The importers report through a progress callback, a TImportCounts and a
 * TImportProtocol, and the tests check these beside the tables. The helpers turn cards, receipts
 * and VAT rates into strings, so one list comparison covers a whole result.
 */
#include "import/stock/StockImport.h"
#include "import/stock/StockImportRuns.h"

#include "import/vuvo/VuvoData.h"

#include "tests/support/StockProgram.h"
#include "tests/support/VuvoTestFile.h"

#include "stock/DataModS.h"

#include "data/LegalLookups.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"

#include <QDir>
#include <QFileInfo>

namespace {

using StockImport = StockProgram;

// The goods, material and products files of Vexo as its layout describes them; an indexed file.
TVuvoTestFile vexoFile(bool withVat = true)
{
    std::vector<TVuvoTestField> layout{
        {QStringLiteral("Cislo"), TVuvoKind::A, 10},     {QStringLiteral("Nazev"), TVuvoKind::A, 30},
        {QStringLiteral("Klasifikace"), TVuvoKind::A, 10}, {QStringLiteral("NakCena"), TVuvoKind::F, 9, 2},
        {QStringLiteral("ProdCena"), TVuvoKind::F, 9, 2}, {QStringLiteral("MinMnoz"), TVuvoKind::F, 7, 3},
        {QStringLiteral("Jednotka"), TVuvoKind::A, 5},   {QStringLiteral("Mnozstvi"), TVuvoKind::F, 9, 3},
        {QStringLiteral("JednCena"), TVuvoKind::F, 9, 2}};
    // Called with false, the function leaves out both VAT fields. The material test relies on
    // this: its card comes in with 0 in both rate columns.
    if (withVat)
        layout.insert(layout.end(), {{QStringLiteral("SazbaDPH"), TVuvoKind::N, 2}, {QStringLiteral("KodDPH"), TVuvoKind::A, 1}});
    return TVuvoTestFile(layout, true);
}

// Fills all eleven fields of the layout with VAT; for a file without VAT the two extra entries
// have no field to go to. Only the number, name, quantity, stock price and VAT vary, the rest is
// fixed. The price given here goes to JednCena, which the import stores as SkladovaCena, so it
// must not be confused with the fixed purchase price of 10.5. Names are read as UTF-8 because they
// carry Czech letters, while the other arguments are plain ASCII.
QVariantMap vexoCard(const char *cislo, const char *nazev, double mnozstvi, double cena, const char *sazba,
                     const char *kod)
{
    return {{QStringLiteral("Cislo"), QString::fromLatin1(cislo)}, {QStringLiteral("Nazev"), QString::fromUtf8(nazev)},
            {QStringLiteral("Klasifikace"), QStringLiteral("POTRAVINY")}, {QStringLiteral("NakCena"), 10.5},
            {QStringLiteral("ProdCena"), 14.0},  {QStringLiteral("MinMnoz"), 2.0},
            {QStringLiteral("Jednotka"), QStringLiteral("ks")}, {QStringLiteral("Mnozstvi"), mnozstvi},
            {QStringLiteral("JednCena"), cena},  {QStringLiteral("SazbaDPH"), QString::fromLatin1(sazba)},
            {QStringLiteral("KodDPH"), QString::fromLatin1(kod)}};
}

// Rows of a query, each its columns joined by " ".
QStringList importRows(TdmS &dm, const QString &sql)
{
    QStringList rows;
    TQuery q(dm.dbS());
    q.SetSQL(sql);
    q.Open();
    for (; !q.Eof(); q.Next()) {
        QStringList columns;
        // A NULL column becomes an empty string but still gets its separators, so a row keeps its
        // column positions: 9, NULL, -1 reads "9  -1" with two blanks.
        for (int i = 0; i < q.FieldCount(); ++i)
            columns << q.Fields(i)->Value().toString();
        rows << columns.join(QLatin1Char(' '));
    }
    return rows;
}

// Sorted by warehouse and then by item number as text, which is why 1000 comes before 123 and 123
// before 42 in the expected lists.
QStringList importCards(TdmS &dm)
{
    return importRows(dm, QStringLiteral("SELECT Sklad, PolozkaSkladu, TypPolozky, Nazev, Mnozstvi, SkladovaCena, "
                                         "ESazbaDPHn, ESazbaDPHp FROM SCENIK ORDER BY Sklad, PolozkaSkladu"));
}

// The opening-stock receipts: text, then each item as "warehouse/item quantity@price movement type".
QStringList importReceipts(TdmS &dm)
{
    QStringList receipts;
    for (const QString &h : importRows(dm, QStringLiteral("SELECT DoklSRada, DoklSCislo FROM SKLOPERH ORDER BY DoklSCislo"))) {
        // The key is taken apart at the blank that importRows put between the two columns, so this
        // works as long as the document series and number contain no blank themselves.
        const QStringList key = h.split(QLatin1Char(' '));
        QString line = dm.dbS()->SelectValue(QStringLiteral("SELECT Text FROM SKLOPERH WHERE DoklSRada = ? AND DoklSCislo = ?"),
                                             {key[0], key[1]}).toString();
        // importRows takes no parameters, so the key is placed into the SQL text here, whereas
        // SelectValue above binds it. Items are sorted, so the expected line does not depend on
        // the order in which the import wrote them.
        for (const QString &item :
             importRows(dm, QStringLiteral("SELECT Sklad, PolozkaSkladu, Mnozstvi, JednCena, Pohyb FROM SKLOPERP WHERE "
                                           "DoklSRada = '%1' AND DoklSCislo = '%2' ORDER BY Sklad, PolozkaSkladu")
                                .arg(key[0], key[1])))
            line += QStringLiteral(" | ") + item;
        receipts << line;
    }
    return receipts;
}

// Gives both of today's rates as "z/s", so that callers can take one with section or split and
// expected rows stay right when the legal rates change.
QString importRates()
{
    double z = 0, s = 0;
    GetSazbyDph(QDate::currentDate(), z, s);
    return QStringLiteral("%1/%2").arg(z).arg(s);
}

} // namespace

// A goods file: leading zeros leave the item number, a card without stock has no stock price, the VAT codes
// give today's rates, a record that cannot be written is named, and the stock comes in as one receipt.
TEST_F(StockImport, VexoGoodsBecomeCardsWithAnOpeningReceipt)
{
    // A failed ASSERT inside this lambda leaves the lambda, not the test function; it can be used
    // here because the lambda returns nothing.
    inCompany("P", [&] {
        TdmS &dm = dmS();
        double z = 0, s = 0;
        ASSERT_TRUE(GetSazbyDph(QDate::currentDate(), z, s));
        ASSERT_NE(z, 19); // today's rates differ from those of the old files
        // An old card in a warehouse the import does not fill. It is absent from the expected
        // cards below, which shows that importing goods empties the whole price list first.
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev) VALUES ('00009', 'STARA', 'x')"));

        QTemporaryDir dir;
        TVuvoTestFile file = vexoFile();
        // The five records cover one rule each. "000123" must become 123; item 1000 has no stock,
        // so its price 4 must become 0; 77 is marked deleted by the extra argument and must not
        // appear. "0042" becomes 42, so the last record collides with it and the first one written
        // is kept.
        file.Append(vexoCard("000123", "Mouka hladká", 20, 12.5, "19", "Z"));
        file.Append(vexoCard("1000", "Sůl", 0, 4, "05", "S"));
        file.Append(vexoCard("77", "Smazaná", 3, 1, "19", "Z"), true);
        file.Append(vexoCard("0042", "Rohlík", 5, 2, "19", "N"));
        file.Append(vexoCard("42", "Rohlík podruhé", 1, 2, "19", "Z")); // the same card again
        file.Write(dir.filePath(QStringLiteral("ZBOZI.000")));
        TVuvoData data(dir.path(), QStringLiteral("ZBOZI.000"), true);
        file.AddLayoutTo(data);
        data.SetActive(true);
        ASSERT_TRUE(data.Active());

        TImportCounts counts;
        TImportProtocol protocol;
        QList<int> progress;
        // The 2 asks for progress at every second record. Positions count the records actually
        // read while the total includes the deleted one: four records are read out of five, giving
        // 2 of 5 and 4 of 5. Returning true lets the import go on.
        EXPECT_TRUE(ImportVexoCenik(dm, data, TVexoSoubor::Zbozi,
                                    [&](int position, int total, const QString &) {
                                        progress << position << total;
                                        return true;
                                    },
                                    2, counts, protocol));
        EXPECT_EQ(progress, (QList<int>{2, 5, 4, 5}));
        // The first rate column holds today's rate for the codes Z and S, the second the rate
        // written in the file, so "05" with S gives today's s and 5. Code N keeps the 19 of the
        // file in the first column and puts 0 in the second.
        EXPECT_EQ(importCards(dm), (QStringList{
                                       QStringLiteral("00001 1000 Z Sůl 0 0 %1 5").arg(s),
                                       QStringLiteral("00001 123 Z Mouka hladká 20 12.5 %1 19").arg(z),
                                       QStringLiteral("00001 42 Z Rohlík 5 2 19 0"),
                                   }));
        // The four records read split into three written and one refused; the deleted record
        // enters none of the counts. The refused one is counted both as an error and as not
        // transferred.
        EXPECT_EQ(counts.Preneseno, 3);
        EXPECT_EQ(counts.Chyb, 1);
        EXPECT_EQ(counts.Nepreneseno, 1);
        ASSERT_EQ(counts.Neprenesene.size(), 1);
        // The duplicate is the fifth record written to the file but the fourth one read, and it is
        // named by its shortened number 42. The text after the colon comes from the failed write,
        // so only the beginning is compared.
        EXPECT_TRUE(counts.Neprenesene[0].startsWith(QStringLiteral("Záznam 4 (42) nebyl přenesen: ")))
            << counts.Neprenesene[0].toStdString();
        EXPECT_TRUE(protocol.contains(counts.Neprenesene[0]));
        EXPECT_EQ(protocol.first(), QStringLiteral("Import zboží"));
        EXPECT_TRUE(protocol.contains(QStringLiteral("nepřeneseno: 1")));

        const QStringList receipts = importReceipts(dm);
        ASSERT_EQ(receipts.size(), 1);
        // The movement type is read from the receipt instead of being fixed here, then checked to
        // be one flagged as opening stock in STYPPOH. The import may thus pick any code as long as
        // it carries that flag.
        const QString typ = importRows(dm, QStringLiteral("SELECT Pohyb FROM SKLOPERP")).value(0);
        EXPECT_EQ(receipts[0], QStringLiteral("Počáteční stav zboží | 00001 123 20 12.5 %1 | 00001 42 5 2 %1").arg(typ));
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT PocStav FROM STYPPOH WHERE TypPohybu = ?"), {typ}).toBool(), true);
        // The opening stock exists as a receipt with its items, while SPOHYBY stays empty.
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SPOHYBY")).toInt(), 0);
        // 20 × 12.5 + 5 × 2 = 260. The card without stock is no item of the receipt, and the
        // deleted and duplicate records add nothing.
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT CelkemVlastni FROM SKLOPERH")).toDouble(), 260.0);
    });
}

// Material and products go into their own warehouses beside the goods; a file that lacks a field
// changes nothing; a stopped file leaves no counts and no receipt.
TEST_F(StockImport, VexoMaterialProductsAndWhatStopsAFile)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        QTemporaryDir dir;
        // Does the steps in the order they need: write the file, give the reader its layout,
        // activate it. A failed ASSERT here ends only this lambda, so the calling test would carry
        // on with a reader that is not active.
        const auto open = [&](const char *name, const TVuvoTestFile &file, TVuvoData &data) {
            file.Write(dir.filePath(QString::fromLatin1(name)));
            file.AddLayoutTo(data);
            data.SetActive(true);
            ASSERT_TRUE(data.Active());
        };
        TVuvoTestFile zbozi = vexoFile(), material = vexoFile(false), vyrobky = vexoFile();
        zbozi.Append(vexoCard("1", "Mouka", 2, 10, "19", "Z"));
        material.Append(vexoCard("2", "Pytel", 3, 1, "", ""));
        vyrobky.Append(vexoCard("3", "Chléb", 0, 0, "05", "S"));
        vyrobky.Append(vexoCard("4", "Koláč", 1, 8, "05", "S"));
        TVuvoData dZbozi(dir.path(), QStringLiteral("ZBOZI"), true), dMaterial(dir.path(), QStringLiteral("MATERIAL"), true),
            dVyrobky(dir.path(), QStringLiteral("VYROBKY"), true);
        open("ZBOZI", zbozi, dZbozi);
        open("MATERIAL", material, dMaterial);
        open("VYROBKY", vyrobky, dVyrobky);
        TImportProtocol protocol;
        TImportCounts c1, c2, c3;
        // Goods must come first, since that import clears the price list; material and products
        // then add their cards without removing the others. The empty callback shows that an
        // import runs without anyone listening to its progress. Each file gets its own counts.
        EXPECT_TRUE(ImportVexoCenik(dm, dZbozi, TVexoSoubor::Zbozi, {}, 1, c1, protocol));
        EXPECT_TRUE(ImportVexoCenik(dm, dMaterial, TVexoSoubor::Material, {}, 1, c2, protocol));

        // a stop after the first product: it stays written, without counts or a receipt
        const int lines = static_cast<int>(protocol.size());
        // The callback refuses at the first record, so the call returns false and the second
        // product is never read. Comparing the protocol from its earlier length onwards isolates
        // what this call added: its title and no summary.
        EXPECT_FALSE(ImportVexoCenik(dm, dVyrobky, TVexoSoubor::Vyrobky,
                                     [](int, int, const QString &) { return false; }, 1, c3, protocol));
        EXPECT_EQ(protocol.mid(lines), QStringList{QStringLiteral("Import výrobků")});
        // The kind of file decides both warehouse and item type: goods go to 00001 as Z, material
        // to 00002 as M, products to 00003 as V.
        EXPECT_EQ(importCards(dm), (QStringList{QStringLiteral("00001 1 Z Mouka 2 10 %1 19").arg(importRates().section(u'/', 0, 0)),
                                                QStringLiteral("00002 2 M Pytel 3 1 0 0"),
                                                QStringLiteral("00003 3 V Chléb 0 0 %1 5").arg(importRates().section(u'/', 1, 1))}));
        EXPECT_EQ(importReceipts(dm).size(), 2);
        // Receipts are listed by document number, so the material's, made second, is at index 1.
        EXPECT_TRUE(importReceipts(dm)[1].startsWith(QStringLiteral("Počáteční stav materiálu | 00002 2 3 1 ")));

        // a layout without the item number: refused before the price list is emptied
        TVuvoTestFile bezCisla({{QStringLiteral("Nazev"), TVuvoKind::A, 10}});
        bezCisla.Append({{QStringLiteral("Nazev"), QStringLiteral("x")}});
        TVuvoData dBez(dir.path(), QStringLiteral("ZBOZI2"), false);
        open("ZBOZI2", bezCisla, dBez);
        TImportCounts c4;
        // A try block is used because the message is checked too, including the file name in it.
        // ADD_FAILURE records a failure when no exception comes; any other type of exception is
        // not caught here.
        try {
            ImportVexoCenik(dm, dBez, TVexoSoubor::Zbozi, {}, 1, c4, protocol);
            ADD_FAILURE() << "a layout without its fields was taken";
        } catch (const EVuvoDataError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Nebyly nalezeny definice údajů pro ZBOZI2"));
        }
        // The three cards of the earlier imports are still there, so the check of the layout comes
        // before the deletion.
        EXPECT_EQ(importCards(dm).size(), 3);
    });
}

// The DOS generation's warehouses and movement types replace the company's; the credit account's field
// follows the catalogue version, and an issue takes its account from it.
TEST_F(StockImport, OldWarehousesAndMovementTypes)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        QTemporaryDir dir;
        TVuvoTestFile sklady({{QStringLiteral("Sklad"), TVuvoKind::A, 5}, {QStringLiteral("Název"), TVuvoKind::A, 30}});
        sklady.Append({{QStringLiteral("Sklad"), QStringLiteral("HL")}, {QStringLiteral("Název"), QStringLiteral("Hlavní")}});
        // The second HL breaks the unique code: the first name, Hlavní, stays and this record is
        // reported as number 2.
        sklady.Append({{QStringLiteral("Sklad"), QStringLiteral("HL")}, {QStringLiteral("Název"), QStringLiteral("Znovu")}});
        sklady.Append({{QStringLiteral("Sklad"), QStringLiteral("P2")}, {QStringLiteral("Název"), QStringLiteral("Pobočka")}});
        sklady.Write(dir.filePath(QStringLiteral("SCISSKL.000")));
        TVuvoData dSklady(dir.path(), QStringLiteral("SCISSKL.000"), false);
        sklady.AddLayoutTo(dSklady);
        dSklady.SetActive(true);
        TImportCounts counts;
        TImportProtocol protocol;
        EXPECT_TRUE(ImportCiselnikSkladu(dm, dSklady, {}, 1, counts, protocol));
        EXPECT_EQ(importRows(dm, QStringLiteral("SELECT Sklad, Nazev FROM SSKLADY ORDER BY Sklad")),
                  (QStringList{QStringLiteral("HL Hlavní"), QStringLiteral("P2 Pobočka")}));
        EXPECT_EQ(counts.Preneseno, 2);
        EXPECT_EQ(counts.Nepreneseno, 1);
        EXPECT_TRUE(counts.Neprenesene.value(0).startsWith(QStringLiteral("Záznam 2 (HL) nebyl přenesen: ")));

        // The two field names that differ between the catalogue versions; the other fields of the
        // layout are shared.
        struct Case
        {
            const char *name;
            int version;
            const char *credit, *opening;
        } cases[] = {
            {"before version 10", 9, "ÚčetDal", "Poč_Stav"},
            {"version 10", 10, "ÚčetD", "Počáteční_Stav"},
        };
        // Both passes run in the same company and overwrite the same file. The second must again
        // end with exactly three types, which holds only if the import replaces the types of the
        // first pass. Version 10 has to be last, because the check after the loop opens the file
        // it leaves behind.
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            const QString credit = QString::fromUtf8(c.credit), opening = QString::fromUtf8(c.opening);
            TVuvoTestFile typy({{QStringLiteral("Pohyb"), TVuvoKind::A, 5},
                                {QStringLiteral("Název"), TVuvoKind::A, 30},
                                {QStringLiteral("Příjem"), TVuvoKind::B},
                                {QStringLiteral("Převod"), TVuvoKind::B},
                                {QStringLiteral("ÚčetMD"), TVuvoKind::A, 6},
                                {credit, TVuvoKind::A, 6},
                                {opening, TVuvoKind::B}});
            // The accounts are chosen so that a wrong field shows. The receipt PRI must take 132
            // from ÚčetMD and not 111; the issue VYD must take 132 from the credit field and not
            // 501. VYD sets no Příjem, which must come out as false.
            typy.Append({{QStringLiteral("Pohyb"), QStringLiteral("PRI")}, {QStringLiteral("Název"), QStringLiteral("Příjem")},
                         {QStringLiteral("Příjem"), true}, {QStringLiteral("ÚčetMD"), QStringLiteral("132")},
                         {credit, QStringLiteral("111")}});
            typy.Append({{QStringLiteral("Pohyb"), QStringLiteral("VYD")}, {QStringLiteral("Název"), QStringLiteral("Výdej")},
                         {QStringLiteral("ÚčetMD"), QStringLiteral("501")}, {credit, QStringLiteral("132")}});
            typy.Append({{QStringLiteral("Pohyb"), QStringLiteral("PS")}, {QStringLiteral("Název"), QStringLiteral("Poč. stav")},
                         {QStringLiteral("Příjem"), true}, {QStringLiteral("ÚčetMD"), QStringLiteral("131")}, {opening, true}});
            typy.Write(dir.filePath(QStringLiteral("SCISPOH.000")));
            TVuvoData dTypy(dir.path(), QStringLiteral("SCISPOH.000"), false);
            typy.AddLayoutTo(dTypy);
            dTypy.SetActive(true);
            TImportCounts typCounts;
            EXPECT_TRUE(ImportCiselnikPohybu(dm, dTypy, c.version, {}, 1, typCounts, protocol));
            EXPECT_EQ(importRows(dm, QStringLiteral("SELECT TypPohybu, Ucet, Prijem, PocStav FROM STYPPOH ORDER BY TypPohybu")),
                      (QStringList{QStringLiteral("PRI 132 true false"), QStringLiteral("PS 131 true true"),
                                   QStringLiteral("VYD 132 false false")}));
            EXPECT_EQ(typCounts.Preneseno, 3);
        }
        // the layout of version 10 read as version 9 lacks its credit account
        TVuvoData dTypy(dir.path(), QStringLiteral("SCISPOH.000"), false);
        // This object is used just for its layout and writes nothing; the file on disk is the one
        // from the last pass. The ASSERT below makes sure it opens, so the expected exception can
        // come only from the import looking for the version 9 field.
        TVuvoTestFile({{QStringLiteral("Pohyb"), TVuvoKind::A, 5},
                       {QStringLiteral("Název"), TVuvoKind::A, 30},
                       {QStringLiteral("Příjem"), TVuvoKind::B},
                       {QStringLiteral("Převod"), TVuvoKind::B},
                       {QStringLiteral("ÚčetMD"), TVuvoKind::A, 6},
                       {QStringLiteral("ÚčetD"), TVuvoKind::A, 6},
                       {QStringLiteral("Počáteční_Stav"), TVuvoKind::B}})
            .AddLayoutTo(dTypy);
        dTypy.SetActive(true);
        ASSERT_TRUE(dTypy.Active());
        TImportCounts none;
        EXPECT_THROW(ImportCiselnikPohybu(dm, dTypy, 9, {}, 1, none, protocol), EVuvoDataError);
    });
}

namespace {

// The price-list file of the DOS generation as the catalogue and data versions lay it out.
TVuvoTestFile oldPriceListFile(int catalogue, int dataVersion)
{
    // Short builders for the three kinds of field used here: text with a size, a number with fixed
    // size and decimals, and a yes/no field.
    const auto a = [](const char *name, int size) { return TVuvoTestField{QString::fromUtf8(name), TVuvoKind::A, size}; };
    const auto f = [](const char *name) { return TVuvoTestField{QString::fromUtf8(name), TVuvoKind::F, 9, 2}; };
    const auto b = [](const char *name) { return TVuvoTestField{QString::fromUtf8(name), TVuvoKind::B}; };
    // Two versions shape the layout independently: the catalogue decides the spelling of the bar
    // code field and, for exactly 13, three extra fields; the data version decides between the
    // long names below 7 and the short ones from 7 on.
    std::vector<TVuvoTestField> layout{a("Číslo", 15), a(catalogue >= 9 ? "ČárovýKód" : "Čárový_kód", 13),
                                       a("Název", 30), a("Jednotka", 5), a("SazbaDPH", 2), a("Typ_Zásoby", 1),
                                       a("Dodavatel", 10), f("Množství")};
    if (catalogue == 13)
        layout.insert(layout.end(), {a("ZárukaMěs", 5), a("Dod_Číslo", 10), f("JednHmot")});
    if (dataVersion < 7)
        layout.insert(layout.end(), {a("Klasifikace", 10), f("Nákupní_Cena"), f("Prodejní_Cena"), f("Prodejní_CenaD1"),
                                     f("Prodejní_CenaD2"), f("Prodejní_CenaD3"), f("Prodejní_CenaD4"), f("Skladová_Cena"),
                                     f("Cena_Na_Pokladně"), f("ZaokrCeny_Pokl"), b("ZaokrPokl_Nahoru"),
                                     f("ZaokrCeny_Prod"), b("ZaokrProd_Nahoru"), f("Minimální_Množ")});
    else
        layout.insert(layout.end(), {a("Klasif", 10), f("NákupCena"), f("ProCena"), f("Prodejní_CenaD1"),
                                     f("Prodejní_CenaD2"), f("Prodejní_CenaD3"), f("Prodejní_CenaD4"), f("SkladCena"),
                                     f("CenaNa_Pok"), f("ZaoCenPokl"), b("ZaoUp_Pokl"), f("ZaoCenProd"), b("ZaoUp_Prod"),
                                     f("MinimMnož")});
    return TVuvoTestFile(layout, true);
}

// Builds a record for either data version by choosing the price and rounding names with od7. The
// catalogue is not known here, so the bar code is given under both spellings and the layout has
// one of them. Bar code, name and supplier's number derive from the item number: card 1 gets 8591,
// "Karta 1" and D-1.
QVariantMap oldCard(int dataVersion, const char *cislo, const char *dph, double mnozstvi, double skladova)
{
    const bool od7 = dataVersion >= 7;
    return {{QStringLiteral("Číslo"), QString::fromLatin1(cislo)},
            {QStringLiteral("ČárovýKód"), QStringLiteral("859%1").arg(QString::fromLatin1(cislo))},
            {QStringLiteral("Čárový_kód"), QStringLiteral("859%1").arg(QString::fromLatin1(cislo))},
            {QStringLiteral("Název"), QStringLiteral("Karta %1").arg(QString::fromLatin1(cislo))},
            {QStringLiteral("Jednotka"), QStringLiteral("ks")},
            {QStringLiteral("SazbaDPH"), QString::fromLatin1(dph)},
            {QStringLiteral("Typ_Zásoby"), QStringLiteral("Z")},
            {QStringLiteral("Množství"), mnozstvi},
            {QStringLiteral("ZárukaMěs"), QStringLiteral("24")},
            {QStringLiteral("JednHmot"), 1.25},
            {QStringLiteral("Dod_Číslo"), QStringLiteral("D-%1").arg(QString::fromLatin1(cislo))},
            {od7 ? QStringLiteral("NákupCena") : QStringLiteral("Nákupní_Cena"), 7.0},
            {od7 ? QStringLiteral("ProCena") : QStringLiteral("Prodejní_Cena"), 9.0},
            {QStringLiteral("Prodejní_CenaD1"), 8.5},
            {od7 ? QStringLiteral("SkladCena") : QStringLiteral("Skladová_Cena"), skladova},
            {od7 ? QStringLiteral("ZaoCenProd") : QStringLiteral("ZaokrCeny_Prod"), 1.0},
            {od7 ? QStringLiteral("ZaoUp_Pokl") : QStringLiteral("ZaokrPokl_Nahoru"), true}};
}

} // namespace

// The price list of each warehouse from its own folder: a warehouse without a file is passed over, one whose
// code leads out of the old data folder and one whose file is damaged are named, the VAT texts give today's
// rates, the fields follow the versions, and each warehouse's stock comes in as its own receipt.
TEST_F(StockImport, OldPriceListsOfEveryWarehouse)
{
    // Empty columns show as adjacent blanks. In the first case warranty and weight are empty,
    // hence three blanks between 8591 and 7; D1 is empty between 9 and -1 although the file does
    // hold 8.5 there; and the final blank stands before an empty supplier's number.
    struct Case
    {
        const char *name;
        int catalogue, dataVersion;
        QString card; // the first card: bar code, warranty, weight, purchase and selling price, D1, rounding, supplier's number
    } cases[] = {
        {"catalogue 8, data before 7: no weight, no D1 price", 8, 6, QStringLiteral("8591   7 9  -1 true ")},
        {"catalogue 13, data 7", 13, 7, QStringLiteral("8591 24 1.25 7 9 8.5 -1 true D-1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        inCompany("P", [&] {
            TdmS &dm = dmS();
            // Clears the company's own warehouses and cards, so the import walks through just the
            // four warehouses inserted below.
            dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM SSKLADY"));
            dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM SCENIK"));
            dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('00001', 'a'), ('00002', 'b'), "
                                             "('/../..', 'c'), ('00004', 'd')"));
            QTemporaryDir dir;
            const QString data = dir.filePath(QStringLiteral("DATA"));
            // SCENIK.000 is made as a folder beside DATA on purpose. The code /../.. turns
            // DATA/S/../../SCENIK.000 into exactly that place, so something exists there and the
            // warehouse has to be refused for its path, not passed over for lack of a file.
            // Warehouse 00002 gets no folder at all.
            for (const char *sub : {"DATA/S00001", "DATA/S00004", "SCENIK.000"})
                QDir(dir.path()).mkpath(QString::fromLatin1(sub));
            TVuvoTestFile file = oldPriceListFile(c.catalogue, c.dataVersion);
            // The VAT texts cover three outcomes: "22" gives today's z, " 5" with its leading
            // blank gives s, and "0" gives 0. Card 2 has no stock, so its price 6 must be stored
            // as 0.
            file.Append(oldCard(c.dataVersion, "1", "22", 4, 3));
            file.Append(oldCard(c.dataVersion, "2", " 5", 0, 6));
            file.Append(oldCard(c.dataVersion, "3", "0", 1, 2));
            file.Append(oldCard(c.dataVersion, "1", "22", 1, 1)); // the same card again
            file.Write(data + QStringLiteral("/S00001/SCENIK.000"));
            file.Write(data + QStringLiteral("/S00004/SCENIK.000"), 9); // damaged: the header counts 9 records

            // The reader is handed over without being activated. ImportCeniku points it at the
            // folder of each warehouse in turn, so the layout is added once and serves them all.
            TVuvoData reader(data + QStringLiteral("/S00001"), QStringLiteral("SCENIK.000"), true);
            file.AddLayoutTo(reader);
            TImportCounts counts;
            TImportProtocol protocol;
            QStringList told;
            EXPECT_TRUE(ImportCeniku(dm, reader, c.catalogue, c.dataVersion, data,
                                     [&](int position, int total, const QString &) {
                                         told << QStringLiteral("%1/%2").arg(position).arg(total);
                                         return true;
                                     },
                                     2, counts, protocol));
            // Progress comes from 00001 alone: four records reported by twos. The damaged file of
            // 00004 fails before any record is told.
            EXPECT_EQ(told, (QStringList{QStringLiteral("2/4"), QStringLiteral("4/4")}));
            const QStringList rates = importRates().split(u'/');
            EXPECT_EQ(importCards(dm),
                      (QStringList{QStringLiteral("00001 1 Z Karta 1 4 3 %1 %1").arg(rates[0]),
                                   QStringLiteral("00001 2 Z Karta 2 0 0 %1 %1").arg(rates[1]),
                                   QStringLiteral("00001 3 Z Karta 3 1 2 0 0")}));
            EXPECT_EQ(importRows(dm, QStringLiteral("SELECT CarovyKod, ZarukaProdej, HmotnostKg, NakupniCena, ProdejniCena, "
                                                    "CenaD1, PocetMistZ, ZaokrNahoruMC, ObjednCislo FROM SCENIK WHERE "
                                                    "PolozkaSkladu = '1'")),
                      QStringList{c.card});
            EXPECT_EQ(counts.Preneseno, 3);
            // The three are the refused path, the repeated card and the damaged file; warehouse
            // 00002 without a file is not counted.
            EXPECT_EQ(counts.Nepreneseno, 3) << counts.Neprenesene.join(QLatin1Char('\n')).toStdString();
            ASSERT_EQ(counts.Neprenesene.size(), 3);
            // A slash sorts before the digit 0, so /../.. is handled before 00001 and its message
            // comes first.
            EXPECT_EQ(counts.Neprenesene[0], // the warehouses come in the order of their codes
                      QStringLiteral("Ceník skladu /../.. nebyl přenesen: jeho cesta vede mimo složku dat."));
            EXPECT_TRUE(counts.Neprenesene[1].startsWith(QStringLiteral("Záznam 4 (00001/1) nebyl přenesen: ")));
            EXPECT_EQ(counts.Neprenesene[2],
                      QStringLiteral("Soubor %1 nelze přečíst.").arg(data + QStringLiteral("/S00004/SCENIK.000")));
            EXPECT_EQ(protocol.first(), QStringLiteral("Ceníky"));
            EXPECT_EQ(protocol.mid(protocol.size() - 3),
                      (QStringList{QStringLiteral("přeneseno záznamů: 3"), QStringLiteral("chyb: 3"),
                                   QStringLiteral("nepřeneseno: 3")}));
            const QStringList receipts = importReceipts(dm);
            // Card 2 has no stock and the other warehouses brought no cards, so one receipt with
            // items 1 and 3 is all there is.
            ASSERT_EQ(receipts.size(), 1);
            EXPECT_TRUE(receipts[0].startsWith(QStringLiteral("Počáteční stav zboží | 00001 1 4 3 ")));
            EXPECT_TRUE(receipts[0].contains(QStringLiteral(" | 00001 3 1 2 ")));
        });
    }
}

// The whole run of Vexo's stock: the default warehouses and series first, a missing file named and passed
// over, and a stop that ends the run before the next file.
TEST_F(StockImport, TheVexoRunInItsOrder)
{
    programRoot.KeepTemplates(); // the second run makes its company anew
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped in the goods" : "to the end");
        inCompany("P", [&] {
            TdmS &dm = dmS();
            QTemporaryDir dir;
            TVuvoTestFile zbozi = vexoFile(), vyrobky = vexoFile();
            zbozi.Append(vexoCard("1", "Mouka", 2, 10, "19", "Z"));
            vyrobky.Append(vexoCard("3", "Chléb", 1, 5, "05", "S"));
            zbozi.Write(dir.filePath(QStringLiteral("ZBOZI")));
            vyrobky.Write(dir.filePath(QStringLiteral("VYROBKY")));
            QStringList files;
            TImportProtocol protocol;
            // opens each file with the layout and tells the first record of each, as the driver does
            const TStockFileRunner run = [&](const QString &table, bool, const TStockFileConverter &convert) {
                TVuvoData data(dir.path(), table, true);
                vexoFile().AddLayoutTo(data);
                data.SetActive(true);
                if (!data.Active()) {
                    protocol << QStringLiteral("Soubor %1 nelze otevřít.").arg(table);
                    return true;
                }
                bool goOn = true;
                TImportCounts counts;
                convert(data,
                        [&](int, int, const QString &file) {
                            files << QFileInfo(file).fileName();
                            goOn = !stop;
                            return goOn;
                        },
                        1, counts);
                return goOn;
            };
            const bool done = ImportSkladuVexo(dm, run, protocol);
            EXPECT_EQ(done, !stop);
            // The converter hands the callback a full path, which is cut to its name here. The
            // list shows the order of the files, goods before products.
            EXPECT_EQ(files, stop ? QStringList{"ZBOZI"} : (QStringList{"ZBOZI", "VYROBKY"}));
            // The same three warehouses are expected after a stop in the first file, so they must
            // be set up before any file is read.
            EXPECT_EQ(importRows(dm, QStringLiteral("SELECT Sklad FROM SSKLADY ORDER BY Sklad")),
                      (QStringList{"00001", "00002", "00003"}));
            // As in the single import, the card already written stays after a stop.
            EXPECT_EQ(importRows(dm, QStringLiteral("SELECT Sklad, PolozkaSkladu FROM SCENIK ORDER BY Sklad")),
                      stop ? QStringList{"00001 1"} : (QStringList{"00001 1", "00003 3"}));
            // A stopped run never gets as far as MATERIAL, so the message about it must be absent
            // then.
            EXPECT_EQ(protocol.contains(QStringLiteral("Soubor MATERIAL nelze otevřít.")), !stop);
            // Both cards have stock, so a full run makes a receipt for goods and one for products;
            // a stop in the goods leaves none although card 1 was written.
            EXPECT_EQ(importReceipts(dm).size(), stop ? 0 : 2);
        });
    }
}
