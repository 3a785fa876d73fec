/*
 * Runs orders through the program's own tables and rules in a test company: their saving, totals,
 * reservations, states, checks and texts, and the filling of invoices and stock operations from
 * them. The helpers prepare series, cards and documents; the tests then save through the dataset
 * tables, where the rules react, and read the result back by SQL. An order must be the current
 * record of taObjH before items are added to it. Questions to the user are answered from a script,
 * so an answer is queued before the step that asks. One reservation check is shared by the tests
 * that change orders.
 */
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/RefusedWrite.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/orders/OrderChecks.h"
#include "stock/orders/OrderHeaderRules.h"
#include "stock/orders/OrderItemRules.h"
#include "stock/orders/OrderStateRecount.h"
#include "stock/orders/OrderToInvoice.h"
#include "stock/orders/OrderToSklOper.h"
#include "stock/invoices/reactions/InvoiceReactionContext.h"
#include "stock/invoices/reactions/InvoiceReactions.h"
#include "stock/maintenance/StockUpkeep.h"

#include "ledger/DataModL.h"

#include "data/LegalLookups.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "tests/support/RecordedUpkeepItem.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestServer.h"

#include <optional>
#include <random>

namespace {

using Orders = StockProgram;

// Goes past the dataset tables, so no order rule runs and tables already open keep their old rows.
// Tests use it to plant data or damage and refresh the table concerned afterwards.
void odExec(TdmS &dm, const QString &sql, const QVariantList &values = {})
{
    dm.dbS()->ExecSQL(sql, values);
}

// Gives the value as a number; a NULL reads as 0, so a test that must tell the two apart reads the
// value another way.
double odValue(TdmS &dm, const QString &sql, const QVariantList &values = {})
{
    return dm.dbS()->SelectValue(sql, values).toDouble();
}

// Two order series (received "OP", issued "OV"), one warehouse with flour and salt.
void odStock(TdmS &dm)
{
    // The company's own order series and warehouses are removed first, so the ones inserted here
    // are the only ones a rule can find.
    odExec(dm, QStringLiteral("DELETE FROM LDOKLADY WHERE Agenda = 'O'"));
    odExec(dm, QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
                              "('OP', 'Přijaté objednávky', 'O', 'P', '0001'), ('OV', 'Vydané objednávky', 'O', 'V', '0001')"));
    odExec(dm, QStringLiteral("DELETE FROM SSKLADY"));
    odExec(dm, QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní')"));
    // Both cards start with zero stock, reservations and ordered quantity, so whatever a test
    // later reads there was caused by its own orders.
    odExec(dm, QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, GenerovatPohyb, "
                              "Mnozstvi, Rezervace, Objednano, Blokace, SkladovaCena, Prepocet) VALUES "
                              "('HL', 'MOUKA', 'Mouka', 'Z', 'kg', 1, 0, 0, 0, 0, 0, 0), "
                              "('HL', 'SUL', 'Sůl', 'Z', 'kg', 1, 0, 0, 0, 0, 0, 0)"));
    // The rows were written by SQL; both tables are read again so that choosing a card or a
    // warehouse finds them.
    dm.taCenik->Refresh();
    dm.taSklady->Refresh();
    dm.SetConfirmUsr(false, false); // as the user's "Ano" to the save question
}

// Saves the order through taObjH, so defaults and save rules run, and leaves it as the current
// record, which is what odItem builds on. The designation is the series followed by the number,
// "OP" and "0001" giving "OP0001".
void odHeader(TdmS &dm, const char *rada, const char *cislo, const QDate &datum = QDate(2026, 3, 2))
{
    TFTable &h = *dm.taObjH;
    h.Append();
    h.FieldByName(QStringLiteral("DoklSRada"))->SetAsString(QString::fromLatin1(rada));
    h.FieldByName(QStringLiteral("DoklSCislo"))->SetAsString(QString::fromLatin1(cislo));
    h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QString::fromLatin1(rada) + QString::fromLatin1(cislo));
    // The kind follows the series: OV makes an issued order (V), anything else a received one (P).
    h.FieldByName(QStringLiteral("TypDokladu"))->SetAsString(QString::fromLatin1(rada) == u"OV" ? QStringLiteral("V")
                                                                                                  : QStringLiteral("P"));
    h.FieldByName(QStringLiteral("Datum"))->SetAsDateTime(QDateTime(datum, QTime()));
    h.FieldByName(QStringLiteral("SazbaDPHz"))->SetAsFloat(21);
    h.FieldByName(QStringLiteral("SazbaDPHs"))->SetAsFloat(12);
    // Prices are without VAT, so an item's base is simply its quantity times its price.
    h.FieldByName(QStringLiteral("CenySDPH"))->SetAsBoolean(false);
    h.Post();
}

// Appends to the order that is current in taObjH; it sets no series or number itself. When a rule
// refuses the save, Post throws and the item table stays in its insert, so the caller has to
// cancel it.
void odItem(TdmS &dm, const char *polozka, double mnozstvi, double cena, bool rezervovat = true, double sazba = 21)
{
    TFTable &p = *dm.taObjP;
    p.Append();
    p.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
    p.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QString::fromLatin1(polozka));
    p.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(mnozstvi);
    p.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(cena);
    p.FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(sazba);
    p.FieldByName(QStringLiteral("Rezervovat"))->SetAsBoolean(rezervovat);
    p.Post();
}

// A receipt series QP and the movement types the stock parameters give a receipt (P01) and an issue.
void odReceipts(TdmS &dm)
{
    // Replaces the stock operation series of the company by QP alone, so a receipt's designation
    // such as QP0001 meets a known series.
    odExec(dm, QStringLiteral("DELETE FROM LDOKLADY WHERE Agenda = 'SO'"));
    odExec(dm, QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
                              "('QP', 'Příjemky', 'SO', 'N', '0001')"));
    odExec(dm, QStringLiteral("INSERT INTO STYPPOH (TypPohybu, Nazev, Prijem, Prevod, PocStav) VALUES "
                              "('P01', 'Nákup', 1, 0, 0), ('V01', 'Prodej', 0, 0, 0)"));
    odExec(dm, QStringLiteral("DELETE FROM SPARAMSKL"));
    // A single parameter row replaces the company's. With CenyBezDPH at 1 an item loaded from an
    // order is priced without VAT; a test that needs the other way changes this row and refreshes
    // the table.
    odExec(dm, QStringLiteral("INSERT INTO SPARAMSKL (ID, OceneniSkladu, CenyBezDPH, PTypPohybuZ, VTypPohybuZ) VALUES "
                              "(1, 1, 1, 'P01', 'V01')"));
    dm.taSklPar->Refresh();
    dm.taTypyPoh->Refresh();
}

// What an order fills documents from: the receipts above, flour and salt in stock, the issued invoice
// VF1 (symbol 555) and the order OV0001 (symbol 777) of 4 kg flour and 2 kg salt.
void odFillSources(TdmS &dm)
{
    // odStock comes first because the steps after it work on what it creates: the update below
    // raises the two cards it inserted from 0 to 100.
    odStock(dm);
    odReceipts(dm);
    odExec(dm, QStringLiteral("UPDATE SCENIK SET Mnozstvi = 100"));
    dm.taCenik->Refresh();
    // Written by SQL, so the invoice exists without any reaction having run. Its symbol 555
    // differs from the order's 777, which makes it visible whether a fill took the order's symbol
    // over.
    odExec(dm, QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyVyhotUD, "
                              "DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, ZaokCelkem, Mena, ZpusobUhrady, PocetPolozek, "
                              "TypDPH, ZpusobUctovani, VarSym) VALUES ('VF', '1', 'VF1', 'VF', 'F', ?, ?, 21, 12, -2, -2, "
                              "?, 'B', 0, 'U', 'N', '555')"),
           {QDate(2026, 3, 1), QDate(2026, 3, 1), GetFirmaMena(dm)});
    odExec(dm, QStringLiteral("INSERT INTO SOBJH (DoklSRada, DoklSCislo, DokladS, TypDokladu, Datum, VarSym) VALUES "
                              "('OV', '0001', 'OV0001', 'V', '2026-03-02', '777')"));
    // The amounts agree with each other: 4 × 100 = 400 with 84 of VAT, 2 × 10 = 20 with 4.2. Flour
    // is the first item and salt the second; tests that refuse the writing of salt rely on that to
    // fail half-way.
    odExec(dm, QStringLiteral("INSERT INTO SOBJP (DoklSRada, DoklSCislo, Klic, KlicSklad, Sklad, PolozkaSkladu, Text, "
                              "Mnozstvi, ZaklJednVJedn, JednCena, ZakladDPH, CelkemDPH, SazbaDPH, Stornovano) VALUES "
                              "('OV', '0001', 1, 901, 'HL', 'MOUKA', 'Mouka', 4, 1, 100, 400, 84, 21, 0), "
                              "('OV', '0001', 2, 902, 'HL', 'SUL', 'Sůl', 2, 1, 10, 20, 4.2, 21, 0)"));
}

// Makes the order current when it exists and returns false when it does not. Both parts of the key
// are needed, as the two series use the same numbers.
bool odLocate(TdmS &dm, const char *rada, const char *cislo)
{
    return dm.taObjH->Locate(QStringLiteral("DoklSRada;DoklSCislo"),
                             QVariantList{QString::fromLatin1(rada), QString::fromLatin1(cislo)});
}

// A column name cannot be a bound value, so it is put into the text of the query, while the card
// is bound.
double odCard(TdmS &dm, const char *polozka, const char *column)
{
    return odValue(dm, QStringLiteral("SELECT %1 FROM SCENIK WHERE Sklad = 'HL' AND PolozkaSkladu = ?")
                           .arg(QLatin1String(column)),
                   {QString::fromLatin1(polozka)});
}

// What the reservations should be: one row per reserving, undelivered item of a reserving, unfulfilled
// order, and on each card the sums of its rows; true when the stored rows and cards say so.
void odReservationInvariant(TdmS &dm)
{
    // A state that is NULL counts as not fulfilled, and an item without a card never reserves. The
    // number found here is the measure for both counts that follow.
    const double expectedRows = odValue(
        dm, QStringLiteral("SELECT COUNT(*) FROM SOBJP p JOIN SOBJH h ON h.DoklSRada = p.DoklSRada AND "
                           "h.DoklSCislo = p.DoklSCislo WHERE h.Rezervovat = 1 AND COALESCE(h.Stav, '') <> 'V' AND "
                           "p.Rezervovat = 1 AND COALESCE(p.Stav, '') <> 'V' AND COALESCE(p.PolozkaSkladu, '') <> ''"));
    EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SREZERV WHERE Agenda = 'O'")), expectedRows);
    // A row belongs to an item when its KlicPol equals the item's KlicSklad, and its quantity must
    // be the item's in base units, Mnozstvi × ZaklJednVJedn. Since this count must equal the
    // expected one as well, a row with a wrong quantity shows up even when the number of rows is
    // right.
    const double matching = odValue(
        dm, QStringLiteral("SELECT COUNT(*) FROM SREZERV r JOIN SOBJP p ON p.DoklSRada = r.DoklRada AND "
                           "p.DoklSCislo = r.DoklCislo AND p.KlicSklad = r.KlicPol WHERE r.Agenda = 'O' AND "
                           "ABS(r.AditMnozstvi - p.Mnozstvi * p.ZaklJednVJedn) < 0.000001"));
    EXPECT_EQ(matching, expectedRows);
    // The direction decides the card's column: rows with a negative SmerToku add up to Rezervace,
    // the others to Objednano. A card without rows must show 0, hence the COALESCE.
    for (const char *polozka : {"MOUKA", "SUL"})
        for (const auto &[column, smer] : {std::pair{"Rezervace", "r.SmerToku < 0"}, {"Objednano", "r.SmerToku >= 0"}})
            EXPECT_NEAR(odCard(dm, polozka, column),
                        odValue(dm,
                                QStringLiteral("SELECT COALESCE(SUM(r.AditMnozstvi), 0) FROM SREZERV r WHERE "
                                               "r.Sklad = 'HL' AND r.PolozkaSkladu = ? AND %1")
                                    .arg(QLatin1String(smer)),
                                {QString::fromLatin1(polozka)}),
                        1e-9)
                << polozka << " " << column;
}

} // namespace

// A new order takes its defaults; an order saved under a used number is never stored, and Yes gives it the
// next number with the carry.
TEST_F(Orders, NewOrderDefaultsAndAUsedNumber)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odStock(dm);
        odHeader(dm, "OP", "0009");
        TFTable &h = *dm.taObjH;
        // None of these fields is set by odHeader, so their values come from the new order's
        // defaults.
        for (const auto &[name, value] : {std::pair{"Stav", "N"}, {"Zdroj", "R"}, {"Agenda", "O"}})
            EXPECT_EQ(h.FieldByName(QLatin1String(name))->AsString(), QString::fromLatin1(value)) << name;
        EXPECT_TRUE(h.FieldByName(QStringLiteral("Rezervovat"))->AsBoolean());
        EXPECT_TRUE(h.FieldByName(QStringLiteral("Rozpracovano"))->AsBoolean());
        EXPECT_EQ(h.FieldByName(QStringLiteral("PocetPolozek"))->AsInteger(), 0);

        // another station stores OP0011 while this one types it
        h.Append();
        // Only the designation is typed; the series and the number are taken from it. The number
        // is still free at this moment, so the collision can be noticed at the save and not
        // before.
        h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("OP0011"));
        h.FieldByName(QStringLiteral("Datum"))->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime()));
        odExec(dm, QStringLiteral("INSERT INTO SOBJH (DoklSRada, DoklSCislo, DokladS) VALUES ('OP', '0011', 'OP0011')"));
        // The answer is queued before Post because the question is asked inside it.
        messages->Answer(IDYES);
        // Even after Yes the save ends with EAbort. The record stays open with its number raised
        // from 0011 to 0012, and the user has to save it again.
        EXPECT_THROW(h.Post(), EAbort);
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Záznam nelze uložit, číslo dokladu je již použité. Zvýšit číslo dokladu?"));
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Objednávky"));
        EXPECT_EQ(h.FieldByName(QStringLiteral("DokladS"))->AsString(), QStringLiteral("OP0012"));
        // The two are OP0009 and the other station's OP0011; the order being typed is not among
        // them yet.
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SOBJH")), 2);
        h.Post();
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SOBJH")), 3);
    });
}

// Items give the order its totals and hold their reservations: a received order reserves, an issued one
// is ordered; a changed quantity or flag moves the card's figure with it.
TEST_F(Orders, ItemsGiveTotalsAndHoldReservations)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odStock(dm);
        odHeader(dm, "OP", "0001");
        // 10 × 20 gives a base of 200 with 42 of VAT at 21 %; the salt below gives 4 × 5 = 20 with
        // 2.4 at 12 %.
        odItem(dm, "MOUKA", 10, 20);
        odItem(dm, "SUL", 4, 5, true, 12);
        EXPECT_TRUE(discrepancies.Shown.empty());
        // Finds an order by its series alone, which works as long as the test keeps one order in
        // each series.
        const auto header = [&](const char *column, const char *rada = "OP") {
            return odValue(dm, QStringLiteral("SELECT %1 FROM SOBJH WHERE DoklSRada = ?").arg(QLatin1String(column)),
                           {QString::fromLatin1(rada)});
        };
        EXPECT_EQ(header("ZaklDPHz"), 200);
        EXPECT_EQ(header("DPHz"), 42);
        EXPECT_EQ(header("ZaklDPHs"), 20);
        EXPECT_EQ(header("DPHs"), 2.4);
        EXPECT_EQ(header("PocetPolozek"), 2);
        // the company rounds totals to whole crowns
        EXPECT_EQ(header("CelkemVlastni"), 264);
        EXPECT_EQ(header("Celkem"), 264);
        EXPECT_EQ(odCard(dm, "MOUKA", "Rezervace"), 10);
        EXPECT_EQ(odCard(dm, "SUL", "Rezervace"), 4);
        odReservationInvariant(dm);

        TFTable &p = *dm.taObjP;
        ASSERT_TRUE(p.Locate(QStringLiteral("PolozkaSkladu"), QStringLiteral("MOUKA")));
        p.Edit();
        // The card must drop from 10 to 6, not grow by 6, so the old reservation is replaced; the
        // base becomes 6 × 20 = 120.
        p.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(6);
        p.Post();
        EXPECT_EQ(odCard(dm, "MOUKA", "Rezervace"), 6);
        EXPECT_EQ(header("ZaklDPHz"), 120);
        p.Edit();
        // The item itself stays in the order; only its claim on the card goes, and the reservation
        // row with it.
        p.FieldByName(QStringLiteral("Rezervovat"))->SetAsBoolean(false);
        p.Post();
        EXPECT_EQ(odCard(dm, "MOUKA", "Rezervace"), 0);
        odReservationInvariant(dm);

        // The new header becomes the current order, so the next item goes to the issued order
        // OV0001. Its 50 kg are counted as ordered and leave the reserved figure of the same card
        // at 0.
        odHeader(dm, "OV", "0001");
        odItem(dm, "MOUKA", 50, 10);
        EXPECT_EQ(odCard(dm, "MOUKA", "Objednano"), 50);
        EXPECT_EQ(odCard(dm, "MOUKA", "Rezervace"), 0);
        odReservationInvariant(dm);
    });
}

// Stock maintenance writes each order's header again from its stored items: damaged sums come back to
// what the items' saves wrote.
TEST_F(Orders, StockMaintenanceRecountsHeadersFromTheirItems)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odStock(dm);
        odHeader(dm, "OP", "0001");
        odItem(dm, "MOUKA", 10, 20);
        odItem(dm, "SUL", 4, 5, true, 12);
        const QString columns = QStringLiteral("ZaklDPHz, DPHz, ZaklDPHs, DPHs, BezDane, PocetPolozek, Celkem, "
                                               "CelkemVlastni, CelkemBezOzn");
        // Prints the columns with two decimals into one text, so the whole header is compared at
        // once and a failure shows every figure side by side.
        const auto header = [&] {
            QStringList values;
            for (const QString &column : columns.split(QStringLiteral(", ")))
                values << QString::number(odValue(dm, QStringLiteral("SELECT %1 FROM SOBJH WHERE DoklSRada = 'OP'")
                                                          .arg(column)),
                                          'f', 2);
            return values.join(u' ');
        };
        const QString saved = header();
        // The starting figures are pinned first; otherwise the comparison after the maintenance
        // could agree on a wrong header. They come from 10 × 20 at 21 % and 4 × 5 at 12 %, rounded
        // to 264.
        ASSERT_EQ(saved, QStringLiteral("200.00 42.00 20.00 2.40 0.00 2.00 264.00 264.00 0.00"));
        struct TDamage
        {
            const char *name;
            const char *update;
        };
        // VAT sums and totals are damaged separately. The second case starts from the header that
        // the first run has put right.
        const TDamage damages[] = {
            {"VatSums", "UPDATE SOBJH SET ZaklDPHz = 1, DPHz = 2, ZaklDPHs = 3, DPHs = 4, BezDane = 5"},
            {"Totals", "UPDATE SOBJH SET Celkem = 7, CelkemVlastni = 8, CelkemBezOzn = 9"},
        };
        for (const TDamage &d : damages) {
            SCOPED_TRACE(d.name);
            odExec(dm, QLatin1String(d.update));
            RecordedUpkeepItem item(QStringLiteral("Pekárna"));
            RunStockUpkeep(dm, item, {false, false});
            // The maintenance must also finish without a critical message, not merely leave the
            // right figures.
            EXPECT_TRUE(item.Critical.isEmpty()) << item.Critical.join(u'\n').toStdString();
            EXPECT_EQ(header(), saved);
        }
    });
}

// An item saved again without a change of quantity, price, unit factor or rate leaves the order's
// totals as they are.
TEST_F(Orders, AnItemWithoutChangedAmountsLeavesTheTotals)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odStock(dm);
        odHeader(dm, "OP", "0001");
        odItem(dm, "MOUKA", 10, 20);
        // Plants a base of 1 where the items give 200. As long as it stays, nothing has recounted
        // the header.
        odExec(dm, QStringLiteral("UPDATE SOBJH SET ZaklDPHz = 1"));
        // Brings the planted base into the header table too, so that a later save of the header
        // does not write back the 200 it held before.
        dm.taObjH->Refresh();
        TFTable &p = *dm.taObjP;
        p.Edit();
        // A note is not an amount, so saving it must leave the planted 1 in place.
        p.FieldByName(QStringLiteral("Poznamka"))->SetAsString(QStringLiteral("na paletě"));
        p.Post();
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT ZaklDPHz FROM SOBJH")), 1);
        p.Edit();
        // A changed price does start the recount: 10 × 21 = 210 replaces the planted value.
        p.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(21);
        p.Post();
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT ZaklDPHz FROM SOBJH")), 210);
    });
}

// The order's reservations follow it: fulfilled or not reserving they go, back they come; a new
// designation and date take them along, and so do the items with the order's cancellation mark.
TEST_F(Orders, ReservationsFollowTheOrder)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odStock(dm);
        odHeader(dm, "OP", "0001");
        odItem(dm, "MOUKA", 10, 20);
        odItem(dm, "SUL", 3, 5);
        TFTable &h = *dm.taObjH;
        // Saves one field at a time through the header's rules, so each step shows the effect of
        // that field alone.
        const auto change = [&](const char *name, const QVariant &value) {
            h.Edit();
            h.FieldByName(QLatin1String(name))->SetValue(value);
            h.Post();
        };
        // The steps build on each other: each begins with the order as the step before left it,
        // which is why every loss of the reservation is followed by its return.
        const struct
        {
            const char *name;
            const char *field;
            QVariant value;
            double mouka;
        } rows[] = {
            {"fulfilled", "Stav", QStringLiteral("V"), 0},
            {"not fulfilled again", "Stav", QStringLiteral("N"), 10},
            {"not reserving", "Rezervovat", false, 0},
            {"reserving again", "Rezervovat", true, 10},
            {"another date", "Datum", QDateTime(QDate(2026, 3, 20), QTime()), 10},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.name);
            change(row.field, row.value);
            // Salt is not compared by number here; the shared check below covers both cards.
            EXPECT_EQ(odCard(dm, "MOUKA", "Rezervace"), row.mouka);
            odReservationInvariant(dm);
        }
        // The earliest date of any reservation is already the new one, so no row has kept 2 March.
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT MIN(DatumRezervace) FROM SREZERV")).toDate(),
                  QDate(2026, 3, 20));

        h.Edit();
        // The question comes as soon as the designation is set, not at Post, so the answer has to
        // be ready before that line.
        messages->Answer(IDYES); // the unusual change of a designation
        h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("OP0007"));
        h.FieldByName(QStringLiteral("Stornovano"))->SetAsBoolean(true);
        h.Post();
        // The number is part of the key that ties items and reservations to the order. Both items
        // and both reservation rows must move to 0007, or they would be left without an order.
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SOBJP WHERE DoklSCislo = '0007' AND Stornovano = 1")), 2);
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SREZERV WHERE DoklCislo = '0007'")), 2);
        odReservationInvariant(dm);
    });
}

// An order's delete takes its items and reservations along in one unit: when a reservation cannot be
// removed, the order, its items and reservations all stay.
TEST_F(Orders, DeleteIsAllOrNothing)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odStock(dm);
        odHeader(dm, "OP", "0001");
        odItem(dm, "MOUKA", 10, 20);
        odItem(dm, "SUL", 3, 5);
        // Held in an optional so that the refusal can be lifted in the middle of the test and
        // another put in its place.
        std::optional<RefusedWrite> refused;
        refused.emplace(*dm.dbS(), QStringLiteral("SREZERV"), RefusedWrite::Kind::Delete);
        // The refused removal of a reservation surfaces as EAbort from the order's own delete,
        // after the user has been told which table failed.
        EXPECT_THROW(dm.taObjH->Delete(), EAbort);
        EXPECT_TRUE(messages->Last().Text.startsWith(
            QStringLiteral("Nelze aktualizovat údaje v tabulce Rezervace. Nepodařilo se smazat rezervaci operace")))
            << messages->Last().Text.toStdString();
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SOBJH")), 1);
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SOBJP")), 2);
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SREZERV")), 2);
        odReservationInvariant(dm);

        // an item whose reservation cannot be written is not stored, nor are the order's new totals
        refused.reset();
        // Now the adding of a reservation is refused instead, which hits a new item and not the
        // deletion.
        refused.emplace(*dm.dbS(), QStringLiteral("SREZERV"), RefusedWrite::Kind::Insert);
        // Remembered before the attempt, because the total must not include the 5 × 20 of the item
        // that fails.
        const double celkem = odValue(dm, QStringLiteral("SELECT CelkemVlastni FROM SOBJH"));
        EXPECT_THROW(odItem(dm, "MOUKA", 5, 20), EAbort);
        // The failed save leaves the item table in its insert; it is cancelled so that the checks
        // below and the later delete start from a browsing table.
        dm.taObjP->Cancel();
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SOBJP")), 2);
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT CelkemVlastni FROM SOBJH")), celkem);
        odReservationInvariant(dm);

        // Once nothing is refused, the same delete succeeds and takes the order, its items and its
        // reservations with it.
        refused.reset();
        dm.taObjH->Delete();
        for (const char *table : {"SOBJH", "SOBJP", "SREZERV"})
            EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0) << table;
        odReservationInvariant(dm);
    });
}

// Clearing "being worked on" gives the order the state of its items.
TEST_F(Orders, FinishingAnOrderTakesTheStateOfItsItems)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odStock(dm);
        odHeader(dm, "OP", "0001");
        odItem(dm, "MOUKA", 10, 20);
        odItem(dm, "SUL", 3, 5);
        TFTable &p = *dm.taObjP;
        p.First();
        p.Edit();
        // A fulfilled item no longer reserves, so one of the two reservation rows disappears at
        // its save.
        p.FieldByName(QStringLiteral("Stav"))->SetAsString(QStringLiteral("V"));
        p.Post();
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SREZERV")), 1);
        TFTable &h = *dm.taObjH;
        h.Edit();
        // Clearing this mark is what sets the recount off. One item is fulfilled and one is not,
        // so the order becomes C, partly fulfilled.
        h.FieldByName(QStringLiteral("Rozpracovano"))->SetAsBoolean(false);
        h.Post();
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Přepočet stavu objednávek proběhl úspěšně"));
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT Stav FROM SOBJH")).toString(), QStringLiteral("C"));
        // the next save checks the header again
        h.Edit();
        h.FieldByName(QStringLiteral("VarSym"))->SetAsString(QStringLiteral("12A"));
        // The letter in the variable symbol is a fault that the header's checks report. A refused
        // save with a shown list proves that the checks run again after the recount's own save.
        EXPECT_THROW(h.Post(), EAbort);
        ASSERT_FALSE(discrepancies.Shown.empty());
        h.Cancel();
    });
}

// The record checks of a header and an item, each a named case.
TEST_F(Orders, RecordChecks)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        odStock(dm);
        ShownDiscrepancies discrepancies;
        odHeader(dm, "OP", "0001");
        TFTable &h = *dm.taObjH;
        const struct
        {
            const char *name;
            const char *field;
            const char *value;
            const char *error; // empty: none
        } headerRows[] = {
            {"empty state", "Stav", "", "Stav objednávky může být pouze V, N, C. Změňte stav objednávky."},
            {"state N", "Stav", "N", ""},
            {"state V", "Stav", "V", ""},
            {"a letter in the variable symbol", "VarSym", "12A", "Chybný nenumerický znak. Zadejte pouze číslice (0..9)."},
            {"an empty variable symbol", "VarSym", "", ""},
            {"an unknown currency", "Mena", "XYZ",
             "Měna XYZ není v seznamu měn. Opravte měnu nebo ji doplňte do seznamu měn."},
        };
        // The value is set and checked but never posted. Cancel returns the stored header, so a
        // case does not carry its value into the next one.
        for (const auto &row : headerRows) {
            SCOPED_TRACE(row.name);
            h.Edit();
            h.FieldByName(QLatin1String(row.field))->SetAsString(QString::fromUtf8(row.value));
            TCheckList errors;
            // The check is called directly with the field in question, without a save, so its list
            // can be read as it is.
            CheckObjHErrors(dm, errors, h.FieldByName(QLatin1String(row.field)));
            if (*row.error) {
                // An ASSERT, because front() on an empty list is not allowed.
                ASSERT_EQ(errors.size(), 1) << row.name;
                EXPECT_EQ(errors.front().Text, QString::fromUtf8(row.error));
            } else {
                EXPECT_TRUE(errors.isEmpty());
            }
            h.Cancel();
        }
        odItem(dm, "MOUKA", 1, 1);
        TFTable &p = *dm.taObjP;
        const struct
        {
            const char *name;
            double sazba;
            bool error;
        } rateRows[] = {{"standard", 21, false}, {"reduced", 12, false}, {"zero", 0, false}, {"unknown", 10, true}};
        // The rates follow from the order's date, 2 March 2026: 21, 12 and 0 pass, 10 does not.
        for (const auto &row : rateRows) {
            SCOPED_TRACE(row.name);
            p.Edit();
            p.FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(row.sazba);
            TCheckList errors;
            CheckObjPErrors(dm, errors, p.FieldByName(QStringLiteral("SazbaDPH")));
            EXPECT_EQ(!errors.isEmpty(), row.error);
            if (row.error) {
                // The message lists the rates accepted for that date, so this text depends on the
                // date and rates that odHeader gives the order.
                EXPECT_EQ(errors.front().Text,
                          QStringLiteral("Zkratka sazby DPH není v parametrech pro DPH v nastavení firmy. Pro zadané "
                                         "datum máte nastavené zkratky 21, 12,  0 nebo prázdná"));
            }
            p.Cancel();
        }
    });
}

// A program that answers for an order's items (a template, an import that checked them) stores them without
// their checks by saying so; the user's save and a program's that runs the checks are refused, and nothing of
// the refused item is stored.
TEST_F(Orders, AProgramSaysWhetherItsItemIsChecked)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        odStock(dm);
        ShownDiscrepancies discrepancies;
        odHeader(dm, "OP", "0001");
        TFTable &p = *dm.taObjP;
        TOrderItemRules &items = OrderItemRulesOf(dm);
        // Leaves the new item unsaved in the item table, so the caller chooses how to store it: by
        // Post or by Store with or without checks.
        const auto typeUnknownRate = [&] {
            p.Append();
            p.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
            p.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QStringLiteral("MOUKA"));
            p.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(2);
            p.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(50);
            p.FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(10); // not a rate of the order's date
        };
        // Counted from here, so that only the lists shown for the refused items enter the
        // comparison.
        const std::size_t before = discrepancies.Shown.size();
        typeUnknownRate();
        EXPECT_THROW(p.Post(), EAbort);
        // The refused Post left the same item open, so this call tries it once more by the
        // program's way and must be refused in the same manner.
        EXPECT_THROW(items.Store(TRecordChecks::Run), EAbort);
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SOBJP")), 0);
        const std::size_t shown = discrepancies.Shown.size();
        // Two refused attempts show two lists; the unchecked store below must not add a third.
        EXPECT_EQ(shown, before + 2);
        // Stores the very item that was refused twice, unknown rate included.
        EXPECT_NO_THROW(items.Store(TRecordChecks::Skip));
        EXPECT_EQ(discrepancies.Shown.size(), shown);
        EXPECT_EQ(p.State(), dsBrowse);
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SOBJP WHERE SazbaDPH = 10")), 1);
        // Leaving out the checks does not leave out the other rules: the header still counts the
        // new item.
        EXPECT_DOUBLE_EQ(odValue(dm, QStringLiteral("SELECT PocetPolozek FROM SOBJH")), 1);
        // the next item the user saves is checked again
        typeUnknownRate();
        // Skipping holds for the one call of Store; it is not a state that stays switched on in
        // the rules object.
        EXPECT_THROW(p.Post(), EAbort);
        p.Cancel();
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SOBJP")), 1);
    });
}

// Seeded random changes across several orders keep every card's reserved and ordered figures equal to
// the reservation rows, and the rows equal to the reserving items.
TEST_F(Orders, ReservationInvariantAcrossOrders)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odStock(dm);
        // The fixed seed makes the engine give the same numbers in each run, so a failing step can
        // be met again.
        std::mt19937 random(77);
        // Gives a number from 0 to n - 1; pick(4) != 0, for example, holds in about three cases of
        // four.
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const char *const radaOf[] = {"OP", "OV"};
        // Two series with three numbers each make at most six orders, few enough for the steps to
        // keep coming back to them.
        const char *const cisla[] = {"0001", "0002", "0003"};
        TFTable &h = *dm.taObjH;
        TFTable &p = *dm.taObjP;
        for (int step = 0; step < 120; ++step) {
            SCOPED_TRACE(step);
            const char *rada = radaOf[pick(2)];
            const char *cislo = cisla[pick(3)];
            // A missing order is created and the step ends there. An order deleted by a later case
            // is thus made anew when its number comes up again.
            if (!odLocate(dm, rada, cislo)) {
                odHeader(dm, rada, cislo);
                continue;
            }
            // Two of the seven choices add an item and one deletes an item, so orders tend to fill
            // up instead of staying empty.
            switch (pick(7)) {
            case 0:
            case 1:
                // Quantities run from 1 to 9, and about one item in four does not reserve.
                odItem(dm, pick(2) ? "MOUKA" : "SUL", 1 + pick(9), 10, pick(4) != 0);
                break;
            case 2:
                if (!p.IsEmpty()) {
                    p.First();
                    // Moves 0 to RecordCount - 1 records on from the first, so any item of the
                    // order can be met and the end is not passed.
                    p.MoveBy(pick(p.RecordCount()));
                    p.Edit();
                    // Changes either the quantity or the reserving flag, never both in one save.
                    // The state below may change in that same save, which tests the two together.
                    if (pick(2))
                        p.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(1 + pick(9));
                    else
                        p.FieldByName(QStringLiteral("Rezervovat"))->SetAsBoolean(pick(2) == 0);
                    if (pick(3) == 0)
                        p.FieldByName(QStringLiteral("Stav"))->SetAsString(pick(2) ? QStringLiteral("V") : QStringLiteral("N"));
                    p.Post();
                }
                break;
            case 3:
                if (!p.IsEmpty()) {
                    p.First();
                    p.MoveBy(pick(p.RecordCount()));
                    // Deleting an item has to take its reservation off the card; the check after
                    // the step shows it.
                    p.Delete();
                }
                break;
            case 4:
                h.Edit();
                // The order's state overrules its items: a fulfilled order holds no reservations,
                // even for items still marked N.
                h.FieldByName(QStringLiteral("Stav"))->SetAsString(pick(2) ? QStringLiteral("V") : QStringLiteral("N"));
                h.Post();
                break;
            case 5:
                h.Edit();
                h.FieldByName(QStringLiteral("Rezervovat"))->SetAsBoolean(pick(2) == 0);
                h.Post();
                break;
            case 6:
                // Happens in about one step of 28 (1/7 × 1/4), so orders live long enough to
                // collect items and changes.
                if (pick(4) == 0)
                    h.Delete();
                break;
            }
            odReservationInvariant(dm);
            // Stops at the first broken step, since the ones after it would only start from wrong
            // figures. The trace names the step.
            if (::testing::Test::HasFailure())
                return;
        }
    });
}

// A typed designation gives a new order its series' kind, currency and rate (a euro-zone currency the
// euro's rate); typed while editing it asks, and No restores the stored one.
TEST_F(Orders, ATypedDesignation)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odStock(dm);
        // The three currencies are removed and inserted again, so the rates expected below are the
        // ones given here.
        odExec(dm, QStringLiteral("DELETE FROM LMENY WHERE Mena IN ('EUR', 'USD', 'XEM')"));
        // XEM carries EMU = 1 and a rate of its own, 40. An order in it is expected at 25, the
        // euro's rate, so a result of 40 would mean that the mark was ignored.
        odExec(dm, QStringLiteral("INSERT INTO LMENY (Mena, Nazev, Kurz, Mnozstvi, EMU) VALUES ('EUR', 'Euro', 25, 1, 0), "
                                  "('USD', 'Dolar', 22, 1, 0), ('XEM', 'Měna eurozóny', 40, 1, 1)"));
        odExec(dm, QStringLiteral("UPDATE LDOKLADY SET Mena = 'USD' WHERE Rada = 'OV'"));
        odExec(dm, QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo, Mena) VALUES "
                                  "('OE', 'Objednávky v eurozóně', 'O', 'V', '0001', 'XEM')"));
        TFTable &h = *dm.taObjH;
        const struct
        {
            const char *name;
            const char *doklad;
            const char *typ, *mena;
            double kurz;
        } rows[] = {
            {"a received order's series", "OP0001", "P", "", 1},
            {"an issued order's series with its currency", "OV0001", "V", "USD", 22},
            {"a euro-zone currency takes the euro's rate", "OE0001", "V", "XEM", 25},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.name);
            h.Append();
            // Only the designation is typed; the fields compared below must follow from it.
            h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QString::fromLatin1(row.doklad));
            EXPECT_EQ(h.FieldByName(QStringLiteral("DoklSRada"))->AsString(), QString::fromLatin1(row.doklad).left(2));
            EXPECT_EQ(h.FieldByName(QStringLiteral("DoklSCislo"))->AsString(), QStringLiteral("0001"));
            EXPECT_EQ(h.FieldByName(QStringLiteral("TypDokladu"))->AsString(), QString::fromLatin1(row.typ));
            // The series OP names no currency, so the order's currency stays empty and its rate is
            // 1.
            EXPECT_EQ(h.FieldByName(QStringLiteral("Mena"))->AsString(), QString::fromLatin1(row.mena));
            EXPECT_EQ(h.FieldByName(QStringLiteral("Kurz"))->AsFloat(), row.kurz);
            // Nothing is stored, so the rows can use the number 0001 without meeting a used one.
            h.Cancel();
        }

        odHeader(dm, "OP", "0001");
        h.Edit();
        // The question is asked while the field is being set, so No must take effect at once,
        // before any save.
        messages->Answer(IDNO);
        h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("OP0005"));
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Změnil(a) jste označení dokladu, což není obvyklý úkon. Uložit "
                                                        "změněné označení dokladu?"));
        EXPECT_EQ(h.FieldByName(QStringLiteral("DokladS"))->AsString(), QStringLiteral("OP0001"));
        // The designation and the number parsed from it have to go back together, or the order
        // would be stored under a number that its label does not show.
        EXPECT_EQ(h.FieldByName(QStringLiteral("DoklSCislo"))->AsString(), QStringLiteral("0001"));
        h.Cancel();
    });
}

// The header's date brings the VAT rates of its period; a VAT base its VAT; a partner code and a postcode
// fill the address; a cleared partner code leaves it.
TEST_F(Orders, HeaderReactions)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odStock(dm);
        // The address fills the order's fields one by one, so each column has a value that can be
        // told from the others.
        odExec(dm, QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Oddeleni, Ulice, PSC, Misto, Stat, ICO, DIC) VALUES "
                                  "('MLYN', 'Mlýn Brod', 'Nákup', 'Hlavní 1', '58001', 'Havlíčkův Brod', 'CZ', "
                                  "'12345678', 'CZ12345678')"));
        odHeader(dm, "OP", "0001");
        TFTable &h = *dm.taObjH;
        h.Edit();
        double z = 0, s = 0;
        // The year 2023 comes first so that the date really changes twice. The loop ends in 2026,
        // and the VAT check after it relies on the 21 % valid then.
        for (const QDate &datum : {QDate(2023, 6, 1), QDate(2026, 3, 2)}) {
            h.FieldByName(QStringLiteral("Datum"))->SetAsDateTime(QDateTime(datum, QTime()));
            // The expected rates are asked from the program's own table of rates, so the test
            // names none for 2023.
            GetSazbyDph(datum, z, s);
            EXPECT_EQ(h.FieldByName(QStringLiteral("SazbaDPHz"))->AsFloat(), z) << datum.toString().toStdString();
            EXPECT_EQ(h.FieldByName(QStringLiteral("SazbaDPHs"))->AsFloat(), s) << datum.toString().toStdString();
        }
        // Typing a base is enough: 100 at the standard rate of 21 % gives 21 of VAT.
        h.FieldByName(QStringLiteral("ZaklDPHz"))->SetAsFloat(100);
        EXPECT_EQ(h.FieldByName(QStringLiteral("DPHz"))->AsFloat(), 21);

        h.FieldByName(QStringLiteral("Firma"))->SetAsString(QStringLiteral("MLYN"));
        for (const auto &[name, value] :
             {std::pair{"FirmaNazev", "Mlýn Brod"}, {"FirmaOddeleni", "Nákup"}, {"FirmaUlice", "Hlavní 1"},
              {"FirmaPSC", "58001"}, {"FirmaMisto", "Havlíčkův Brod"}, {"FirmaStat", "CZ"}, {"FirmaICO", "12345678"},
              {"FirmaDIC", "CZ12345678"}})
            EXPECT_EQ(h.FieldByName(QLatin1String(name))->AsString(), QString::fromUtf8(value)) << name;
        // Removing the code only cuts the link to the address; the name already filled in stays
        // with the order.
        h.FieldByName(QStringLiteral("Firma"))->Clear();
        EXPECT_EQ(h.FieldByName(QStringLiteral("FirmaNazev"))->AsString(), QStringLiteral("Mlýn Brod"));
        // The expected town comes from the same lookup that the field uses. That it is not empty
        // is checked below, as two empty names would agree as well.
        const QString town = GetObecByPsc(QStringLiteral("11000"));
        h.FieldByName(QStringLiteral("FirmaPSC"))->SetAsString(QStringLiteral("11000"));
        EXPECT_EQ(h.FieldByName(QStringLiteral("FirmaMisto"))->AsString(), town);
        EXPECT_FALSE(town.isEmpty());
        h.Cancel();
    });
}

// An item chosen from the price list takes the purchase price and supplier's number on an issued order,
// the selling price on a received one; its price follows its unit.
TEST_F(Orders, ItemReactions)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odStock(dm);
        // Purchase and selling price differ, so the price that reaches the item tells which of
        // them was used. Both rates are 12, so the item's rate is the same for either kind of
        // order.
        odExec(dm, QStringLiteral("UPDATE SCENIK SET NakupniCena = 8, ProdejniCena = 12, ObjednCislo = 'M-77', "
                                  "Jednotka1 = 'pytel', MnozstviJ1 = 25, Jednotka2 = 'bal', MnozstviJ2 = 10, "
                                  "ESazbaDPHn = 12, ESazbaDPHp = 12 WHERE PolozkaSkladu = 'MOUKA'"));
        TFTable &p = *dm.taObjP;
        const struct
        {
            const char *name;
            const char *rada;
            double cena;
            const char *objCislo;
        } rows[] = {{"issued order", "OV", 8, "M-77"}, {"received order", "OP", 12, ""}};
        for (const auto &row : rows) {
            SCOPED_TRACE(row.name);
            // The order must exist before its item: its kind decides which price the item takes.
            odHeader(dm, row.rada, "0001");
            p.Append();
            p.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
            // The card is found by warehouse and code together, so the warehouse is set first and
            // the code brings the text, price, unit and rate.
            p.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QStringLiteral("MOUKA"));
            EXPECT_EQ(p.FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("Mouka"));
            EXPECT_EQ(p.FieldByName(QStringLiteral("JednCena"))->AsFloat(), row.cena);
            EXPECT_EQ(p.FieldByName(QStringLiteral("ObjCislo"))->AsString(), QString::fromLatin1(row.objCislo));
            EXPECT_EQ(p.FieldByName(QStringLiteral("Jednotka"))->AsString(), QStringLiteral("kg"));
            EXPECT_EQ(p.FieldByName(QStringLiteral("SazbaDPH"))->AsFloat(), 12);
            EXPECT_TRUE(p.FieldByName(QStringLiteral("Rezervovat"))->AsBoolean());
            p.Cancel();
        }
        // The current order is now the received one from the last row of the table.
        p.Append();
        p.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
        p.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QStringLiteral("MOUKA"));
        p.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(5);
        // The unit "bal" holds 10 kg, so the price of 5 per kg becomes 50 and the factor 10. Going
        // back to kg below divides it again.
        p.FieldByName(QStringLiteral("Jednotka"))->SetAsString(QStringLiteral("bal"));
        EXPECT_EQ(p.FieldByName(QStringLiteral("ZaklJednVJedn"))->AsFloat(), 10);
        EXPECT_EQ(p.FieldByName(QStringLiteral("JednCena"))->AsFloat(), 50);
        p.FieldByName(QStringLiteral("Jednotka"))->SetAsString(QStringLiteral("kg"));
        EXPECT_EQ(p.FieldByName(QStringLiteral("ZaklJednVJedn"))->AsFloat(), 1);
        EXPECT_EQ(p.FieldByName(QStringLiteral("JednCena"))->AsFloat(), 5);
        // 10 × 5 = 50 at the card's rate of 12 % gives 6 of VAT.
        p.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(10);
        EXPECT_EQ(p.FieldByName(QStringLiteral("CelkemDPH"))->AsFloat(), 6);
        // the delivered quantity gives the item its state
        const struct
        {
            double dodano;
            const char *stav;
        } delivered[] = {{4, "C"}, {10, "V"}, {0, "N"}, {12, "N"}};
        // Against the 10 ordered, 4 delivered is partly fulfilled and 10 fulfilled. Setting 0
        // afterwards takes the state back to N, so the state follows the quantity in both
        // directions.
        for (const auto &row : delivered) {
            p.FieldByName(QStringLiteral("Dodano"))->SetAsFloat(row.dodano);
            EXPECT_EQ(p.FieldByName(QStringLiteral("Stav"))->AsString(), QString::fromLatin1(row.stav)) << row.dodano;
        }
        p.Cancel();
    });
}

// An order typed into a stock receipt loads its stock items at their base price (with VAT when the stock
// keeps prices with VAT); typed again, also after another order, it is not loaded a second time.
TEST_F(Orders, OrderIntoAStockOperation)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odStock(dm);
        odReceipts(dm);
        // two orders: A with 4 boxes of flour (base 400, VAT 84) and a line without a stock item, B with salt
        odExec(dm, QStringLiteral("INSERT INTO SOBJH (DoklSRada, DoklSCislo, DokladS, TypDokladu, Datum) VALUES "
                                  "('OV', '0001', 'OV0001', 'V', '2026-03-02'), ('OV', '0002', 'OV0002', 'V', '2026-03-02')"));
        // No unit price is given here; the loaded price has to be worked out from the base and the
        // quantity.
        odExec(dm, QStringLiteral("INSERT INTO SOBJP (DoklSRada, DoklSCislo, Klic, KlicSklad, Sklad, PolozkaSkladu, Text, "
                                  "Mnozstvi, ZaklJednVJedn, ZakladDPH, CelkemDPH, Stornovano) VALUES "
                                  "('OV', '0001', 1, 901, 'HL', 'MOUKA', 'Mouka', 4, 1, 400, 84, 0), "
                                  "('OV', '0001', 2, 902, NULL, NULL, 'Doprava', 1, 1, 50, 10.5, 0), "
                                  "('OV', '0002', 3, 903, 'HL', 'SUL', 'Sůl', 2, 1, 20, 4.2, 0)"));
        TFTable &h = *dm.taSklOperH;
        h.Append();
        h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("QP0001"));
        h.FieldByName(QStringLiteral("KdyUskutUP"))->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime()));
        h.Post();
        // Typing the label may load the order, and the load saves the operation itself. Post is
        // therefore called only when the table is still being edited, and Edit only when it is
        // not.
        const auto typeLabel = [&](const char *label) {
            if (h.State() == dsBrowse)
                h.Edit();
            h.FieldByName(QStringLiteral("Objednavka"))->SetAsString(QString::fromLatin1(label));
            if (h.State() != dsBrowse)
                h.Post();
        };
        const auto items = [&] { return odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SKLOPERP")); };
        // Remembers where the new questions will begin in the list of all that were asked.
        const std::size_t asked = messages->Asked().size();
        messages->Answer(IDYES);
        typeLabel("OV0001");
        EXPECT_EQ(messages->Asked().size(), asked + 1);
        EXPECT_EQ(messages->Asked()[asked].Text, QStringLiteral("Chcete načíst položky objednávky OV0001 ?"));
        // The line without a card stays behind: a stock operation takes goods only.
        EXPECT_EQ(items(), 1);
        // 400 for 4 pieces is 100 each, the price without VAT.
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT JednCena FROM SKLOPERP WHERE PolozkaSkladu = 'MOUKA'")), 100);
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT Pohyb FROM SKLOPERP")).toString(), QStringLiteral("P01"));
        // The card started at 0, so the 4 show that the loaded item made its movement as well.
        EXPECT_EQ(odCard(dm, "MOUKA", "Mnozstvi"), 4);

        messages->Answer(IDYES);
        typeLabel("OV0002");
        EXPECT_EQ(items(), 2);
        const std::size_t before = messages->Asked().size();
        // No answer is queued this time, because no question is expected: the operation already
        // holds the items of OV0001, although its label has meanwhile named OV0002.
        typeLabel("OV0001");
        EXPECT_EQ(messages->Asked().size(), before) << "asked again for an order loaded already";
        EXPECT_EQ(items(), 2);
        EXPECT_EQ(odCard(dm, "MOUKA", "Mnozstvi"), 4);

        // a stock that keeps prices with VAT takes the VAT into the price
        odExec(dm, QStringLiteral("UPDATE SPARAMSKL SET CenyBezDPH = 0"));
        dm.taSklPar->Refresh();
        // A second operation may load the same order again; what counts as loaded already is
        // judged for each operation by itself.
        h.Append();
        h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("QP0002"));
        h.FieldByName(QStringLiteral("KdyUskutUP"))->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime()));
        h.Post();
        messages->Answer(IDYES);
        typeLabel("OV0001");
        // (400 + 84) / 4 = 121.
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT JednCena FROM SKLOPERP WHERE DoklSCislo = '0002'")), 121);
    });
}

// An order typed into an issued invoice fills it and names it in the order; typed again, also after
// another order, it is not loaded a second time.
TEST_F(Orders, OrderIntoAnInvoice)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odStock(dm);
        odExec(dm, QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Splatnost) VALUES ('MLYN', 'Mlýn Brod', 14)"));
        odExec(dm, QStringLiteral("UPDATE SCENIK SET Mnozstvi = 100"));
        dm.taCenik->Refresh();
        // The invoice is stored with the symbol 555 and no items, so its later symbol and count
        // show what the order brought.
        odExec(dm, QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyVyhotUD, "
                                  "DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, ZaokCelkem, Mena, ZpusobUhrady, PocetPolozek, "
                                  "TypDPH, ZpusobUctovani, VarSym) VALUES ('VF', '1', 'VF1', 'VF', 'F', ?, ?, 21, 12, -2, -2, "
                                  "?, 'B', 0, 'U', 'N', '555')"),
               {QDate(2026, 3, 1), QDate(2026, 3, 1), GetFirmaMena(dm)});
        // Only the first order has a variable symbol. It must replace the invoice's own.
        odExec(dm, QStringLiteral("INSERT INTO SOBJH (DoklSRada, DoklSCislo, DokladS, TypDokladu, Datum, Firma, FirmaNazev, "
                                  "VarSym) VALUES ('OP', '0001', 'OP0001', 'P', '2026-03-02', 'MLYN', 'Mlýn Brod', '777'), "
                                  "('OP', '0002', 'OP0002', 'P', '2026-03-02', 'MLYN', 'Mlýn Brod', '')"));
        odExec(dm, QStringLiteral("INSERT INTO SOBJP (DoklSRada, DoklSCislo, Klic, KlicSklad, Sklad, PolozkaSkladu, Text, "
                                  "Mnozstvi, JednCena, SazbaDPH) VALUES "
                                  "('OP', '0001', 1, 901, 'HL', 'MOUKA', 'Mouka', 4, 100, 21), "
                                  "('OP', '0001', 2, 902, NULL, NULL, 'Doprava', 1, 50, 21), "
                                  "('OP', '0002', 3, 903, 'HL', 'SUL', 'Sůl', 2, 10, 12)"));
        TFTable &h = *dm.taVydaneFaktH;
        // The invoice came by SQL, so the table is read again before the invoice is looked up.
        h.Refresh();
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("VF1")));
        // A load saves the invoice and leaves the table browsing. When nothing was loaded the edit
        // is still open and is cancelled, so the label is not stored by the test.
        const auto typeLabel = [&](const char *label) {
            if (h.State() == dsBrowse)
                h.Edit();
            h.FieldByName(QStringLiteral("Objednavka"))->SetAsString(QString::fromLatin1(label));
            if (h.State() != dsBrowse)
                h.Cancel(); // nothing loaded: the label alone is not what this is about
        };
        const auto items = [&] { return odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SVFP")); };
        const std::size_t asked = messages->Asked().size();
        messages->Answer(IDYES);
        typeLabel("OP0001");
        // An ASSERT, because the next line reads the entry at this position.
        ASSERT_GT(messages->Asked().size(), asked);
        EXPECT_EQ(messages->Asked()[asked].Text, QStringLiteral("Naplnit doklad podle vybrané objednávky OP0001 ?"));
        // Unlike a stock operation, an invoice takes the transport line without a card too.
        EXPECT_EQ(items(), 2);
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT VarSym FROM SVFH")).toString(), QStringLiteral("777"));
        // The partner has 14 days to pay, counted from the invoice's 1 March: 15 March.
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT DatumSpl FROM SVFH")).toDate(), QDate(2026, 3, 15));
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT Faktura FROM SOBJH WHERE DoklSCislo = '0001'")).toString(),
                  QStringLiteral("VF1"));

        messages->Answer(IDYES);
        typeLabel("OP0002");
        // The second order adds its one item to the two already there and does not replace them.
        EXPECT_EQ(items(), 3);
        const std::size_t before = messages->Asked().size();
        typeLabel("OP0001");
        // Looks for the order among all that the invoice was filled from, not only at the last
        // label typed.
        EXPECT_EQ(messages->Asked().size(), before) << "asked again for an order loaded already";
        EXPECT_EQ(items(), 3);
    });
}

namespace {

struct OrderFillInWindowRow
{
    // Also becomes the end of the test's name, so it has to be unique and made of letters, digits
    // and underscores.
    const char *name;
    bool newInvoice; // filled at its save; else an invoice being edited, filled when the label is typed
};

// googletest finds this by the argument's type, so it must stay in the same namespace as the
// struct. Failures then print the name and not the bytes of the row.
void PrintTo(const OrderFillInWindowRow &row, std::ostream *os)
{
    *os << row.name;
}

class OrderFillInWindow : public StockProgram, public testing::WithParamInterface<OrderFillInWindowRow>
{
};

const OrderFillInWindowRow orderFillInWindowRows[] = {
    {"AnInvoiceBeingEdited", false},
    {"ANewInvoiceAtItsSave", true},
};

} // namespace

// With the issued-invoice window open, an order's fill sets the partner without asking about the
// partner's due days: the fill sets the due date itself (issue date + the partner's 14 days), the user
// answers only the load's question, and no box waits inside the fill's unit.
TEST_P(OrderFillInWindow, AsksNothingAboutThePartnersDueDays)
{
    const OrderFillInWindowRow &row = GetParam();
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odStock(dm);
        odExec(dm, QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Splatnost) VALUES ('MLYN', 'Mlýn Brod', 14)"));
        // The new invoice needs its series among the document series; the ledger's table is
        // refreshed below to show it.
        odExec(dm, QStringLiteral("INSERT INTO LDOKLADY (Rada, Agenda, TypDokladu) VALUES ('VF', 'VF', 'F')"));
        dmL().taDoklRady->Refresh();
        odExec(dm, QStringLiteral("INSERT INTO SOBJH (DoklSRada, DoklSCislo, DokladS, TypDokladu, Datum, Firma, FirmaNazev, "
                                  "VarSym) VALUES ('OP', '0001', 'OP0001', 'P', '2026-03-02', 'MLYN', 'Mlýn Brod', '777')"));
        // The single item has no card, so the fill needs no goods on stock and the test stays with
        // the questions alone.
        odExec(dm, QStringLiteral("INSERT INTO SOBJP (DoklSRada, DoklSCislo, Klic, KlicSklad, Sklad, PolozkaSkladu, Text, "
                                  "Mnozstvi, JednCena, SazbaDPH) VALUES "
                                  "('OP', '0001', 1, 901, NULL, NULL, 'Doprava', 1, 50, 21)"));
        // Inserted only when the company lacks it, so the kind ZB that the invoice names exists
        // exactly as it should and is not entered twice.
        if (odValue(dm, QStringLiteral("SELECT COUNT(*) FROM LDRUHY WHERE Druh = 'ZB'")) == 0)
            odExec(dm, QStringLiteral("INSERT INTO LDRUHY (Druh) VALUES ('ZB')"));
        TFTable &h = *dm.taVydaneFaktH;
        const auto set = [&](const char *name, const QVariant &value) { h.FieldByName(QLatin1String(name))->SetValue(value); };
        if (row.newInvoice) {
            h.Append();
        } else {
            // The stored invoice has the same dates, symbol and payment as the one typed below, so
            // both cases can expect the same result.
            odExec(dm, QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyVyhotUD, "
                                      "KdyUskutUP, ZpracovatDPH, DPHZaokMist, ZaokCelkem, Mena, ZpusobUhrady, "
                                      "PocetPolozek, Druh, ZpusobUctovani, VarSym) VALUES ('VF', '1', 'VF1', 'VF', 'F', "
                                      "?, ?, 0, -2, -2, ?, 'H', 0, 'ZB', 'N', '555')"),
                   {QDate(2026, 3, 1), QDate(2026, 3, 1), GetFirmaMena(dm)});
            h.Refresh();
            ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("VF1")));
            h.Edit();
        }
        // the window is open from here on: the reactions that ask only with it open do ask
        TInvoiceFormLink &window = dm.InvoiceReactions(false)->Form();
        window.open = true;
        messages->NoBoxInUnitOf(*dm.dbS());
        // Counted after the preparation, so that the list compared below holds only what the fill
        // asked.
        const std::size_t asked = messages->Asked().size();
        messages->Answer(IDYES);
        if (row.newInvoice) {
            set("DoklSRada", QStringLiteral("VF"));
            set("DoklSCislo", QStringLiteral("1"));
            set("DokladS", QStringLiteral("VF1"));
            set("TypDokladu", QStringLiteral("F"));
            set("ZpusobUctovani", QStringLiteral("N"));
            set("Mena", GetFirmaMena(dm));
            set("KdyVyhotUD", QDateTime(QDate(2026, 3, 1), QTime()));
            set("KdyUskutUP", QDateTime(QDate(2026, 3, 1), QTime()));
            set("ZpracovatDPH", false);
            set("ZpusobUhrady", QStringLiteral("H"));
            set("VarSym", QStringLiteral("555"));
            set("Druh", QStringLiteral("ZB"));
            set("Objednavka", QStringLiteral("OP0001"));
            // For a new invoice the label alone fills nothing yet; the order is loaded within this
            // save.
            h.Post();
        } else {
            set("Objednavka", QStringLiteral("OP0001"));
        }
        window.open = false;
        QStringList texts;
        // Collects everything asked, so one question too many fails the test just as a missing one
        // does.
        for (std::size_t n = asked; n < messages->Asked().size(); ++n)
            texts << messages->Asked()[n].Text;
        EXPECT_EQ(texts, QStringList{QStringLiteral("Naplnit doklad podle vybrané objednávky OP0001 ?")});
        // In both cases the fill has saved the invoice, without a Post by the test for the edited
        // one.
        EXPECT_EQ(h.State(), dsBrowse);
        // 1 March plus 14 days; the date is set although the question about it was not asked.
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT DatumSpl FROM SVFH")).toDate(), QDate(2026, 3, 15));
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SVFP")), 1);
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT Faktura FROM SOBJH")).toString(), QStringLiteral("VF1"));
    });
}

INSTANTIATE_TEST_SUITE_P(Invoices, OrderFillInWindow, testing::ValuesIn(orderFillInWindowRows),
                         [](const testing::TestParamInfo<OrderFillInWindowRow> &info) {
                             // Names each instance by its row instead of a number.
                             return std::string(info.param.name);
                         });

// A user who confirms every save answers the one question of the load: the items the program appends from
// the order are saved without asking once per item, into an invoice and into a stock operation alike.
TEST_F(Orders, LoadingAnOrderAsksNoQuestionPerItem)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odFillSources(dm);
        // Must come after odFillSources, since odStock inside it switches the questions off.
        dm.SetConfirmUsr(true, true); // the user's setting: every save asks

        const std::size_t asked = messages->Asked().size();
        TFTable &vf = *dm.taVydaneFaktH;
        vf.Refresh();
        ASSERT_TRUE(vf.Locate(QStringLiteral("DokladS"), QStringLiteral("VF1")));
        vf.Edit();
        // The load is called directly and not by typing the label, so even its own question is not
        // asked and no box at all is allowed until the end of the test.
        LoadObjednavkaToFaktura(dm, TInvoiceSide::Issued, QStringLiteral("OV"), QStringLiteral("0001"));
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SVFP")), 2) << "into the invoice";
        if (vf.State() != dsBrowse)
            vf.Cancel();

        TFTable &so = *dm.taSklOperH;
        so.Append();
        so.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("QP0001"));
        so.FieldByName(QStringLiteral("KdyUskutUP"))->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime()));
        // Saves the test's own header without the question that the user's setting would bring and
        // the loop below would count as a failure.
        PostWithoutConfirm(so);
        QString reason;
        EXPECT_TRUE(LoadObjednavkaToSklOper(dm, QStringLiteral("OV"), QStringLiteral("0001"), reason)) << reason.toStdString();
        // Both items have a card, so both reach the operation.
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SKLOPERP")), 2) << "into the stock operation";
        for (std::size_t n = asked; n < messages->Asked().size(); ++n)
            ADD_FAILURE() << "asked: " << messages->Asked()[n].Text.toStdString();
    });
}

// An order's fill refused at its second item leaves nothing of the order behind: no item in the invoice or
// the stock operation, the order not marked, the cards as they were; the invoice keeps what the user typed.
TEST_F(Orders, AnOrderFillFailedHalfWayLeavesNothing)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odFillSources(dm);
        const auto count = [&](const char *table) {
            return odValue(dm, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
        };

        {
            SCOPED_TRACE("order into an invoice");
            // Only an item with the card SUL is refused. The flour before it is written and then
            // has to be taken back. The refusal ends with this block, before the stock operation's
            // turn.
            const RefusedWrite refused(*dm.dbS(), QStringLiteral("SVFP"), RefusedWrite::Kind::Insert,
                                       QStringLiteral("PolozkaSkladu"), QStringLiteral("SUL"));
            TFTable &vf = *dm.taVydaneFaktH;
            vf.Refresh();
            ASSERT_TRUE(vf.Locate(QStringLiteral("DokladS"), QStringLiteral("VF1")));
            vf.Edit();
            // Typed but not saved before the load starts; it is what the user would lose if the
            // failed fill closed the edit.
            vf.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Psáno uživatelem"));
            // The failure comes back as false with a message to the user, not as an exception.
            EXPECT_FALSE(
                LoadObjednavkaToFaktura(dm, TInvoiceSide::Issued, QStringLiteral("OV"), QStringLiteral("0001")));
            EXPECT_EQ(count("SVFP"), 0);
            EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT VarSym FROM SVFH")).toString(),
                      QStringLiteral("555"));
            EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COALESCE(Faktura, '') FROM SOBJH")).toString(),
                      QString());
            EXPECT_TRUE(messages->Last().Text.startsWith(
                QStringLiteral("Doklad se nepodařilo naplnit podle objednávky OV0001 z důvodu:")))
                << messages->Last().Text.toStdString();
            // The invoice is still being edited and shows 555, not the 777 the fill had taken from
            // the order.
            EXPECT_EQ(vf.State(), dsEdit);
            EXPECT_EQ(vf.FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("Psáno uživatelem"));
            EXPECT_EQ(vf.FieldByName(QStringLiteral("VarSym"))->AsString(), QStringLiteral("555"));
            // The item table must have forgotten the flour too; rows left there would show items
            // that the database does not hold.
            EXPECT_EQ(dm.taVydaneFaktP->RecordCount(), 0);
            vf.Cancel();
        }
        {
            SCOPED_TRACE("order into a stock operation");
            TFTable &so = *dm.taSklOperH;
            so.Append();
            so.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("QP0001"));
            so.FieldByName(QStringLiteral("KdyUskutUP"))->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime()));
            // The header is stored before the load, because the load adds its items to the current
            // operation. It is not part of what the failed load takes back.
            PostWithoutConfirm(so);
            const RefusedWrite refused(*dm.dbS(), QStringLiteral("SKLOPERP"), RefusedWrite::Kind::Insert,
                                       QStringLiteral("PolozkaSkladu"), QStringLiteral("SUL"));
            QString reason;
            // Here the reason is handed to the caller instead of being shown.
            EXPECT_FALSE(LoadObjednavkaToSklOper(dm, QStringLiteral("OV"), QStringLiteral("0001"), reason));
            EXPECT_FALSE(reason.isEmpty());
            EXPECT_EQ(count("SKLOPERP"), 0);
            // The flour's receipt would have raised the card to 104; its movement went back
            // together with the item.
            EXPECT_EQ(odCard(dm, "MOUKA", "Mnozstvi"), 100);
            EXPECT_EQ(dm.taSklOperP->RecordCount(), 0);
        }
    });
}

// A new stock receipt naming an order is offered the order's stock items at its save: Yes stores the
// receipt with its items and their movements in one unit. A load failed at its second item stores none
// of them; the user is told why and the receipt is saved as typed. No box is shown while a unit is open.
TEST_F(Orders, ANewStockOperationTakesItsOrderAtItsSave)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odFillSources(dm);
        // Set before the first save, so that each question of both cases is watched: a box waiting
        // inside an open unit would keep the unit open as long as the user takes to answer.
        messages->NoBoxInUnitOf(*dm.dbS());
        const struct
        {
            const char *name, *cislo;
            bool refused;
            // The flour is 104 in both rows: the first receipt adds 4 to 100, and the second,
            // which fails, must leave that as it is.
            double items, flour;
        } rows[] = {{"loaded", "0001", false, 2, 104}, {"failed half-way", "0002", true, 0, 104}};
        TFTable &so = *dm.taSklOperH;
        for (const auto &row : rows) {
            SCOPED_TRACE(row.name);
            // Lives for one pass of the loop, so the refusal is gone when the row ends.
            std::optional<RefusedWrite> refused;
            if (row.refused)
                refused.emplace(*dm.dbS(), QStringLiteral("SKLOPERP"), RefusedWrite::Kind::Insert,
                                QStringLiteral("PolozkaSkladu"), QStringLiteral("SUL"));
            so.Append();
            so.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("QP") + QLatin1String(row.cislo));
            so.FieldByName(QStringLiteral("KdyUskutUP"))->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime()));
            so.FieldByName(QStringLiteral("Objednavka"))->SetAsString(QStringLiteral("OV0001"));
            const std::size_t asked = messages->Asked().size();
            messages->Answer(IDYES);
            // Only the question about saving is left out; the one offering the order still comes
            // and takes the queued answer.
            PostWithoutConfirm(so);
            ASSERT_GT(messages->Asked().size(), asked);
            EXPECT_EQ(messages->Asked()[asked].Text, QStringLiteral("Chcete načíst položky objednávky OV0001 ?"));
            EXPECT_EQ(so.State(), dsBrowse);
            EXPECT_FALSE(dm.dbS()->InTransaction());
            // The receipt itself is stored in both cases. A failed load costs the user its items,
            // not the header.
            EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SKLOPERH WHERE DoklSCislo = ?"),
                              {QString::fromLatin1(row.cislo)}),
                      1);
            EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SKLOPERP WHERE DoklSCislo = ?"),
                              {QString::fromLatin1(row.cislo)}),
                      row.items);
            EXPECT_EQ(odCard(dm, "MOUKA", "Mnozstvi"), row.flour);
            if (row.refused)
                EXPECT_TRUE(
                    messages->Last().Text.startsWith(QStringLiteral("Nepodařilo se načíst objednávku z důvodu:")))
                    << messages->Last().Text.toStdString();
        }
    });
}

// The calculated fields name an order's kind, partner side, state and origin, and give an item its total
// and VAT by its order's rounding.
TEST_F(Orders, CalculatedFields)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odStock(dm);
        odHeader(dm, "OV", "0001");
        odItem(dm, "MOUKA", 3, 10.5);
        TFTable &h = *dm.taObjH;
        const auto text = [](TFTable &t, const char *name) { return t.FieldByName(QLatin1String(name))->AsString(); };
        // The spaces around the words belong to the calculated text and have to be kept for the
        // comparison.
        EXPECT_EQ(text(h, "CaNazevDokladu"), QStringLiteral(" Vystavená objednávka "));
        EXPECT_EQ(text(h, "calaDodavatel"), QStringLiteral(" Dodavatel "));
        // A new order starts with the state N and the source R, which these two names stand for.
        EXPECT_EQ(text(h, "CaStavNazev"), QStringLiteral("Nevyřízená"));
        EXPECT_EQ(text(h, "caSourceName"), QStringLiteral("Ručně"));
        EXPECT_EQ(text(h, "CaPocetPolozek"), QStringLiteral("(1)"));
        TFTable &p = *dm.taObjP;
        // 3 × 10.5 = 31.5, with no rounding at this order's setting.
        EXPECT_EQ(p.FieldByName(QStringLiteral("CaCelkem"))->AsFloat(), 31.5);
        EXPECT_EQ(p.FieldByName(QStringLiteral("CaDPH"))->AsFloat(), p.FieldByName(QStringLiteral("CelkemDPH"))->AsFloat());
        const struct
        {
            const char *stav, *nazev;
        } rows[] = {{"V", "Vyřízená"}, {"C", "Částečně vyřízená"}, {"N", "Nevyřízená"}};
        for (const auto &row : rows) {
            p.Edit();
            p.FieldByName(QStringLiteral("Stav"))->SetAsString(QString::fromLatin1(row.stav));
            // The name is read after the save, so it belongs to the state the item has stored.
            p.Post();
            EXPECT_EQ(text(p, "CaStavNazev"), QString::fromUtf8(row.nazev)) << row.stav;
        }
    });
}

// An order dated before the processed period keeps its items: adding, changing or deleting one is refused
// with its message, and its own delete too.
TEST_F(Orders, OutsideTheProcessedPeriod)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odStock(dm);
        odHeader(dm, "OP", "0001");
        odItem(dm, "MOUKA", 10, 20);
        // The period starts on 1 April and has no end given. The order of 2 March was stored
        // before this, as its own saving would otherwise fall under the same rule.
        dmL().SetPeriod(QDate(2026, 4, 1).startOfDay(), QDateTime());
        dmL().SetPeriodCheck(true);
        TFTable &p = *dm.taObjP;
        const struct
        {
            const char *name;
            // Each refusal comes when the change begins, at Append, Edit or Delete; no values are
            // typed and nothing is posted.
            std::function<void()> change;
            const char *text;
        } rows[] = {
            {"new item", [&] { p.Append(); }, "Záznam nelze pořídit, protože doklad není ve zpracovávaném období"},
            {"item edit", [&] { p.Edit(); }, "Záznam nelze změnit, protože doklad není ve zpracovávaném období"},
            {"item delete", [&] { p.Delete(); }, "Záznam nelze smazat, protože doklad není ve zpracovávaném období."},
            {"order delete", [&] { dm.taObjH->Delete(); },
             "Záznam nelze smazat, protože doklad není ve zpracovávaném období."},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.name);
            EXPECT_THROW(row.change(), EAbort);
            EXPECT_EQ(messages->Last().Text, QString::fromUtf8(row.text));
            // The refused step must not leave the item table in an insert or edit, or the next row
            // would start from a wrong state.
            EXPECT_EQ(p.State(), dsBrowse);
        }
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SOBJP")), 1);
        // The refused delete of the order must leave its reservation as well as its item.
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SREZERV")), 1);
        dmL().SetPeriodCheck(false);
    });
}

namespace {

struct NewInvoiceOrderRow
{
    const char *name;
    int answer;
    int items;
    // The label expected in the order afterwards; empty when the invoice was not filled or not
    // stored.
    const char *faktura;
    bool refused = false; // the invoice item of the second order item cannot be written
};

// Lets googletest print the row by its name; it is found through the type's namespace.
void PrintTo(const NewInvoiceOrderRow &row, std::ostream *os)
{
    *os << row.name;
}

class NewInvoiceFromOrder : public StockProgram, public testing::WithParamInterface<NewInvoiceOrderRow>
{
};

const NewInvoiceOrderRow newInvoiceOrderRows[] = {
    {"YesFillsItFromTheOrder", IDYES, 2, "VF1"},
    {"NoSavesItAsTyped", IDNO, 0, ""},
    {"FailedAtTheSecondItemStoresNothing", IDYES, 0, "", true},
};

} // namespace

// A new invoice that names an order is offered the order on its save; Yes stores the invoice with the
// order's items and names the invoice in the order, all in one unit: a fill failed at the second item
// stores nothing, neither the invoice nor anything of the order, and leaves the invoice as typed. No box
// is shown while a unit is open.
TEST_P(NewInvoiceFromOrder, OffersTheOrderOnItsSave)
{
    const NewInvoiceOrderRow &row = GetParam();
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odStock(dm);
        odExec(dm, QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Splatnost) VALUES ('MLYN', 'Mlýn Brod', 14)"));
        odExec(dm, QStringLiteral("UPDATE SCENIK SET Mnozstvi = 100"));
        dm.taCenik->Refresh();
        odExec(dm, QStringLiteral("INSERT INTO LDOKLADY (Rada, Agenda, TypDokladu) VALUES ('VF', 'VF', 'F')"));
        odExec(dm, QStringLiteral("INSERT INTO SOBJH (DoklSRada, DoklSCislo, DokladS, TypDokladu, Datum, Firma, FirmaNazev, "
                                  "VarSym) VALUES ('OP', '0001', 'OP0001', 'P', '2026-03-02', 'MLYN', 'Mlýn Brod', '777')"));
        // The second item has no card, so the refusal below recognises it by its text.
        odExec(dm, QStringLiteral("INSERT INTO SOBJP (DoklSRada, DoklSCislo, Klic, KlicSklad, Sklad, PolozkaSkladu, Text, "
                                  "Mnozstvi, JednCena, SazbaDPH) VALUES "
                                  "('OP', '0001', 1, 901, 'HL', 'MOUKA', 'Mouka', 4, 100, 21), "
                                  "('OP', '0001', 2, 902, NULL, NULL, 'Doprava', 1, 50, 21)"));
        TFTable &h = *dm.taVydaneFaktH;
        h.Append();
        const auto set = [&](const char *name, const QVariant &value) { h.FieldByName(QLatin1String(name))->SetValue(value); };
        set("DoklSRada", QStringLiteral("VF"));
        set("DoklSCislo", QStringLiteral("1"));
        set("DokladS", QStringLiteral("VF1"));
        set("TypDokladu", QStringLiteral("F"));
        set("ZpusobUctovani", QStringLiteral("N"));
        set("Mena", GetFirmaMena(dm));
        set("KdyVyhotUD", QDateTime(QDate(2026, 3, 1), QTime()));
        set("KdyUskutUP", QDateTime(QDate(2026, 3, 1), QTime()));
        set("ZpracovatDPH", false);
        set("ZpusobUhrady", QStringLiteral("H"));
        set("VarSym", QStringLiteral("555"));
        set("Objednavka", QStringLiteral("OP0001"));
        // The kind is entered only when it is missing, so an existing one is not doubled.
        if (odValue(dm, QStringLiteral("SELECT COUNT(*) FROM LDRUHY WHERE Druh = 'ZB'")) == 0)
            odExec(dm, QStringLiteral("INSERT INTO LDRUHY (Druh) VALUES ('ZB')"));
        set("Druh", QStringLiteral("ZB"));
        messages->NoBoxInUnitOf(*dm.dbS());
        std::optional<RefusedWrite> refused;
        // The flour's item goes through and the transport line fails, which leaves a half-filled
        // invoice for the unit to take back.
        if (row.refused)
            refused.emplace(*dm.dbS(), QStringLiteral("SVFP"), RefusedWrite::Kind::Insert, QStringLiteral("Text"),
                            QStringLiteral("Doprava"));
        // Counted after the label has been typed, so a question found from here on belongs to the
        // save.
        const std::size_t asked = messages->Asked().size();
        messages->Answer(row.answer);
        // A failed fill ends the save with EAbort, while No is an ordinary save without items.
        if (row.refused)
            EXPECT_THROW(h.Post(), EAbort);
        else
            h.Post();
        ASSERT_GT(messages->Asked().size(), asked);
        EXPECT_EQ(messages->Asked()[asked].Text, QStringLiteral("Naplnit doklad podle vybrané objednávky OP0001 ?"));
        EXPECT_EQ(messages->Asked()[asked].Caption, QStringLiteral("Vydané faktury"));
        // Whichever way the save ended, its unit must be closed.
        EXPECT_FALSE(dm.dbS()->InTransaction());
        // The stored invoice is checked further below; here nothing may be stored, so this case
        // ends with its own return.
        if (row.refused) {
            EXPECT_TRUE(messages->Last().Text.startsWith(
                QStringLiteral("Doklad se nepodařilo naplnit podle objednávky OP0001 z důvodu:")))
                << messages->Last().Text.toStdString();
            EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SVFH")), 0);
            EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SVFP")), 0);
            EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COALESCE(Faktura, '') FROM SOBJH")).toString(),
                      QString());
            // The table is still inserting, with the symbol 555 that the user typed and not the
            // order's 777, so the user can save again or drop the order's label.
            EXPECT_EQ(h.State(), dsInsert) << "the invoice as typed, to be saved again";
            EXPECT_EQ(h.FieldByName(QStringLiteral("DokladS"))->AsString(), QStringLiteral("VF1"));
            EXPECT_EQ(h.FieldByName(QStringLiteral("VarSym"))->AsString(), QStringLiteral("555"));
            EXPECT_EQ(h.FieldByName(QStringLiteral("Objednavka"))->AsString(), QStringLiteral("OP0001"));
            h.Cancel();
            return;
        }
        EXPECT_EQ(h.State(), dsBrowse);
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SVFH")), 1);
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SVFP")), row.items);
        // The header's count of items must agree with the rows: 2 after Yes, 0 after No.
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT PocetPolozek FROM SVFH")), row.items);
        // An order not named by any invoice may hold NULL there, which is compared as an empty
        // text.
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COALESCE(Faktura, '') FROM SOBJH")).toString(),
                  QLatin1String(row.faktura));
    });
}

INSTANTIATE_TEST_SUITE_P(Answers, NewInvoiceFromOrder, testing::ValuesIn(newInvoiceOrderRows),
                         [](const testing::TestParamInfo<NewInvoiceOrderRow> &info) { return std::string(info.param.name); });

// A new cash invoice filled from an order of a customer with 14 days to pay: the fill's due date makes it a
// bank-transfer invoice, which rounds its total as the company does (whole crowns, as the order), and the total
// is computed from the filled items: 3 × 350 with 21 % VAT (1 270,50) is 1 271,00 on both.
TEST_F(Orders, AnInvoiceFilledFromAnOrderIsRoundedAsTheOrder)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odStock(dm);
        // The 14 days are what turns the cash invoice into one paid by transfer, since they put
        // the due date after the issue date.
        odExec(dm, QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Splatnost) VALUES ('BETA', 'Beta a.s.', 14)"));
        odExec(dm, QStringLiteral("UPDATE SCENIK SET Mnozstvi = 100"));
        dm.taCenik->Refresh();
        odExec(dm, QStringLiteral("INSERT INTO LDOKLADY (Rada, Agenda, TypDokladu) VALUES ('VF', 'VF', 'F')"));
        // The order already holds the rounded total of 1271 with whole-crown rounding, the figure
        // the invoice has to reach by its own calculation.
        odExec(dm, QStringLiteral("INSERT INTO SOBJH (DoklSRada, DoklSCislo, DokladS, TypDokladu, Datum, Firma, FirmaNazev, "
                                  "ZaokCelkem, Celkem, CelkemVlastni) VALUES "
                                  "('OP', '0001', 'OP0001', 'P', '2026-03-02', 'BETA', 'Beta a.s.', 0, 1271, 1271)"));
        odExec(dm, QStringLiteral("INSERT INTO SOBJP (DoklSRada, DoklSCislo, Klic, KlicSklad, Sklad, PolozkaSkladu, Text, "
                                  "Mnozstvi, JednCena, SazbaDPH) VALUES "
                                  "('OP', '0001', 1, 901, 'HL', 'MOUKA', 'Mouka', 3, 350, 21)"));
        TFTable &h = *dm.taVydaneFaktH;
        h.Append();
        const auto set = [&](const char *name, const QVariant &value) { h.FieldByName(QLatin1String(name))->SetValue(value); };
        set("DoklSRada", QStringLiteral("VF"));
        set("DoklSCislo", QStringLiteral("4"));
        set("DokladS", QStringLiteral("VF4"));
        set("TypDokladu", QStringLiteral("F"));
        set("ZpusobUctovani", QStringLiteral("N"));
        set("Mena", GetFirmaMena(dm));
        set("KdyVyhotUD", QDateTime(QDate(2026, 3, 1), QTime()));
        set("KdyUskutUP", QDateTime(QDate(2026, 3, 1), QTime()));
        if (odValue(dm, QStringLiteral("SELECT COUNT(*) FROM LDRUHY WHERE Druh = 'ZB'")) == 0)
            odExec(dm, QStringLiteral("INSERT INTO LDRUHY (Druh) VALUES ('ZB')"));
        set("Druh", QStringLiteral("ZB"));
        set("ZpracovatDPH", true);
        set("DatumDPH", QDateTime(QDate(2026, 3, 1), QTime()));
        set("SazbaDPHz", 21);
        set("SazbaDPHs", 12);
        set("TypDPH", QStringLiteral("U"));
        set("ZpusobUhrady", QStringLiteral("H"));
        // Pins the starting point: the rounding is -5 before the fill, so the 0 expected later
        // proves that it changed with the payment.
        ASSERT_EQ(h.FieldByName(QStringLiteral("ZaokCelkem"))->AsInteger(), -5) << "a cash invoice rounds to halves";
        set("Objednavka", QStringLiteral("OP0001"));
        messages->Answer(IDYES);
        // A refused save says nothing but EAbort. The lists shown to the user are added to the
        // test's output before the exception goes on.
        try {
            h.Post();
        } catch (const EAbort &) {
            for (const QStringList &lines : discrepancies.Shown)
                ADD_FAILURE() << lines.join(u'|').toStdString();
            throw;
        }
        ASSERT_EQ(h.State(), dsBrowse);
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SVFP")), 1);
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT ZpusobUhrady FROM SVFH")).toString(), QStringLiteral("B"));
        // Compared with the company's setting and with 0, so a company set up otherwise would not
        // pass unnoticed.
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT ZaokCelkem FROM SVFH")), GetFirmaZaokCelkem(dm));
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT ZaokCelkem FROM SVFH")), 0);
        // 3 × 350 = 1050 and 220.5 of VAT make 1270.5 before rounding.
        EXPECT_NEAR(odValue(dm, QStringLiteral("SELECT CelkemBezOzn + ZaklDPHz + DPHz + ZaklDPHs + DPHs + BezDane "
                                               "FROM SVFH")),
                    1270.5, 0.001);
        EXPECT_NEAR(odValue(dm, QStringLiteral("SELECT CelkemVlastni FROM SVFH")), 1271, 0.001);
        EXPECT_NEAR(odValue(dm, QStringLiteral("SELECT Celkem FROM SVFH")), 1271, 0.001);
        // The half crown between 1270.5 and 1271 must be stored as the rounding, so that the parts
        // still add up to the total.
        EXPECT_NEAR(odValue(dm, QStringLiteral("SELECT Zaokrouhleni FROM SVFH")), 0.5, 0.001);
    });
}

// The recount of the orders the list shows: each order takes the state of its own stored items, written
// without the save's rules, so the reservations stay as they were.
TEST_F(Orders, RecountOfTheShownOrdersStates)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odStock(dm);
        // Each stored state differs from the expected one, so no row can pass without having been
        // written.
        const struct
        {
            const char *name;
            const char *cislo;
            const char *stav;                // stored before the recount
            std::vector<const char *> items; // the items' states
            const char *expected;
        } rows[] = {
            {"no items", "0001", "V", {}, "N"},
            {"one fulfilled, one not", "0002", "N", {"V", "N"}, "C"},
            {"all fulfilled", "0003", "C", {"V", "V"}, "V"},
            {"none fulfilled", "0004", "V", {"N", "N"}, "N"},
            {"a partly fulfilled item", "0005", "N", {"C", "C"}, "C"},
        };
        // Runs on across the orders, so no two items share a Klic or the KlicSklad of 900 + Klic
        // made from it.
        int klic = 1;
        for (const auto &row : rows) {
            odExec(dm, QStringLiteral("INSERT INTO SOBJH (DoklSRada, DoklSCislo, DokladS, TypDokladu, Datum, Stav) "
                                      "VALUES ('OP', ?, ?, 'P', '2026-03-02', ?)"),
                   {QString::fromLatin1(row.cislo), QString(QStringLiteral("OP") + QString::fromLatin1(row.cislo)),
                    QString::fromLatin1(row.stav)});
            for (const char *stav : row.items) {
                odExec(dm, QStringLiteral("INSERT INTO SOBJP (DoklSRada, DoklSCislo, Klic, KlicSklad, Sklad, PolozkaSkladu, "
                                          "Mnozstvi, JednCena, Stav) VALUES ('OP', ?, ?, ?, 'HL', 'MOUKA', 1, 1, ?)"),
                       {QString::fromLatin1(row.cislo), klic, 900 + klic, QString::fromLatin1(stav)});
                ++klic;
            }
        }
        // A single reservation is planted by hand, so that its count can show afterwards whether
        // the reservation rules ran.
        odExec(dm, QStringLiteral("INSERT INTO SREZERV (Agenda, DoklRada, DoklCislo, KlicPol, Sklad, PolozkaSkladu, "
                                  "AditMnozstvi, SmerToku) VALUES ('O', 'OP', '0002', 903, 'HL', 'MOUKA', 1, -1)"));
        // The recount goes through the orders the table shows, and these came by SQL, so the table
        // has to be read first.
        dm.taObjH->Refresh();
        ASSERT_TRUE(RecountOrderStates(dm));
        for (const auto &row : rows)
            EXPECT_EQ(dm.dbS()
                          ->SelectValue(QStringLiteral("SELECT Stav FROM SOBJH WHERE DoklSCislo = ?"),
                                        {QString::fromLatin1(row.cislo)})
                          .toString(),
                      QString::fromLatin1(row.expected))
                << row.name;
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SREZERV")), 1) << "no reservation rule ran";
        // The database was checked above; this looks at the table, which must not keep showing the
        // old state C.
        ASSERT_TRUE(odLocate(dm, "OP", "0003"));
        EXPECT_EQ(dm.taObjH->FieldByName(QStringLiteral("Stav"))->AsString(), QStringLiteral("V"))
            << "the browsing header table shows the recounted state";
    });
}

// Data maintenance of one order: its items' empty flags filled, its reservations written anew and its
// totals taken from its items; the header's save stores them.
TEST_F(Orders, MaintenanceRecountOfOneOrder)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odStock(dm);
        // The stored sums of 999 and the count of 7 are wrong on purpose, so right figures can
        // only come from the recount.
        odExec(dm, QStringLiteral("INSERT INTO SOBJH (DoklSRada, DoklSCislo, DokladS, TypDokladu, Datum, Stav, Rezervovat, "
                                  "SazbaDPHz, SazbaDPHs, CenySDPH, Mena, ZaklDPHz, Celkem, CelkemVlastni, PocetPolozek, "
                                  "Rozpracovano, Stornovano) VALUES ('OP', '0001', 'OP0001', 'P', '2026-03-02', 'N', 1, 21, "
                                  "12, 0, ?, 999, 999, 999, 7, 1, 0)"),
               {GetFirmaMena(dm)});
        // Rezervovat and Stornovano are left NULL, as the recount is to fill them. The salt is
        // fulfilled already and the flour is not.
        odExec(dm, QStringLiteral("INSERT INTO SOBJP (DoklSRada, DoklSCislo, Klic, KlicSklad, Sklad, PolozkaSkladu, Mnozstvi, "
                                  "ZaklJednVJedn, JednCena, SazbaDPH, Stav) VALUES "
                                  "('OP', '0001', 1, 901, 'HL', 'MOUKA', 4, 1, 100, 21, 'N'), "
                                  "('OP', '0001', 2, 902, 'HL', 'SUL', 2, 1, 10, 12, 'V')"));
        dm.taObjH->Refresh();
        // The recount works on the current order, so the order is located first.
        ASSERT_TRUE(odLocate(dm, "OP", "0001"));
        ASSERT_TRUE(RecountOrderFromItems(dm));
        // The recount puts the new figures into the open header; without this Post they would not
        // be stored.
        dm.taObjH->Post();
        // An empty reserving flag becomes 1 and an empty cancellation 0, for the fulfilled item as
        // well.
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SOBJP WHERE Rezervovat = 1 AND Stornovano = 0")), 2)
            << "the items' empty flags are filled";
        // 4 × 100 = 400 at the standard rate; the salt below gives 2 × 10 = 20 at the reduced one.
        EXPECT_DOUBLE_EQ(odValue(dm, QStringLiteral("SELECT ZaklDPHz FROM SOBJH")), 400);
        EXPECT_DOUBLE_EQ(odValue(dm, QStringLiteral("SELECT ZaklDPHs FROM SOBJH")), 20);
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT PocetPolozek FROM SOBJH")), 2);
        // The fulfilled salt, key 902, gets no row even though its flag now says that it reserves;
        // the shared check confirms the total count.
        EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SREZERV WHERE KlicPol = 901")), 1)
            << "the undelivered item reserves again";
        odReservationInvariant(dm);
    });
}

// The write itself finds the series and number taken (the check before the save saw them free, or an edit
// moved the order onto them): the user is asked whether to take the next number, as before the save, and the
// failed save ends quietly with nothing stored.
TEST_F(Orders, ANumberTakenAtTheWriteOffersTheNextOne)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        odStock(dm);
        odHeader(dm, "OP", "0001");
        odHeader(dm, "OP", "0002");
        TFTable &h = *dm.taObjH;
        for (const auto &[name, answer, expected] :
             {std::tuple{"No keeps the typed number", IDNO, "0001"}, {"Yes takes the next one", IDYES, "0002"}}) {
            SCOPED_TRACE(name);
            // Located anew for each answer, so that both start from the stored order 0002.
            ASSERT_TRUE(odLocate(dm, "OP", "0002"));
            h.Edit();
            h.FieldByName(QStringLiteral("DoklSCislo"))->SetAsString(QStringLiteral("0001"));
            messages->Answer(answer);
            // Both answers end the save. Yes only raises the number from 0001 to 0002 in the open
            // record and leaves the saving to the user.
            EXPECT_THROW(h.Post(), EAbort);
            EXPECT_EQ(messages->Last().Text,
                      QStringLiteral("Záznam nelze uložit, číslo dokladu je již použité. Zvýšit číslo dokladu?"));
            EXPECT_EQ(messages->Last().Caption, QStringLiteral("Objednávky"));
            EXPECT_EQ(h.FieldByName(QStringLiteral("DoklSCislo"))->AsString(), QString::fromLatin1(expected));
            h.Cancel();
            // After the cancel both orders are still there under their own numbers.
            EXPECT_EQ(odValue(dm, QStringLiteral("SELECT COUNT(*) FROM SOBJH WHERE DoklSCislo IN ('0001', '0002')")), 2);
        }
    });
}

// The texts above and below an order's items are written with the order in its unit of work: a save that
// fails leaves neither the order nor its texts; an emptied text goes with its key; a deleted order takes
// its texts with it.
TEST_F(Orders, TextsAreSavedAndRemovedWithTheOrder)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        odStock(dm);
        TOrderHeaderRules &rules = *dm.OrderHeaders();
        const auto memos = [&dm] { return odValue(dm, QStringLiteral("SELECT COUNT(*) FROM LMEMO")); };
        // Texts already in the company are counted first, and the later counts are compared with
        // this number.
        const double before = memos();
        // Follows the key kept in the order to the stored text, so it also proves that the order
        // points to it. With one order in the test no further condition is needed.
        const auto stored = [&dm](const char *key) {
            return dm.dbS()
                ->SelectValue(QStringLiteral("SELECT m.Poznamka FROM LMEMO m JOIN SOBJH h ON m.Klic = h.%1")
                                  .arg(QLatin1String(key)))
                .toString();
        };

        TFTable &h = *dm.taObjH;
        h.Append();
        h.FieldByName(QStringLiteral("DoklSRada"))->SetAsString(QStringLiteral("OP"));
        h.FieldByName(QStringLiteral("DoklSCislo"))->SetAsString(QStringLiteral("0001"));
        h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("OP0001"));
        h.FieldByName(QStringLiteral("Datum"))->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime()));
        // The texts are not fields of the order. They are handed to the header's rules while the
        // order is open, upper one first, and are written by the Post that follows.
        rules.TypedTexts().Type({QStringLiteral("Objednáváme u Vás:"), QStringLiteral("Děkujeme.")});
        h.Post();
        EXPECT_EQ(stored("TextNahoruKlic"), QStringLiteral("Objednáváme u Vás:"));
        EXPECT_EQ(stored("TextDoluKlic"), QStringLiteral("Děkujeme."));
        EXPECT_EQ(memos(), before + 2);

        {
            // the header's write fails after its texts were written: neither stays
            const RefusedWrite refused(*dm.dbS(), QStringLiteral("SOBJH"), RefusedWrite::Kind::Update);
            h.Edit();
            // Both texts are given each time, the unchanged lower one too, since an empty one
            // would mean that it is to be removed.
            rules.TypedTexts().Type({QStringLiteral("Jiný text"), QStringLiteral("Děkujeme.")});
            // Gives the header itself a change to write, which is the write being refused.
            h.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Změna"));
            // The kind of exception is left open; what counts is the state of the texts
            // afterwards.
            EXPECT_ANY_THROW(h.Post());
            h.Cancel();
        }
        // The old wording must be back, not just the old number of texts, as a changed text would
        // keep the number the same.
        EXPECT_EQ(stored("TextNahoruKlic"), QStringLiteral("Objednáváme u Vás:"));
        EXPECT_EQ(memos(), before + 2);

        h.Edit();
        // An empty second text asks for the removal of the one below the items, while the one
        // above stays.
        rules.TypedTexts().Type({QStringLiteral("Objednáváme u Vás:"), QString()});
        h.Post();
        EXPECT_EQ(memos(), before + 1) << "an emptied text goes";
        // The key has to be cleared together with the text, or the order would point to a row that
        // no longer exists.
        EXPECT_TRUE(h.FieldByName(QStringLiteral("TextDoluKlic"))->IsNull());

        h.Delete();
        // The remaining upper text is gone too, and the count is back where the test began.
        EXPECT_EQ(memos(), before);
    });
}
