/*
 * Checks how saving a stock document item turns into stock movements and card quantities, and how
 * header changes reach those movements. The helpers set up the stock with SQL and build headers
 * and items in memory, which go to GenerateSklPrevod or DeleteSklOperPohyby. The results are read
 * back from SPOHYBY and from the cards, and siInvariant then has the cards recalculated and
 * compares them with what they held before. The refusal tests check that a failed save leaves the
 * movements, and the cards where they are checked, as they were.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/StockReaders.h"
#include "stock/operations/SklOperInStock.h"
#include "stock/rules/MovingAverage.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

#include <cmath>

namespace {

using SklOperInStock = StockProgram;

void siExec(TdmS &dm, const QString &sql, const QVariantList &values = {})
{
    dm.dbS()->ExecSQL(sql, values);
}

// A valued stock with the movement types of transfers and inventories of goods, and flour in HL.
void siStock(TdmS &dm, bool prevodovyPrijem = true)
{
    siExec(dm, QStringLiteral("INSERT INTO STYPPOH (TypPohybu, Nazev, Ucet, Prijem, Prevod, PocStav) VALUES "
                              "('PP', 'Převod příjem', '131', 1, 1, 0), ('PV', 'Převod výdej', '', 0, 1, 0), "
                              "('IP', 'Přebytek', '688', 1, 0, 0), ('IV', 'Manko', '549', 0, 0, 0)"));
    siExec(dm, QStringLiteral("DELETE FROM SPARAMSKL"));
    // Without prevodovyPrijem the SPTypPZ column is NULL, which leaves the receiving side of a
    // transfer without a movement type.
    siExec(dm, QStringLiteral("INSERT INTO SPARAMSKL (ID, OceneniSkladu, SPTypPZ, IPTypPZ, IVTypPZ) "
                              "VALUES (1, 1, ?, 'IP', 'IV')"),
           {prevodovyPrijem ? QVariant(QStringLiteral("PP")) : QVariant()});
    // The parameters were replaced by SQL, past the dataset, so it has to be refreshed to show the
    // new row.
    dm.taSklPar->Refresh();
    // The card starts with quantity 0 and exists in HL only. A transfer to P2 therefore finds no
    // target card unless a test inserts one.
    siExec(dm, QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, GenerovatPohyb, "
                              "Mnozstvi, SkladovaCena, Prepocet, NakupniCena) VALUES "
                              "('HL', 'MOUKA', 'Mouka', 'Z', 'kg', 1, 0, 0, 0, 9)"));
}

// Every header gets the number 0001, so documents differ by their series: "QP" gives the
// designation QP0001. Tests that read movements by series depend on each document having its own.
TSklOperHlavicka siHeader(const char *typ, const char *rada)
{
    TSklOperHlavicka h;
    h.DoklSRada = QString::fromLatin1(rada);
    h.DoklSCislo = QStringLiteral("0001");
    h.DokladS = h.DoklSRada + h.DoklSCislo;
    h.Agenda = QStringLiteral("SO");
    h.TypDokladu = QString::fromLatin1(typ);
    h.KdyUskutUP = QDate(2026, 3, 2);
    h.Firma = QStringLiteral("MLYN");
    h.FirmaNazev = QStringLiteral("Mlýn Tábor");
    return h;
}

// AditMnozstvi is the quantity in main units, signed by direction: 5 boxes of 12 received give 5 *
// 12 * 1 = 60, an issue of 6 gives 6 * 1 * -1 = -6. KlicSkladP is the key expected on the target
// movement of a transfer, so item 30 has 1030 there.
TSklOperPolozka siItem(const TSklOperHlavicka &h, int klic, bool prijem, double mnozstvi, double faktor, double cena)
{
    TSklOperPolozka p;
    p.DoklSRada = h.DoklSRada;
    p.DoklSCislo = h.DoklSCislo;
    p.Klic = klic;
    p.KlicSkladP = klic + 1000;
    p.Sklad = QStringLiteral("HL");
    p.PolozkaSkladu = QStringLiteral("MOUKA");
    p.TypPolozky = QStringLiteral("Z");
    p.Text = QStringLiteral("Mouka");
    p.Mnozstvi = mnozstvi;
    p.ZaklJednVJedn = faktor;
    p.JednCena = cena;
    p.Prijem = prijem;
    p.AditMnozstvi = mnozstvi * faktor * (prijem ? 1 : -1);
    p.Pohyb = prijem ? QStringLiteral("P01") : QStringLiteral("V01");
    p.Stredisko = QStringLiteral("PEK");
    p.StrediskoP = QStringLiteral("PRO");
    p.UcetMD = QStringLiteral("504");
    p.UcetDal = QStringLiteral("132");
    return p;
}

// A movement reduced to the columns the tests compare. It is filled by position both in
// siMovements and in the expected rows, so the order of the fields must not change. SmerToku is 1
// for a receipt and -1 for an issue, and AditMnozstvi carries the same sign.
struct SiMovement
{
    QString Sklad;
    int KlicPol;
    int SmerToku;
    double AditMnozstvi;
    QString TypPohybu, Stredisko;
};

// Reads the movements of a whole series, whatever the document number, one column value per query.
std::vector<SiMovement> siMovements(TdmS &dm, const QString &rada)
{
    TDatabase &db = *dm.dbS();
    std::vector<SiMovement> result;
    const int count = db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SPOHYBY WHERE DoklRada = ?"), {rada}).toInt();
    for (int i = 0; i < count; ++i) {
        // Each column is a query of its own, so the order by KlicPol is what makes the same offset
        // mean the same movement every time. That needs item keys unique within the series. The
        // column name is put into the text because an SQL identifier cannot be bound as a
        // parameter.
        const auto value = [&](const char *column) {
            return db.SelectValue(QStringLiteral("SELECT %1 FROM SPOHYBY WHERE DoklRada = ? ORDER BY KlicPol "
                                                 "LIMIT 1 OFFSET %2")
                                      .arg(QLatin1String(column))
                                      .arg(i),
                                  {rada});
        };
        result.push_back({value("Sklad").toString(), value("KlicPol").toInt(), value("SmerToku").toInt(),
                          value("AditMnozstvi").toDouble(), value("TypPohybu").toString(),
                          value("Stredisko").toString()});
    }
    return result;
}

// The lookup's result is not passed on, so call this for a card that is expected to exist. Whether
// a card exists at all has to be tested separately.
double siQuantity(TdmS &dm, const char *sklad)
{
    TStockRecord karta;
    GetCenikZaznam(dm, QString::fromLatin1(sklad), QStringLiteral("MOUKA"), karta);
    return karta.Number("Mnozstvi");
}

// The cards as the movements would rebuild them: quantity always, the average unless a card waits for
// its recalculation.
void siInvariant(TdmS &dm)
{
    struct Card
    {
        QString Sklad;
        double Mnozstvi, SkladovaCena;
        bool Prepocet;
    };
    // The quantities and averages are kept aside first, because the recalculation works on the
    // same cards that are compared afterwards.
    std::vector<Card> before;
    // A card that does not exist yet is skipped, so before the first transfer only HL is compared.
    for (const char *sklad : {"HL", "P2"}) {
        TStockRecord k;
        if (GetCenikZaznam(dm, QString::fromLatin1(sklad), QStringLiteral("MOUKA"), k))
            before.push_back({QString::fromLatin1(sklad), k.Number("Mnozstvi"), k.Number("SkladovaCena"),
                              k.Flag("Prepocet")});
    }
    QString error;
    // A fatal assertion leaves just this helper, and the calling test goes on with its next
    // statement.
    ASSERT_TRUE(PrepocetSkladoveCeny(dm, {}, TPrepocetBeh::Udrzba, error)) << error.toStdString();
    for (const Card &card : before) {
        SCOPED_TRACE(card.Sklad.toStdString());
        TStockRecord k;
        ASSERT_TRUE(GetCenikZaznam(dm, card.Sklad, QStringLiteral("MOUKA"), k));
        EXPECT_NEAR(card.Mnozstvi, k.Number("Mnozstvi"), 1e-9);
        // A card flagged Prepocet has an average that is still to be recalculated, so a difference
        // there is no error. Its quantity must agree even so.
        if (!card.Prepocet)
            EXPECT_NEAR(card.SkladovaCena, k.Number("SkladovaCena"), 1e-9);
    }
}

} // namespace

// Each kind of document, item by item as a user saves them: the movements it writes and the cards after.
TEST_F(SklOperInStock, EachKindWritesItsMovements)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        siStock(dm);
        const TSklOperHlavicka prijemka = siHeader("N", "QP"), vydejka = siHeader("R", "QV");
        TSklOperHlavicka prevod = siHeader("S", "QS");
        // The header names the target warehouse, while the item's own Sklad, HL, is the source.
        prevod.Sklad = QStringLiteral("P2");
        const TSklOperHlavicka inventura = siHeader("I", "QI");
        TSklOperPolozka presun = siItem(prevod, 30, false, 2, 1, 10);
        presun.Prevod = true;
        // Builds an inventory item from the book quantity and the counted one, where nullopt means
        // not counted. The test never passes the difference: with book 28 and counted 25 it gives
        // AditMnozstvi -25, and the expected movement of -3 has to come from the code under test.
        const auto counted = [&](double kniha, std::optional<double> spocteno) {
            TSklOperPolozka p = siItem(inventura, 40, false, 0, 1, 0);
            p.PCMnozstvi = kniha;
            p.Mnozstvi = spocteno;
            p.AditMnozstvi = -spocteno.value_or(0);
            return p;
        };
        TSklOperPolozka otherAgenda = siItem(prijemka, 50, true, 1, 1, 10);
        TSklOperHlavicka fakturaHeader = prijemka;
        fakturaHeader.Agenda = QStringLiteral("PF");
        // The series QF keeps this item apart from the receipt's movements, so an empty result
        // shows that nothing was written for the agenda PF.
        fakturaHeader.DoklSRada = otherAgenda.DoklSRada = QStringLiteral("QF");

        // The rows run in order on one stock and each expects the quantities left by the one
        // before. HL goes 0, 60, 36 once the receipt is replaced, 30 after the issue and 28 after
        // the transfer. The inventory rows share item key 40, so each save replaces the earlier
        // difference: 25, back to 28, then 30. The uncounted row leaves the surplus of 2 in place.
        // Reordering or inserting a row changes every expectation after it.
        struct Row
        {
            const char *name;
            TSklOperHlavicka header;
            TSklOperPolozka item;
            std::vector<SiMovement> movements; // of the document's series, by item key
            double hl, p2;                     // the card quantities after (-1: no card)
        } rows[] = {
            {"receipt of 5 boxes of 12", prijemka, siItem(prijemka, 10, true, 5, 12, 120),
             {{"HL", 10, 1, 60, "P01", "PEK"}}, 60, -1},
            {"the receipt saved again as 3 boxes", prijemka, siItem(prijemka, 10, true, 3, 12, 120),
             {{"HL", 10, 1, 36, "P01", "PEK"}}, 36, -1},
            {"issue of 6", vydejka, siItem(vydejka, 20, false, 6, 1, 15), {{"HL", 20, -1, -6, "V01", "PEK"}}, 30, -1},
            {"transfer of 2 to P2", prevod, presun,
             {{"HL", 30, -1, -2, "V01", "PEK"}, {"P2", 1030, 1, 2, "PP", "PRO"}}, 28, 2},
            {"inventory short: book 28, counted 25", inventura, counted(28, 25), {{"HL", 40, -1, -3, "IV", "PEK"}}, 25, 2},
            {"counted as booked removes the difference", inventura, counted(25, 25), {}, 28, 2},
            {"surplus: book 28, counted 30", inventura, counted(28, 30), {{"HL", 40, 1, 2, "IP", "PEK"}}, 30, 2},
            {"not counted writes nothing", inventura, counted(30, std::nullopt), {{"HL", 40, 1, 2, "IP", "PEK"}}, 30, 2},
            {"another agenda writes nothing", fakturaHeader, otherAgenda, {}, 30, 2},
        };
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            QString error, warning;
            ASSERT_TRUE(GenerateSklPrevod(dm, row.header, row.item, error, warning))
                << error.toStdString() << warning.toStdString();
            const std::vector<SiMovement> stored = siMovements(dm, row.header.DoklSRada);
            // The sizes must agree before the loop, which indexes both vectors by the same i.
            ASSERT_EQ(stored.size(), row.movements.size());
            for (size_t i = 0; i < stored.size(); ++i) {
                EXPECT_EQ(stored[i].Sklad, row.movements[i].Sklad);
                EXPECT_EQ(stored[i].KlicPol, row.movements[i].KlicPol);
                EXPECT_EQ(stored[i].SmerToku, row.movements[i].SmerToku);
                EXPECT_EQ(stored[i].AditMnozstvi, row.movements[i].AditMnozstvi);
                EXPECT_EQ(stored[i].TypPohybu, row.movements[i].TypPohybu);
                EXPECT_EQ(stored[i].Stredisko, row.movements[i].Stredisko);
            }
            EXPECT_EQ(siQuantity(dm, "HL"), row.hl);
            // A value of -1 skips the check, as there is no P2 card to read before the transfer.
            if (row.p2 >= 0)
                EXPECT_EQ(siQuantity(dm, "P2"), row.p2);
            siInvariant(dm);
        }

        // a deleted transfer item takes both its movements off both cards
        QString error;
        ASSERT_TRUE(DeleteSklOperPohyby(dm, prevod, presun, error)) << error.toStdString();
        EXPECT_TRUE(siMovements(dm, QStringLiteral("QS")).empty());
        // HL had 30 and gets the transferred 2 back. P2 gives up its 2 and stays as a card with
        // quantity 0.
        EXPECT_EQ(siQuantity(dm, "HL"), 32);
        EXPECT_EQ(siQuantity(dm, "P2"), 0);
        siInvariant(dm);
    });
}

// A transfer is both of its sides or neither: one side refused leaves no movement and no card changed.
TEST_F(SklOperInStock, ATransferIsBothSidesOrNeither)
{
    programRoot.KeepTemplates(); // the rows after the first make their companies anew
    struct Row
    {
        const char *name;
        bool receiptType;    // the stock parameters give the transfer receipt a type
        bool sourceCard;     // the source warehouse has the card
        bool targetCard;     // the target warehouse has the card already
    } rows[] = {
        {"the receipt has no movement type", false, true, true},
        {"the issue's card is missing", true, false, true},
        {"neither card of the item", true, false, false},
    };
    // Every row sets up its own company, so a card deleted or changed in one case cannot affect
    // the next.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        inCompany("P", [&] {
            TdmS &dm = dmS();
            siStock(dm, row.receiptType);
            // This removes the HL card that siStock made. The P2 card, where the row wants one, is
            // inserted after it and so is not deleted with it.
            if (!row.sourceCard)
                siExec(dm, QStringLiteral("DELETE FROM SCENIK"));
            else
                siExec(dm, QStringLiteral("UPDATE SCENIK SET Mnozstvi = 10, SkladovaCena = 9"));
            if (row.targetCard)
                siExec(dm, QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Mnozstvi, "
                                          "SkladovaCena, Prepocet) VALUES ('P2', 'MOUKA', 'Mouka', 'Z', 4, 9, 0)"));
            TSklOperHlavicka prevod = siHeader("S", "QS");
            prevod.Sklad = QStringLiteral("P2");
            QString error, warning;
            TSklOperPolozka presun = siItem(prevod, 30, false, 2, 1, 10);
            presun.Prevod = true;
            EXPECT_FALSE(GenerateSklPrevod(dm, prevod, presun, error, warning));
            // The reason for the refusal may arrive as an error or as a warning; at least one of
            // them has to be filled.
            EXPECT_FALSE(error.isEmpty() && warning.isEmpty());
            EXPECT_TRUE(siMovements(dm, QStringLiteral("QS")).empty());
            // A transfer of 2 done by halves would show here as 8 in HL or 6 in P2. Where P2 had
            // no card, the refused transfer must not have left a new one behind, though a
            // successful transfer does create it.
            if (row.sourceCard)
                EXPECT_EQ(siQuantity(dm, "HL"), 10);
            if (row.targetCard)
                EXPECT_EQ(siQuantity(dm, "P2"), 4);
            else
                EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SCENIK WHERE Sklad = 'P2'")).toInt(),
                          0);
        });
    }
}

// The header's designation, cancellation and partner reach its items and its own agenda's movements only.
TEST_F(SklOperInStock, TheHeadersChangesReachItsOwnMovements)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // Two documents of one series: the second, number 0002, must stay untouched by every
        // change made to the first.
        siExec(dm, QStringLiteral("INSERT INTO SKLOPERP (DoklSRada, DoklSCislo, Klic, Stornovano) VALUES "
                                  "('QP', '0001', 1, 0), ('QP', '0002', 2, 0)"));
        // Both movements carry the designation QP0001 and differ in agenda, so the agenda alone
        // can keep the PF movement out of the changes.
        siExec(dm, QStringLiteral("INSERT INTO SPOHYBY (Klic, DoklRada, DoklCislo, Agenda, KlicPol, Doklad, Stornovano, "
                                  "Firma) VALUES (1, 'QP', '0001', 'SO', 1, 'QP0001', 0, 'MLYN'), "
                                  "(2, 'QP', '0001', 'PF', 7, 'QP0001', 0, 'MLYN')"));
        TDatabase &db = *dm.dbS();
        const auto movement = [&](int klic, const char *column) {
            return db.SelectValue(QStringLiteral("SELECT %1 FROM SPOHYBY WHERE Klic = ?").arg(QLatin1String(column)),
                                  {klic});
        };
        RelabelSklOper(dm, QStringLiteral("SO"), QStringLiteral("QP"), QStringLiteral("0001"), QStringLiteral("QR"),
                       QStringLiteral("0009"));
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SKLOPERP WHERE DoklSRada = 'QR'")).toInt(), 1);
        EXPECT_EQ(movement(1, "Doklad").toString(), QStringLiteral("QR0009"));
        EXPECT_EQ(movement(2, "Doklad").toString(), QStringLiteral("QP0001"));

        // The document is addressed by its new designation, QR 0009, so this step depends on the
        // relabelling before it.
        SetStornoSklOper(dm, QStringLiteral("SO"), QStringLiteral("QR"), QStringLiteral("0009"), true);
        EXPECT_TRUE(db.SelectValue(QStringLiteral("SELECT Stornovano FROM SKLOPERP WHERE Klic = 1")).toBool());
        EXPECT_FALSE(db.SelectValue(QStringLiteral("SELECT Stornovano FROM SKLOPERP WHERE Klic = 2")).toBool());
        EXPECT_TRUE(movement(1, "Stornovano").toBool());
        EXPECT_FALSE(movement(2, "Stornovano").toBool());

        TSklOperHlavicka h = siHeader("N", "QR");
        // siHeader always sets 0001, so the number has to be replaced to match the relabelled
        // movement.
        h.DoklSCislo = QStringLiteral("0009");
        h.Firma = QStringLiteral("PEKAR");
        h.FirmaNazev = QStringLiteral("Pekař Písek");
        SetFirmaPohybu(dm, h);
        EXPECT_EQ(movement(1, "FirmaNazev").toString(), QStringLiteral("Pekař Písek"));
        EXPECT_EQ(movement(2, "Firma").toString(), QStringLiteral("MLYN"));
        // Only the partner's code is cleared and the header still holds the name "Pekař Písek".
        // The movement's name must become empty all the same.
        h.Firma.clear();
        SetFirmaPohybu(dm, h);
        EXPECT_TRUE(movement(1, "FirmaNazev").toString().isEmpty());
    });
}

// An inventory item counted as booked whose earlier difference cannot be taken off its card refuses the
// save: it would otherwise be stored without a difference while its movement stays.
TEST_F(SklOperInStock, ADifferenceThatCannotGoStopsTheInventorysSave)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        siStock(dm);
        const TSklOperHlavicka inventura = siHeader("I", "QI");
        TSklOperPolozka p = siItem(inventura, 40, false, 7, 1, 0);
        p.PCMnozstvi = 10;
        p.AditMnozstvi = -7;
        QString error, warning;
        // Counting 7 against a book quantity of 10 writes one movement for the shortage, which the
        // second save will have to take back.
        ASSERT_TRUE(GenerateSklPrevod(dm, inventura, p, error, warning)) << error.toStdString();
        ASSERT_EQ(siMovements(dm, QStringLiteral("QI")).size(), 1u);
        // With the card gone there is nothing to return the shortage of 3 to.
        siExec(dm, QStringLiteral("DELETE FROM SCENIK"));
        // Counted now equals booked, so the save has no difference to write and has to remove the
        // earlier movement, the step that cannot succeed here.
        p.Mnozstvi = 10;
        EXPECT_FALSE(GenerateSklPrevod(dm, inventura, p, error, warning));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(siMovements(dm, QStringLiteral("QI")).size(), 1u);
    });
}
