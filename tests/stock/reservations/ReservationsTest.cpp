/*
 * Checks that the quantities a price list card keeps as blocked, reserved and ordered agree with
 * the reservation rows in SREZERV. Rows are written either directly, with WriteRezervacePolozky
 * and DeleteRezervacePolozky, or as a consequence of saving and deleting lines of an issued
 * invoice through its datasets. The stored figure is read by rzFigure, while rzRowSum works out
 * the same figure from the rows, so the two can be compared after each step. A card has to exist
 * before anything is reserved on it, and the invoice header has to be the current record before a
 * line is appended.
 */
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/RefusedWrite.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/reservations/Reservations.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestServer.h"

#include <optional>
#include <random>

namespace {

using Reservations = StockProgram;

// The card holds 100 pieces in warehouse HL. Its blocked, reserved and ordered figures are not
// part of the insert; rzFigure reads a null one as zero.
void rzCard(TdmS &dm, const char *polozka)
{
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, GenerovatPohyb, "
                                     "Mnozstvi, SkladovaCena, Prepocet, Jednotka) VALUES ('HL', ?, 'Mouka', 'Z', 1, "
                                     "100, 10, 0, 'ks')"),
                      {QString::fromLatin1(polozka)});
}

// The figure is a column name, which cannot be bound as a parameter and is therefore put into the
// SQL text, so it has to be one of the fixed column names. The card code is bound as usual.
double rzFigure(TdmS &dm, const char *polozka, const char *figure)
{
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT COALESCE(%1, 0) FROM SCENIK WHERE Sklad = 'HL' AND PolozkaSkladu = ?")
                          .arg(QLatin1String(figure)),
                      {QString::fromLatin1(polozka)})
        .toDouble();
}

// The sum of the rows of a card that feed a figure, by the rule the card keeps.
double rzRowSum(TdmS &dm, const char *polozka, const char *figure)
{
    // The three conditions split the rows without overlap. Agenda VF is decided first and ignores
    // the direction, so a VF row with direction -1 counts as blocked and not as reserved. The
    // other rows go by the sign of SmerToku, with zero on the ordered side. A figure name other
    // than the first two gets the ordered condition.
    const QString condition = qstrcmp(figure, "Blokace") == 0 ? QStringLiteral("Agenda = 'VF'")
                              : qstrcmp(figure, "Rezervace") == 0
                                  ? QStringLiteral("Agenda <> 'VF' AND SmerToku < 0")
                                  : QStringLiteral("Agenda <> 'VF' AND SmerToku >= 0");
    // SUM over no rows is null, so COALESCE makes a card without reservations count as zero.
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT COALESCE(SUM(AditMnozstvi), 0) FROM SREZERV WHERE Sklad = 'HL' AND "
                                     "PolozkaSkladu = ? AND %1")
                          .arg(condition),
                      {QString::fromLatin1(polozka)})
        .toDouble();
}

// Counts the whole table, not one card or document, so a result of zero shows that nothing was
// left behind anywhere.
int rzRows(TdmS &dm)
{
    return dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SREZERV")).toInt();
}

// The row belongs to item klicPol of one fixed document, so a second call with the same key
// describes a change of the same reservation and another key a new one. The quantity is in units
// of zaklJedn base units: 2 boxes of 12 make 24 pieces on the card. Direction -1 reserves and 1
// orders.
TRezervacePolozky rzOrderItem(int klicPol, const char *polozka, double mnozstvi, double zaklJedn, int smer)
{
    TRezervacePolozky r;
    r.Polozka = {QStringLiteral("OB"), QStringLiteral("1"), QStringLiteral("O"), klicPol};
    r.Sklad = QStringLiteral("HL");
    r.PolozkaSkladu = QString::fromLatin1(polozka);
    r.DatumRezervace = QDate(2026, 3, 2);
    r.Mnozstvi = mnozstvi;
    r.Jednotka = QStringLiteral("kar");
    r.ZaklJednVJedn = zaklJedn;
    r.SmerToku = smer;
    return r;
}

// An issued invoice VF/1 of type F of its series VF and a sale's posting kind, open, without a stock
// document: a header the user could save again.
void rzIssuedInvoice(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    // The series and the posting kind are added only when absent, because one test calls this
    // helper several times in the same company. The header itself is inserted on each call, so an
    // earlier VF1 has to be deleted or renumbered first.
    if (db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM LDOKLADY WHERE Rada = 'VF'")).toInt() == 0)
        db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, Mena, PristiCislo) "
                                  "VALUES ('VF', 'Vydané faktury', 'VF', 'F', '', '1')"));
    if (db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM LDRUHY WHERE Druh = 'RZP'")).toInt() == 0)
        db.ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh, Nazev, TypDPH, SmerPlatby) VALUES ('RZP', 'Prodej', "
                                  "'U', 'P')"));
    db.ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyVyhotUD, "
                              "KdyUskutUP, DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, ZaokCelkem, Mena, ZpusobUhrady, "
                              "PocetPolozek, TypDPH, ZpusobUctovani, FirmaNazev, Ukonceno, Druh, SmerPlatby) VALUES "
                              "(?, ?, ?, 'VF', 'F', ?, ?, ?, 21, 12, -2, -2, ?, 'B', 0, 'U', 'N', 'Mlýn a.s.', 0, "
                              "'RZP', 'P')"),
               {QStringLiteral("VF"), QStringLiteral("1"), QStringLiteral("VF1"), QDate(2026, 3, 2), QDate(2026, 3, 2),
                QDate(2026, 3, 2), GetFirmaMena(dm)});
    dm.SetConfirmUsr(false, false);
    // The header was inserted by SQL, past the dataset, so the dataset has to be reloaded before
    // it can find the record.
    dm.taVydaneFaktH->Refresh();
    // Leaves VF1 as the current header, the one that lines appended afterwards belong to. A failed
    // ASSERT returns only from this helper, which has to return void for that.
    ASSERT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("VF1")));
}

// Fills the current record only: the caller puts the dataset into insert or edit before the call
// and posts after it. The line takes mnozstvi times zaklJedn base units, and odepsat decides
// whether it blocks goods at all.
void rzSetItem(TFTable &items, const char *polozka, double mnozstvi, double zaklJedn, bool odepsat)
{
    items.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
    items.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QString::fromLatin1(polozka));
    items.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Mouka"));
    items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(mnozstvi);
    items.FieldByName(QStringLiteral("ZaklJednVJedn"))->SetAsFloat(zaklJedn);
    items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(10);
    items.FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(21);
    items.FieldByName(QStringLiteral("Odepsat"))->SetAsBoolean(odepsat);
}

// The invoice VF1 with one stock line of 2 boxes of 12 of card A to be written off: it blocks 24 pieces.
void rzInvoiceBlocking(TdmS &dm)
{
    rzIssuedInvoice(dm);
    TFTable &items = *dm.taVydaneFaktP;
    items.Append();
    rzSetItem(items, "A", 2, 12, true);
    items.Post();
}

} // namespace

// A row's base quantity feeds the figure of its kind; a change moves the difference, also between cards,
// and a removed row takes its quantity back.
TEST_F(Reservations, RowsMoveTheirCardsFigure)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // The steps build on each other, so their order matters. Item 1 first reserves 2 x 12 = 24
        // on A, then 3 x 12 = 36, which adds only 12. Moved to B, it takes 36 off A and puts 36
        // there, and its removal brings B back to zero. Item 2 then starts a separate order.
        struct Step
        {
            const char *Name;
            TRezervacePolozky Rezervace;
            bool Remove;
            const char *Figure;
            double A, B;
        } steps[] = {
            {"a customer's order reserves 2 boxes of 12", rzOrderItem(1, "A", 2, 12, -1), false, "Rezervace", 24, 0},
            {"three boxes add one box", rzOrderItem(1, "A", 3, 12, -1), false, "Rezervace", 36, 0},
            {"moving to another card takes all of it there", rzOrderItem(1, "B", 3, 12, -1), false, "Rezervace", 0,
             36},
            {"removing the row takes it back", rzOrderItem(1, "B", 3, 12, -1), true, "Rezervace", 0, 0},
            {"an order to a supplier is ordered", rzOrderItem(2, "A", 2, 12, 1), false, "Objednano", 24, 0},
        };
        rzCard(dm, "A");
        rzCard(dm, "B");
        for (const Step &step : steps) {
            SCOPED_TRACE(step.Name);
            if (step.Remove)
                DeleteRezervacePolozky(dm, step.Rezervace.Polozka);
            else
                WriteRezervacePolozky(dm, step.Rezervace);
            EXPECT_DOUBLE_EQ(rzFigure(dm, "A", step.Figure), step.A);
            EXPECT_DOUBLE_EQ(rzFigure(dm, "B", step.Figure), step.B);
        }
        // The agenda is part of the document's identity, so this is a new row and not a change of
        // an order item. It has direction -1 like a customer's order, yet its 24 pieces go to
        // Blokace and leave Rezervace at zero.
        TRezervacePolozky blokace = rzOrderItem(3, "A", 2, 12, -1);
        blokace.Polozka.Agenda = QStringLiteral("VF");
        WriteRezervacePolozky(dm, blokace);
        EXPECT_DOUBLE_EQ(rzFigure(dm, "A", "Blokace"), 24);
        EXPECT_DOUBLE_EQ(rzFigure(dm, "A", "Rezervace"), 0);
    });
}

// A reservation whose card is missing is refused as a whole: no row, no figure of another card moved.
TEST_F(Reservations, AMissingCardLeavesNothing)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        rzCard(dm, "A");
        WriteRezervacePolozky(dm, rzOrderItem(1, "A", 2, 1, -1));
        // The item key is again 1, so this is an attempt to move the stored reservation from A to
        // a card that does not exist. Taking the 2 pieces off A must not survive the refusal.
        EXPECT_THROW(WriteRezervacePolozky(dm, rzOrderItem(1, "CHYBI", 5, 1, -1)), Exception);
        EXPECT_DOUBLE_EQ(rzFigure(dm, "A", "Rezervace"), 2);
        // The query needs no condition, because the one row stored before is the only one
        // expected; it still has to name card A.
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT PolozkaSkladu FROM SREZERV")).toString(),
                  QStringLiteral("A"));
    });
}

// The ordered quantity is 10 and the state before is C throughout. A delivery of 0 gives N and one
// of exactly 10 gives V, while 12 and -1 lie outside the range from 0 to 10 and return the state
// that was passed in.
TEST(ReservationDeliveryState, FollowsTheDeliveredQuantity)
{
    struct Row
    {
        const char *Name;
        double Dodano;
        const char *Stav;
    } rows[] = {{"nothing delivered", 0, "N"},
                {"part delivered", 4, "C"},
                {"all delivered", 10, "V"},
                {"more than ordered keeps the state", 12, "C"},
                {"a negative delivery keeps the state", -1, "C"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(StavDodani(10, row.Dodano, QStringLiteral("C")), QLatin1String(row.Stav));
    }
}

// After any sequence of issued-invoice items and order items saved, edited and deleted, each card's
// blocked, reserved and ordered quantities are the sums of its reservation rows.
TEST_F(Reservations, CardFiguresAreTheSumsOfTheRows)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        const char *cards[] = {"A", "B", "C"};
        for (const char *card : cards)
            rzCard(dm, card);
        rzIssuedInvoice(dm);
        TFTable &items = *dm.taVydaneFaktP;
        // The fixed seed repeats the same sequence on each run of the same build, so the step
        // number in a failure's trace is enough to find it again.
        std::mt19937 random(7601);
        const auto pick = [&random](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
        // The highest key given to an order item so far. Items with lower keys may have been
        // deleted since, so a later write can bring one back and a later delete can meet a row
        // that is already gone.
        int orderItems = 0;
        for (int step = 0; step < 60; ++step) {
            SCOPED_TRACE(step);
            const char *card = cards[pick(0, 2)];
            // Out of ten values, 0 to 2 append an invoice line, 3 to 5 edit one, 6 deletes one, 7
            // writes a new order item, 8 writes a known key again and 9 deletes an order item.
            const int action = pick(0, 9);
            // With no lines yet, the edit and delete actions append instead. This also keeps
            // RecordCount() - 1 from becoming -1, which would give pick an invalid range.
            if (action < 3 || (action < 7 && items.IsEmpty())) {
                items.Append();
                rzSetItem(items, card, pick(1, 5), pick(1, 3), pick(0, 3) > 0);
                items.Post();
            } else if (action < 6) {
                items.First();
                // Moving by 0 to RecordCount() - 1 from the first record can reach each line, the
                // last one included.
                items.MoveBy(pick(0, items.RecordCount() - 1));
                items.Edit();
                // One edit can change the card, the quantity and the write-off mark together. A
                // line that loses the mark has to give up its reservation, and one that gains it
                // has to get one.
                rzSetItem(items, card, pick(1, 5), pick(1, 3), pick(0, 3) > 0);
                items.Post();
            } else if (action < 7) {
                items.First();
                items.MoveBy(pick(0, items.RecordCount() - 1));
                items.Delete();
            } else if (action < 9 || orderItems == 0) {
                // An action of 9 also comes here while no order item exists, and then creates the
                // first one.
                const int klic = action < 8 || orderItems == 0 ? ++orderItems : pick(1, orderItems);
                // A known item can change its direction as well as its card, so its quantity may
                // have to leave Rezervace on one card and enter Objednano on another.
                WriteRezervacePolozky(dm, rzOrderItem(klic, card, pick(1, 5), pick(1, 3), pick(0, 1) ? 1 : -1));
            } else {
                DeleteRezervacePolozky(dm, {QStringLiteral("OB"), QStringLiteral("1"), QStringLiteral("O"),
                                            pick(1, orderItems)});
            }
            // All nine figures are compared after each step, not only those of the card just used,
            // because a move changes two cards. The first difference ends the test at the step
            // that caused it.
            for (const char *c : cards)
                for (const char *figure : {"Blokace", "Rezervace", "Objednano"})
                    ASSERT_NEAR(rzFigure(dm, c, figure), rzRowSum(dm, c, figure), 1e-9) << c << " " << figure;
        }
        // the stock lines stored are the ones that block
        const int blocking =
            dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SREZERV WHERE Agenda = 'VF'")).toInt();
        // Each line marked to be written off has one reservation row, and unmarked lines have
        // none.
        EXPECT_EQ(blocking, dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SVFP WHERE Odepsat = 1")).toInt());
        // Without this, two counts of zero would pass as equal.
        EXPECT_GT(blocking, 0);
    });
}

// Deleting an issued invoice ends its reservations with it.
TEST_F(Reservations, ADeletedInvoiceFreesItsGoods)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        rzCard(dm, "A");
        rzInvoiceBlocking(dm);
        ASSERT_DOUBLE_EQ(rzFigure(dm, "A", "Blokace"), 24);
        // The header is deleted through the dataset, as the user would do it, and not by SQL, so
        // the program's own handling of the reservations runs.
        dm.taVydaneFaktH->Delete();
        EXPECT_DOUBLE_EQ(rzFigure(dm, "A", "Blokace"), 0);
        EXPECT_EQ(rzRows(dm), 0);
    });
}

// A renumbered or re-dated invoice takes its reservations along: they stay its own, and deleting it
// afterwards frees the goods with nothing left behind.
TEST_F(Reservations, ARenumberedOrRedatedInvoiceKeepsItsReservations)
{
    struct TCase
    {
        const char *name;
        const char *cislo; // the invoice's new number
        QDate issued;      // its new issue date
    };
    const TCase cases[] = {
        {"Renumbered", "2", QDate(2026, 3, 2)},
        {"Redated", "1", QDate(2026, 3, 9)},
        {"RenumberedAndRedated", "3", QDate(2026, 4, 1)},
    };
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        rzCard(dm, "A");
        // The cases share one company. Each ends by deleting its invoice, which lets the next one
        // create VF1 and card A's 24 blocked pieces again from zero.
        for (const TCase &c : cases) {
            SCOPED_TRACE(c.name);
            rzInvoiceBlocking(dm);
            ASSERT_DOUBLE_EQ(rzFigure(dm, "A", "Blokace"), 24);
            TFTable &header = *dm.taVydaneFaktH;
            header.Edit();
            // The answer is prepared before the designation is changed, because the question has
            // to find it waiting. The case that keeps number 1 gets no answer.
            if (qstrcmp(c.cislo, "1") != 0)
                messages->Answer(IDYES); // to saving a changed designation, typed as the user types it
            header.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("VF") + QLatin1String(c.cislo));
            header.FieldByName(QStringLiteral("KdyVyhotUD"))->SetAsDateTime(c.issued.startOfDay());
            header.Post();
            // Looks the row up by both the new number and the new date. Exactly one match means
            // that the row was carried over and not doubled.
            EXPECT_EQ(dm.dbS()
                          ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SREZERV WHERE Agenda = 'VF' AND DoklRada = "
                                                       "'VF' AND DoklCislo = ? AND DatumRezervace = ?"),
                                        {QString::fromLatin1(c.cislo), c.issued})
                          .toInt(),
                      1);
            // The move must not count the goods twice: 24 stays 24, neither 48 nor 0.
            EXPECT_DOUBLE_EQ(rzFigure(dm, "A", "Blokace"), 24);
            // The deletion has to find the reservation under the invoice's changed number or date.
            header.Delete();
            EXPECT_DOUBLE_EQ(rzFigure(dm, "A", "Blokace"), 0);
            EXPECT_EQ(rzRows(dm), 0);
        }
    });
}

// A card that cannot be updated refuses the stock line's save: the error names the price list, the item
// stays in its edit with nothing stored, and once the card can be written the same save stores both.
TEST_F(Reservations, ACardThatCannotBeUpdatedRefusesTheStockLinesSave)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        rzCard(dm, "A");
        rzIssuedInvoice(dm);
        // Held in an optional so that the refusal can be lifted in the middle of the test by
        // destroying the object.
        std::optional<RefusedWrite> refused;
        RefusedWrite::Only only;
        // Narrows the refusal to the figure that a written-off invoice line raises.
        only.updateOf = QStringLiteral("Blokace");
        refused.emplace(*dm.dbS(), QStringLiteral("SCENIK"), RefusedWrite::Kind::Update, only);
        TFTable &items = *dm.taVydaneFaktP;
        items.Append();
        rzSetItem(items, "A", 2, 12, true);
        EXPECT_THROW(items.Post(), EAbort);
        EXPECT_TRUE(messages->Last().Text.contains(QStringLiteral("Nelze aktualizovat údaje v tabulce Ceník")))
            << messages->Last().Text.toStdString();
        // The message must not offer to save the record anyway, since that would store a line
        // whose goods are not blocked.
        EXPECT_FALSE(messages->Last().Text.contains(QStringLiteral("Chcete přesto uložit záznam?")));
        // The dataset is still inserting, so the typed values are kept and the line can be posted
        // again.
        EXPECT_EQ(items.State(), dsInsert);
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SVFP")).toInt(), 0);
        EXPECT_EQ(rzRows(dm), 0);

        refused.reset();
        // Posts the same record without filling it in again. One line, one reservation and 2 x 12
        // = 24 blocked pieces show that the refused attempt left nothing that would count twice.
        items.Post();
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SVFP")).toInt(), 1);
        EXPECT_EQ(rzRows(dm), 1);
        EXPECT_DOUBLE_EQ(rzFigure(dm, "A", "Blokace"), 24);
    });
}
