#include "import/stock/StockImport.h"

#include "import/vuvo/VuvoData.h"

#include "tests/support/StockProgram.h"
#include "tests/support/VuvoTestFile.h"

#include "stock/DataModS.h"

#include "data/LegalLookups.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"

#include <QDir>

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
    if (withVat)
        layout.insert(layout.end(), {{QStringLiteral("SazbaDPH"), TVuvoKind::N, 2}, {QStringLiteral("KodDPH"), TVuvoKind::A, 1}});
    return TVuvoTestFile(layout, true);
}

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
        for (int i = 0; i < q.FieldCount(); ++i)
            columns << q.Fields(i)->Value().toString();
        rows << columns.join(QLatin1Char(' '));
    }
    return rows;
}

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
        const QStringList key = h.split(QLatin1Char(' '));
        QString line = dm.dbS()->SelectValue(QStringLiteral("SELECT Text FROM SKLOPERH WHERE DoklSRada = ? AND DoklSCislo = ?"),
                                             {key[0], key[1]}).toString();
        for (const QString &item :
             importRows(dm, QStringLiteral("SELECT Sklad, PolozkaSkladu, Mnozstvi, JednCena, Pohyb FROM SKLOPERP WHERE "
                                           "DoklSRada = '%1' AND DoklSCislo = '%2' ORDER BY Sklad, PolozkaSkladu")
                                .arg(key[0], key[1])))
            line += QStringLiteral(" | ") + item;
        receipts << line;
    }
    return receipts;
}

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
    inCompany("P", [&] {
        TdmS &dm = dmS();
        double z = 0, s = 0;
        ASSERT_TRUE(GetSazbyDph(QDate::currentDate(), z, s));
        ASSERT_NE(z, 19); // today's rates differ from those of the old files
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev) VALUES ('00009', 'STARA', 'x')"));

        QTemporaryDir dir;
        TVuvoTestFile file = vexoFile();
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
        EXPECT_TRUE(ImportVexoCenik(dm, data, TVexoSoubor::Zbozi,
                                    [&](int position, int total, const QString &) {
                                        progress << position << total;
                                        return true;
                                    },
                                    2, counts, protocol));
        EXPECT_EQ(progress, (QList<int>{2, 5, 4, 5}));
        EXPECT_EQ(importCards(dm), (QStringList{
                                       QStringLiteral("00001 1000 Z Sůl 0 0 %1 5").arg(s),
                                       QStringLiteral("00001 123 Z Mouka hladká 20 12.5 %1 19").arg(z),
                                       QStringLiteral("00001 42 Z Rohlík 5 2 19 0"),
                                   }));
        EXPECT_EQ(counts.Preneseno, 3);
        EXPECT_EQ(counts.Chyb, 1);
        EXPECT_EQ(counts.Nepreneseno, 1);
        ASSERT_EQ(counts.Neprenesene.size(), 1);
        EXPECT_TRUE(counts.Neprenesene[0].startsWith(QStringLiteral("Záznam 4 (42) nebyl přenesen: ")))
            << counts.Neprenesene[0].toStdString();
        EXPECT_TRUE(protocol.contains(counts.Neprenesene[0]));
        EXPECT_EQ(protocol.first(), QStringLiteral("Import zboží"));
        EXPECT_TRUE(protocol.contains(QStringLiteral("nepřeneseno: 1")));

        const QStringList receipts = importReceipts(dm);
        ASSERT_EQ(receipts.size(), 1);
        const QString typ = importRows(dm, QStringLiteral("SELECT Pohyb FROM SKLOPERP")).value(0);
        EXPECT_EQ(receipts[0], QStringLiteral("Počáteční stav zboží | 00001 123 20 12.5 %1 | 00001 42 5 2 %1").arg(typ));
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT PocStav FROM STYPPOH WHERE TypPohybu = ?"), {typ}).toBool(), true);
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SPOHYBY")).toInt(), 0);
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
        EXPECT_TRUE(ImportVexoCenik(dm, dZbozi, TVexoSoubor::Zbozi, {}, 1, c1, protocol));
        EXPECT_TRUE(ImportVexoCenik(dm, dMaterial, TVexoSoubor::Material, {}, 1, c2, protocol));

        // a stop after the first product: it stays written, without counts or a receipt
        const int lines = static_cast<int>(protocol.size());
        EXPECT_FALSE(ImportVexoCenik(dm, dVyrobky, TVexoSoubor::Vyrobky,
                                     [](int, int, const QString &) { return false; }, 1, c3, protocol));
        EXPECT_EQ(protocol.mid(lines), QStringList{QStringLiteral("Import výrobků")});
        EXPECT_EQ(importCards(dm), (QStringList{QStringLiteral("00001 1 Z Mouka 2 10 %1 19").arg(importRates().section(u'/', 0, 0)),
                                                QStringLiteral("00002 2 M Pytel 3 1 0 0"),
                                                QStringLiteral("00003 3 V Chléb 0 0 %1 5").arg(importRates().section(u'/', 1, 1))}));
        EXPECT_EQ(importReceipts(dm).size(), 2);
        EXPECT_TRUE(importReceipts(dm)[1].startsWith(QStringLiteral("Počáteční stav materiálu | 00002 2 3 1 ")));

        // a layout without the item number: refused before the price list is emptied
        TVuvoTestFile bezCisla({{QStringLiteral("Nazev"), TVuvoKind::A, 10}});
        bezCisla.Append({{QStringLiteral("Nazev"), QStringLiteral("x")}});
        TVuvoData dBez(dir.path(), QStringLiteral("ZBOZI2"), false);
        open("ZBOZI2", bezCisla, dBez);
        TImportCounts c4;
        try {
            ImportVexoCenik(dm, dBez, TVexoSoubor::Zbozi, {}, 1, c4, protocol);
            ADD_FAILURE() << "a layout without its fields was taken";
        } catch (const EVuvoDataError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Nebyly nalezeny definice údajů pro ZBOZI2"));
        }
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

        struct Case
        {
            const char *name;
            int version;
            const char *credit, *opening;
        } cases[] = {
            {"before version 10", 9, "ÚčetDal", "Poč_Stav"},
            {"version 10", 10, "ÚčetD", "Počáteční_Stav"},
        };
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
