/*
 * Checks which defaults a stock operation entry offers and which prices a stock item can take.
 * Values typed into the header and item datasets are handed field by field to a
 * TSklOperEntryMemory, and its Default is then asked for them, with the rows themselves already
 * cancelled. The same class is then carried through an INI section with Load and Save. The price
 * test needs no company or dataset: it fills a TCenikCeny and compares the rows that
 * SklOperCenaRows builds from it.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/forms/SklOperEntryMemory.h"
#include "stock/forms/SklOperItemChoices.h"
#include "stock/operations/StockLookups.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"

#include <QTemporaryDir>

namespace {

using SklOperEntry = StockProgram;

} // namespace

// What the window offers as a field's default after the user entered values, by field.
TEST_F(SklOperEntry, TheValuesLastEnteredAreOffered)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TFTable &h = *dm.taSklOperH;
        TFTable &p = *dm.taSklOperP;
        h.Append();
        // The explicit TField & return type keeps the lambda from returning a copy, so Capture
        // gets the dataset's own field. Values go through fromUtf8 because they hold Czech
        // letters.
        const auto typed = [](TFTable &table, const char *field, const char *value) -> TField & {
            TField &f = *table.FieldByName(QLatin1String(field));
            f.SetAsString(QString::fromUtf8(value));
            return f;
        };
        TSklOperEntryMemory memory;
        memory.Capture(typed(h, "Text", "Nákup mouky"), false);
        memory.Capture(typed(h, "Stredisko", "S1"), false);
        memory.Capture(typed(h, "Vykon", "V1"), false);
        memory.Capture(typed(h, "Zakazka", "Z1"), false);
        memory.Capture(typed(h, "FirmaNazev", "Mlýn"), false);
        // The row is dropped without a post, so what Default offers below can come from the memory
        // alone.
        h.Cancel();
        p.Append();
        memory.Capture(typed(p, "Sklad", "P2"), true);
        // The item's Text has the same field name as the header's. The cases expect the header
        // still to offer "Nákup mouky" and the item to offer nothing.
        memory.Capture(typed(p, "Text", "Položka"), true);
        p.Cancel();

        const struct
        {
            const char *name;
            const char *field;
            bool item;
            // An empty text means there is no single warehouse to prefer. With "HL" given, HL wins
            // over the remembered P2.
            const char *onlySklad;
            const char *offered; // nullptr: nothing remembered
        } cases[] = {
            {"the header's text", "Text", false, "", "Nákup mouky"},
            {"the cost centre", "Stredisko", false, "", "S1"},
            {"the performance", "Vykon", false, "", "V1"},
            {"the job", "Zakazka", false, "", "Z1"},
            {"a partner's name is not remembered", "FirmaNazev", false, "", nullptr},
            {"an item's warehouse", "Sklad", true, "", "P2"},
            {"the only warehouse before the last one", "Sklad", true, "HL", "HL"},
            {"an item's text is not the header's", "Text", true, "", nullptr},
            {"the header's warehouse is not an item's", "Sklad", false, "", nullptr},
        };
        for (const auto &c : cases) {
            const std::optional<QVariant> value =
                memory.Default(QString::fromLatin1(c.field), c.item, QString::fromLatin1(c.onlySklad));
            if (!c.offered)
                EXPECT_FALSE(value.has_value()) << c.name;
            else
                EXPECT_EQ(value.value_or(QVariant()).toString(), QString::fromUtf8(c.offered)) << c.name;
        }
    });
}

// The remembered values outlive the window in its settings section; the target warehouse read there is
// written back as it was, and a first start offers warehouse "00000".
TEST_F(SklOperEntry, TheValuesOutliveTheWindow)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("user.ini"));
    const QString section = QStringLiteral("SklOper-1");
    {
        // The block ends this object's life before the file is opened again, so the reads below go
        // through a new TExIniFile.
        TExIniFile ini(file);
        ini.WriteString(section, QStringLiteral("SkladP"), QStringLiteral("P9"));
        ini.WriteString(section, QStringLiteral("LastText"), QStringLiteral("Výdej"));
        TSklOperEntryMemory first;
        EXPECT_EQ(first.Default(QStringLiteral("Sklad"), true)->toString(), QStringLiteral("00000"));
        first.Load(ini, section);
        EXPECT_EQ(first.Default(QStringLiteral("Text"), false)->toString(), QStringLiteral("Výdej"));
        first.Save(ini, section);
    }
    TExIniFile ini(file);
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("SkladP"), QString()), QStringLiteral("P9"));
    // The test never wrote this key: the first-start default stayed in force through Load, and
    // Save stored it, apart from SkladP.
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("Sklad"), QString()), QStringLiteral("00000"));
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("LastText"), QString()), QStringLiteral("Výdej"));
}

// A stock item's price is chosen from the card's eight prices, stock price first, each for the item's
// unit of several main units.
TEST(SklOperItemPrices, TheCardsPricesInTheirOrderPerUnit)
{
    TCenikCeny ceny;
    // Every price differs, so two swapped rows cannot pass unnoticed.
    ceny.SkladovaCena = 10;
    ceny.NakupniCena = 11;
    ceny.ProdejniCena = 15;
    ceny.CenaD1 = 14;
    ceny.CenaD2 = 13.5;
    ceny.CenaD3 = 13;
    ceny.CenaD4 = 12.5;
    ceny.MC = 18.15;
    const TSklOperCenaRows rows = SklOperCenaRows(ceny, 12);
    const QStringList names{QStringLiteral("Skladová"),      QStringLiteral("Nákupní"),       QStringLiteral("Prodejní"),
                            QStringLiteral("Dealerská  D1"), QStringLiteral("Dealerská  D2"), QStringLiteral("Dealerská  D3"),
                            QStringLiteral("Dealerská  D4"), QStringLiteral("Maloobchodní")};
    // Each price times the 12 main units of the item's unit: 10 * 12 = 120, and 18.15 * 12 =
    // 217.8.
    const QList<double> prices{120, 132, 180, 168, 162, 156, 150, 217.8};
    ASSERT_EQ(rows.Prices.size(), prices.size());
    for (int i = 0; i < names.size(); ++i) {
        // Pairs alternates name and price text, so the name of row i stands at 2 * i and its price
        // at 2 * i + 1.
        EXPECT_EQ(rows.Pairs.at(2 * i), names.at(i));
        EXPECT_DOUBLE_EQ(rows.Prices.at(i), prices.at(i)) << names.at(i).toStdString();
    }
    // Index 15 is 2 * 7 + 1, the text of the last price, written with two decimals.
    EXPECT_EQ(rows.Pairs.at(15), QStringLiteral("217.80"));
}
