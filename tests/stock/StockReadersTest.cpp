/*
 * Checks the readers that fetch one stock or partner record by its code and hand back plain
 * values. Rows go in by SQL through the stock or ledger module's database, then the reader is
 * called with the stock module and the key, and its answer is compared with what was inserted. A
 * key with no row is tested as closely as a hit, since callers get defined empty values for it.
 * The payment method names come from the code alone, so that test runs without a company.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/StockReaders.h"

#include "ledger/DataModL.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

namespace {

using StockReaders = StockProgram;

// The two numbers land in ESazbaDPHn and ESazbaDPHp, so they are VAT rates and not prices. The
// name is decoded as UTF-8 because it carries accents; the codes are plain Latin-1.
void addCard(TdmS &dm, const char *sklad, const char *polozka, const char *nazev, double nakup, double prodej)
{
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, ESazbaDPHn, ESazbaDPHp, "
                                     "TypPolozky, GenerovatPohyb) VALUES (?, ?, ?, ?, ?, 'Z', 1)"),
                      {QString::fromLatin1(sklad), QString::fromLatin1(polozka), QString::fromUtf8(nazev), nakup,
                       prodej});
}

} // namespace

// A rule reads a card while the price-list window edits another one or shows the list in another order:
// the window's record, its edited values and its order stay.
TEST_F(StockReaders, ACardIsReadWithoutDisturbingThePriceListWindow)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        addCard(dm, "HL", "CHL", "Chléb", 12, 21);
        addCard(dm, "HL", "ROH", "Rohlík", 10, 15);
        TFTable &cenik = *dm.taCenik;
        // The cards went in by SQL and not through this table, so it is refreshed before it is
        // searched.
        cenik.Refresh();
        ASSERT_TRUE(cenik.Locate(QStringLiteral("PolozkaSkladu"), QStringLiteral("CHL")));
        cenik.Edit();
        // The edit stays unposted: the table's buffer says "Chléb kmínový" while the stored row
        // still says "Chléb".
        cenik.FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("Chléb kmínový"));

        TCenikPolozka polozka;
        // ROH is not the card being edited, so a reader that moved this table to find it would
        // lose the edit state, the typed name or the position checked below.
        EXPECT_TRUE(GetCenikPolozka(dm, QStringLiteral("HL"), QStringLiteral("ROH"), polozka));
        EXPECT_EQ(polozka.Nazev, QStringLiteral("Rohlík"));
        EXPECT_EQ(polozka.TypPolozky, QStringLiteral("Z"));
        EXPECT_TRUE(polozka.GenerovatPohyb);
        EXPECT_EQ(cenik.State(), dsEdit);
        EXPECT_EQ(cenik.FieldByName(QStringLiteral("Nazev"))->AsString(), QStringLiteral("Chléb kmínový"));
        EXPECT_EQ(cenik.FieldByName(QStringLiteral("PolozkaSkladu"))->AsString(), QStringLiteral("CHL"));
        // Dropping the typed name leaves "Chléb" as the card's only name, which the lookup by CHL
        // below expects.
        cenik.Cancel();

        // The second case has no edit open: the list runs by ixNazev and stands on ROH while CHL
        // is looked up by warehouse and item. Both the index name and the current record must
        // survive the read.
        cenik.SetIndexName(QStringLiteral("ixNazev"));
        ASSERT_TRUE(cenik.Locate(QStringLiteral("PolozkaSkladu"), QStringLiteral("ROH")));
        EXPECT_EQ(GetCenikNazev(dm, QStringLiteral("HL"), QStringLiteral("CHL")), QStringLiteral("Chléb"));
        EXPECT_EQ(cenik.IndexName(), QStringLiteral("ixNazev"));
        EXPECT_EQ(cenik.FieldByName(QStringLiteral("PolozkaSkladu"))->AsString(), QStringLiteral("ROH"));
        cenik.SetIndexName(QString());
    });
}

// A failed lookup returns false and still fills the record with defaults, and the readers that
// return a name give an empty one.
TEST_F(StockReaders, MissingRecordsGiveEmptyValues)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        addCard(dm, "HL", "ROH", "Rohlík", 10, 15);
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO STYPPOH (TypPohybu, Nazev, Prijem) VALUES ('PR', 'Příjem', 1)"));
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev, Uctovat) VALUES ('HL', 'Hlavní', 1)"));

        TStockRecord typ;
        EXPECT_TRUE(GetTypPohybuZaznam(dm, QStringLiteral("PR"), typ));
        EXPECT_TRUE(typ.Flag("Prijem"));
        // typ still holds the PR row with Prijem set, so the checks that follow pass only if a
        // failed read also clears what the last one left.
        EXPECT_FALSE(GetTypPohybuZaznam(dm, QStringLiteral("XX"), typ));
        EXPECT_EQ(typ.Text("Nazev"), QString());
        for (const char *flag : {"Prijem", "Prevod", "PocStav"})
            EXPECT_FALSE(typ.Flag(flag)) << flag;

        TStockRecord rezervace;
        EXPECT_FALSE(GetRezervace(dm, QStringLiteral("OV"), QStringLiteral("1"), QStringLiteral("O"), 3, rezervace));
        // A missing reservation is not simply blank: it is dated today and has direction 1, with
        // zero quantity and no warehouse.
        EXPECT_EQ(rezervace.Date("DatumRezervace"), QDate::currentDate());
        EXPECT_EQ(rezervace.Integer("SmerToku"), 1);
        EXPECT_EQ(rezervace.Number("Mnozstvi"), 0);
        EXPECT_EQ(rezervace.Text("Sklad"), QString());

        double sazba = 0;
        // The flag picks the rate: true reads ESazbaDPHn, here 10, and false reads ESazbaDPHp,
        // here 15.
        EXPECT_TRUE(GetCenikSazbaDPH(dm, QStringLiteral("HL"), QStringLiteral("ROH"), true, sazba));
        EXPECT_EQ(sazba, 10);
        EXPECT_TRUE(GetCenikSazbaDPH(dm, QStringLiteral("HL"), QStringLiteral("ROH"), false, sazba));
        EXPECT_EQ(sazba, 15);

        EXPECT_EQ(GetSkladNazev(dm, QStringLiteral("HL")), QStringLiteral("Hlavní"));
        EXPECT_EQ(GetSkladNazev(dm, QString()), QString());
        EXPECT_EQ(GetTypPohybuNazev(dm, QStringLiteral("XX")), QString());
    });
}

// The key has four parts: series, number, agenda and the item's KlicPol. The stored date, quantity
// 5 and direction -1 all differ from the defaults of a missing reservation, so they can only come
// from the row.
TEST_F(StockReaders, AReservationIsFoundByItsDocumentItem)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        dm.dbS()->ExecSQL(
            QStringLiteral("INSERT INTO SREZERV (Klic, Sklad, PolozkaSkladu, DoklRada, DoklCislo, Agenda, KlicPol, "
                           "DatumRezervace, Mnozstvi, SmerToku) VALUES (1, 'HL', 'ROH', 'OV', '1', 'O', 3, ?, 5, -1)"),
            {QDate(2026, 3, 2)});
        TStockRecord rezervace;
        ASSERT_TRUE(GetRezervace(dm, QStringLiteral("OV"), QStringLiteral("1"), QStringLiteral("O"), 3, rezervace));
        EXPECT_EQ(rezervace.Text("PolozkaSkladu"), QStringLiteral("ROH"));
        EXPECT_EQ(rezervace.Date("DatumRezervace"), QDate(2026, 3, 2));
        EXPECT_EQ(rezervace.Number("Mnozstvi"), 5);
        EXPECT_EQ(rezervace.Integer("SmerToku"), -1);
        // Only the item changes, from 3 to 4, so a match on the document alone would wrongly
        // succeed here.
        EXPECT_FALSE(GetRezervace(dm, QStringLiteral("OV"), QStringLiteral("1"), QStringLiteral("O"), 4, rezervace));
    });
}

// Codes match whole and by case: "b" and "BH" are as undetermined as an empty code, although "B"
// is a bank transfer.
TEST(PaymentMethods, CodesNameTheirMethodAndAnythingElseIsUndetermined)
{
    const struct
    {
        const char *Code;
        const char *Name;
    } rows[] = {{"B", "Bankovním převodem"}, {"H", "Hotově"},   {"K", "Kartou"},   {"O", "Zálohou"},
                {"b", "Neurčeno"},           {"BH", "Neurčeno"}, {"", "Neurčeno"}, {"N", "Neurčeno"}};
    for (const auto &row : rows)
        EXPECT_EQ(GetZpusobUhradyNazev(QString::fromLatin1(row.Code)), QString::fromUtf8(row.Name)) << row.Code;
}

TEST_F(StockReaders, APartnersDataForADocumentHeader)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TdmL &l = dmL();
        l.dbS()->ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, KrestniJmeno, Prijmeni, Splatnost, "
                                        "PlatDPH, UrokZProdleni) VALUES ('NOVAK', 'Jan Novák', 'Jan', 'Novák', 0, 1, "
                                        "0.05)"));
        // Splatnost, PlatDPH and UrokZProdleni are left out, so this partner shows what the reader
        // gives for terms nobody entered.
        l.dbS()->ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Titul, Prijmeni, ZaPrijmenim) VALUES "
                                        "('DVORAK', 'Dvořák', 'Ing.', 'Dvořák', 'CSc.')"));
        const struct
        {
            const char *Name;
            const char *Firma;
            const char *CeleJmeno;
            // -1 stands for no due period, whether the partner lacks one or does not exist; 0 is a
            // real stored value and must not turn into -1.
            int Splatnost;
            bool PlatDPH;
            double Urok;
        } rows[] = {
            {"first name and surname", "NOVAK", "Jan Novák", 0, true, 0.05},
            {"title, surname and abbreviation", "DVORAK", "Ing. Dvořák CSc.", -1, false, 0},
            {"no such partner", "NIKDO", "", -1, false, 0},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            const TAdresaFirmy a = GetAdresaFirmy(dm, QString::fromLatin1(row.Firma));
            EXPECT_EQ(a.CeleJmeno, QString::fromUtf8(row.CeleJmeno));
            EXPECT_EQ(a.Splatnost, row.Splatnost);
            EXPECT_EQ(a.PlatDPH, row.PlatDPH);
            EXPECT_DOUBLE_EQ(a.UrokZProdleni, row.Urok);
        }
        // The currency is compared with the ledger's own company record, so the test does not
        // depend on which one a new company gets.
        EXPECT_EQ(GetFirmaMena(dm), l.taFirma->FieldByName(QStringLiteral("Mena"))->AsString());
    });
}
