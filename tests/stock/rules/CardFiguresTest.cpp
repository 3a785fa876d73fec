/*
 * Follows the figures of price list cards while stock movements and reservations are written,
 * changed and deleted. A movement built by cfMovement is saved by cfWrite through
 * WritePohybPolozky, which stores it and moves the quantity and average price of its card; the
 * tests then read both back. Saving with the same item key replaces the earlier movement. The
 * tests of movements turn stock valuation on and create the cards first. Where the average cannot
 * be carried forward, the card is marked in Prepocet, and the random test compares only unmarked
 * averages with a full recalculation.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/StockReaders.h"
#include "stock/rules/CardFigures.h"
#include "stock/reservations/Reservations.h"
#include "stock/rules/MovingAverage.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

#include <cmath>
#include <functional>
#include <random>

namespace {

using CardFigures = StockProgram;

// A valued stock: receipts move the average.
void cfValuedStock(TdmS &dm, bool oceneni = true)
{
    TDatabase &db = *dm.dbS();
    // Updates the settings when a row exists and inserts one otherwise, so repeated calls do not
    // add a second row.
    if (db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SPARAMSKL")).toInt() == 0)
        db.ExecSQL(QStringLiteral("INSERT INTO SPARAMSKL (ID, OceneniSkladu) VALUES (1, ?)"), {oceneni});
    else
        db.ExecSQL(QStringLiteral("UPDATE SPARAMSKL SET OceneniSkladu = ?"), {oceneni});
    // The settings were changed by SQL, so the open dataset has to be reloaded to show the new
    // value.
    dm.taSklPar->Refresh();
}

// The card starts at zero quantity, zero price and unmarked, so each figure read later comes from
// the movements of the test.
void cfCard(TdmS &dm, const char *polozka)
{
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, GenerovatPohyb, "
                                     "Mnozstvi, SkladovaCena, Prepocet) VALUES ('HL', ?, 'Mouka', 'Z', 1, 0, 0, 0)"),
                      {QString::fromLatin1(polozka)});
}

// A function that returns a value cannot use ASSERT, so a missing card is reported here and an
// unfilled record is returned; the comparisons that follow may then fail as well.
TStockRecord cfCardOf(TdmS &dm, const char *polozka)
{
    TStockRecord karta;
    EXPECT_TRUE(GetCenikZaznam(dm, QStringLiteral("HL"), QString::fromLatin1(polozka), karta)) << polozka;
    return karta;
}

// A receipt (quantity above zero) or issue of the item KlicPol of one stock document.
TPohybPolozky cfMovement(int klicPol, const char *polozka, double mnozstvi, double cena, const QDate &datum)
{
    TPohybPolozky p;
    // The document is fixed, so klicPol alone tells two movements apart, and a second write with
    // the same key is a correction.
    p.Polozka = {QStringLiteral("SO"), QStringLiteral("1"), QStringLiteral("SO"), klicPol};
    // Only a quantity above zero makes a receipt; zero would be taken as an issue with direction
    // -1.
    p.Prijem = mnozstvi > 0;
    p.SmerToku = p.Prijem ? 1 : -1;
    p.Sklad = QStringLiteral("HL");
    p.PolozkaSkladu = QString::fromLatin1(polozka);
    // The quantity is kept twice, without and with its sign: -3 gives Mnozstvi 3, AditMnozstvi -3
    // and SmerToku -1. A change of one needs the same change of the other.
    p.Mnozstvi = std::abs(mnozstvi);
    p.AditMnozstvi = mnozstvi;
    // This is the price on the document. For a receipt it enters the average, for an issue it is
    // the selling price and leaves the average alone.
    p.JednotkovaCena = cena;
    // One base unit per unit, so the quantities in the tests are also the quantities on the card.
    p.ZaklJednVJedn = 1;
    p.Datum = datum;
    p.Firma = QStringLiteral("MLYN");
    p.FirmaNazev = QStringLiteral("Mlýn Tábor");
    return p;
}

// Returns whether the movement was stored. A refusal without an error or a warning text fails the
// test even where the refusal itself is expected.
bool cfWrite(TdmS &dm, const TPohybPolozky &p)
{
    QString error, warning;
    const bool ok = WritePohybPolozky(dm, p, error, warning);
    EXPECT_TRUE(ok || !error.isEmpty() || !warning.isEmpty()) << "a refusal names its reason";
    return ok;
}

const QDate cfDay(int day)
{
    return QDate(2026, 3, day);
}

} // namespace

// The figures a card gets from the movements its documents write, step by step as a user saves them.
TEST_F(CardFigures, MovementsMoveTheCardsFigures)
{
    struct Row
    {
        const char *Name;
        // Runs against a fresh card A without movements; the three values after it are what that
        // card has to show at the end.
        std::function<void(TdmS &)> Steps;
        double Mnozstvi;
        double SkladovaCena;
        bool Prepocet;
    };
    const Row rows[] = {
        {"a receipt onto an empty card takes its price",
         [](TdmS &dm) { cfWrite(dm, cfMovement(1, "A", 10, 5, cfDay(1))); }, 10, 5, false},
        {"a second receipt averages: 10 @ 4 + 10 @ 5 = 20 @ 4.50",
         [](TdmS &dm) {
             cfWrite(dm, cfMovement(1, "A", 10, 4, cfDay(1)));
             cfWrite(dm, cfMovement(2, "A", 10, 5, cfDay(2)));
         },
         20, 4.5, false},
        {"the same receipt saved again with a new partner name stays 20 @ 4.50",
         [](TdmS &dm) {
             cfWrite(dm, cfMovement(1, "A", 10, 4, cfDay(1)));
             TPohybPolozky p = cfMovement(2, "A", 10, 5, cfDay(2));
             cfWrite(dm, p);
             p.FirmaNazev = QStringLiteral("Mlýn Tábor a.s.");
             // Only the partner's name differs, so the old share of 10 @ 5 has to be taken out
             // before the new one is added. Without that the card would show 30 pieces.
             cfWrite(dm, p);
         },
         20, 4.5, false},
        {"a receipt saved again at another price replaces its share",
         [](TdmS &dm) {
             cfWrite(dm, cfMovement(1, "A", 10, 4, cfDay(1)));
             cfWrite(dm, cfMovement(2, "A", 10, 5, cfDay(2)));
             // The value goes from 40 + 50 = 90 to 90 - 50 + 60 = 100, and 100 over 20 pieces
             // gives 5.
             cfWrite(dm, cfMovement(2, "A", 10, 6, cfDay(2)));
         },
         20, 5, false},
        {"a deleted receipt takes its share out",
         [](TdmS &dm) {
             cfWrite(dm, cfMovement(1, "A", 10, 4, cfDay(1)));
             cfWrite(dm, cfMovement(2, "A", 10, 5, cfDay(2)));
             QString message;
             // Item 2 leaves with its 10 pieces worth 50, so 40 over the remaining 10 gives the
             // old average of 4.
             EXPECT_TRUE(DeletePohybyPolozky(
                 dm, {QStringLiteral("SO"), QStringLiteral("1"), QStringLiteral("SO"), 2}, false, 0, message))
                 << message.toStdString();
         },
         10, 4, false},
        {"an issue lowers the quantity and keeps the average",
         [](TdmS &dm) {
             cfWrite(dm, cfMovement(1, "A", 10, 4, cfDay(1)));
             // The 9 is the selling price. The 3 pieces leave at the average of 4, so the card
             // keeps 7 @ 4.
             cfWrite(dm, cfMovement(2, "A", -3, 9, cfDay(2)));
         },
         7, 4, false},
        {"a back-dated receipt changes the quantity, not the average, and marks the card",
         [](TdmS &dm) {
             cfWrite(dm, cfMovement(1, "A", 10, 4, cfDay(5)));
             // Dated day 3, before the stored receipt of day 5. Entered in date order the two
             // would average 6, but the card keeps 4 and is marked for the recalculation instead.
             cfWrite(dm, cfMovement(2, "A", 10, 8, cfDay(3)));
         },
         20, 4, true},
        {"a movement saved again before a later one marks the card",
         [](TdmS &dm) {
             cfWrite(dm, cfMovement(1, "A", 10, 4, cfDay(1)));
             cfWrite(dm, cfMovement(2, "A", -5, 9, cfDay(2)));
             // The receipt gets a new price after an issue of a later day has already used the old
             // one. The quantity stays 10 - 5 = 5, the average stays 4, and the mark says that it
             // is out of date.
             cfWrite(dm, cfMovement(1, "A", 10, 6, cfDay(1)));
         },
         5, 4, true},
        {"a receipt of zero base units per unit is refused",
         [](TdmS &dm) {
             cfWrite(dm, cfMovement(1, "A", 10, 4, cfDay(1)));
             TPohybPolozky p = cfMovement(2, "A", 10, 5, cfDay(2));
             // Without base units the receipt cannot be turned into a quantity of the card, so it
             // is refused and no movement of item 2 may be found afterwards.
             p.ZaklJednVJedn = 0;
             EXPECT_FALSE(cfWrite(dm, p));
             TStockRecord pohyb;
             EXPECT_FALSE(ReadPohybDokladu(dm, p.Polozka, pohyb));
         },
         10, 4, false},
        {"a movement moved to a missing card leaves the old card and the movement as they were",
         [](TdmS &dm) {
             TPohybPolozky p = cfMovement(1, "A", 10, 4, cfDay(1));
             cfWrite(dm, p);
             p.PolozkaSkladu = QStringLiteral("CHYBI");
             // The move would take the 10 pieces off A before they could be put anywhere. After
             // the refusal the stored movement still names A and the card still holds 10 @ 4.
             EXPECT_FALSE(cfWrite(dm, p));
             TStockRecord pohyb;
             ASSERT_TRUE(ReadPohybDokladu(dm, p.Polozka, pohyb));
             EXPECT_EQ(pohyb.Text("PolozkaSkladu"), QStringLiteral("A"));
         },
         10, 4, false},
    };
    inCompany("P", [&] {
        TdmS &dm = dmS();
        cfValuedStock(dm);
        for (const Row &row : rows) {
            SCOPED_TRACE(row.Name);
            // The rows share one company, so movements and cards are cleared before each. Plain
            // SQL does this without the program correcting any card, which is fine because the
            // cards go too.
            dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM SPOHYBY"));
            dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM SCENIK"));
            cfCard(dm, "A");
            row.Steps(dm);
            const TStockRecord karta = cfCardOf(dm, "A");
            EXPECT_DOUBLE_EQ(karta.Number("Mnozstvi"), row.Mnozstvi);
            // The average is a quotient and gets a tolerance; the quantities are small whole
            // numbers and are compared as they are.
            EXPECT_NEAR(karta.Number("SkladovaCena"), row.SkladovaCena, 1e-9);
            EXPECT_EQ(karta.Flag("Prepocet"), row.Prepocet);
        }
    });
}

// What the movement itself records: its stock price, the stock after it and the mark of a back-dated one.
TEST_F(CardFigures, TheMovementRecordsItsPriceAndTheStockAfterIt)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        cfValuedStock(dm);
        cfCard(dm, "A");
        cfCard(dm, "B");
        cfWrite(dm, cfMovement(1, "A", 10, 4, cfDay(5)));
        TPohybPolozky issue = cfMovement(2, "A", -3, 9, cfDay(6));
        cfWrite(dm, issue);
        // Day 1 lies before both movements already stored on card A, which makes this receipt the
        // back-dated one.
        cfWrite(dm, cfMovement(3, "A", 2, 7, cfDay(1)));
        TPohybPolozky moved = cfMovement(4, "A", 4, 3, cfDay(7));
        cfWrite(dm, moved);
        // The key stays 4, so the second write moves the stored receipt from A to B and does not
        // add another.
        moved.PolozkaSkladu = QStringLiteral("B");
        cfWrite(dm, moved);

        // The issue carries the average 4, not its selling price 9, and records 10 - 3 = 7 pieces
        // left. The back-dated receipt keeps its own price 7 but records 0 as the stock after it.
        // The moved receipt records 0 + 4 = 4, counted on the empty card B and not on A, where it
        // was first written.
        struct Row
        {
            const char *Name;
            int KlicPol;
            double SkladovaCena, AktStavSkl;
            bool PorusCasPosl;
        } rows[] = {{"a receipt is valued at its price", 1, 4, 10, false},
                    {"an issue is valued at the card's average", 2, 4, 7, false},
                    {"a back-dated receipt has no stock after it", 3, 7, 0, true},
                    {"a movement moved to another card counts the stock there", 4, 3, 4, false}};
        for (const Row &row : rows) {
            SCOPED_TRACE(row.Name);
            TStockRecord pohyb;
            ASSERT_TRUE(ReadPohybDokladu(dm, {QStringLiteral("SO"), QStringLiteral("1"), QStringLiteral("SO"),
                                              row.KlicPol},
                                         pohyb));
            EXPECT_DOUBLE_EQ(pohyb.Number("SkladovaCena"), row.SkladovaCena);
            EXPECT_DOUBLE_EQ(pohyb.Number("AktStavSkl"), row.AktStavSkl);
            EXPECT_EQ(pohyb.Flag("PorusCasPosl"), row.PorusCasPosl);
        }
        // A ends with 10 - 3 + 2 = 9, since the 4 pieces of the moved receipt have left it for B.
        EXPECT_DOUBLE_EQ(cfCardOf(dm, "A").Number("Mnozstvi"), 9);
        EXPECT_DOUBLE_EQ(cfCardOf(dm, "B").Number("Mnozstvi"), 4);
        // The date and price of the last sale come from the issue of day 6 at 9; the receipts, the
        // later one of day 7 included, do not touch them.
        EXPECT_EQ(cfCardOf(dm, "A").Date("DatPosProdeje"), cfDay(6));
        EXPECT_DOUBLE_EQ(cfCardOf(dm, "A").Number("PosProdCena"), 9);
    });
}

// Reservations and orders move between the figures of cards; a reservation leaving a card that is no
// longer there does not take its quantity off the new card.
TEST_F(CardFigures, ReservationsMoveBetweenCardFigures)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // The series, number and item key are fixed, so a second reservation of the same agenda
        // replaces the first. The units are left at their default, and the rows expect the card to
        // move by exactly mnozstvi.
        const auto rezervace = [](const char *polozka, const char *agenda, double mnozstvi, int smerToku) {
            TRezervacePolozky r;
            r.Polozka = {QStringLiteral("OV"), QStringLiteral("1"), QString::fromLatin1(agenda), 1};
            r.Sklad = QStringLiteral("HL");
            r.PolozkaSkladu = QString::fromLatin1(polozka);
            r.Mnozstvi = mnozstvi;
            r.SmerToku = smerToku;
            return r;
        };
        struct Row
        {
            const char *Name;
            // An empty function means that nothing is stored before; it tests as false and is
            // skipped.
            std::function<void()> Before; // a reservation stored before
            TRezervacePolozky Rezervace;
            double ObjednanoA, RezervaceA, BlokaceA, RezervaceB;
        } rows[] = {
            {"a supplier order raises the ordered quantity", {}, rezervace("A", "O", 5, 1), 5, 0, 0, 0},
            {"a customer order raises the reserved quantity", {}, rezervace("A", "O", 5, -1), 0, 5, 0, 0},
            {"another agenda blocks", {}, rezervace("A", "VF", 5, -1), 0, 0, 5, 0},
            {"a changed quantity replaces the stored one",
             [&] { WriteRezervacePolozky(dm, rezervace("A", "O", 5, -1)); },
             rezervace("A", "O", 7, -1),
             0,
             7,
             0,
             0},
            {"moving to another card lowers the old card",
             [&] { WriteRezervacePolozky(dm, rezervace("A", "O", 5, -1)); },
             rezervace("B", "O", 5, -1),
             0,
             0,
             0,
             5},
            {"moving from a missing card gives the new card all of it",
             [&] {
                 // The row is inserted by SQL because writing a reservation for a card that does
                 // not exist is refused. Moving it to B has to give B the full 5: if the old 5
                 // were also taken off the new card, the result would be 0.
                 dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SREZERV (Klic, Sklad, PolozkaSkladu, DoklRada, DoklCislo, "
                                                  "Agenda, KlicPol, SmerToku, AditMnozstvi) VALUES (1, 'HL', 'CHYBI', "
                                                  "'OV', '1', 'O', 1, -1, 5)"));
             },
             rezervace("B", "O", 5, -1),
             0,
             0,
             0,
             5},
        };
        for (const Row &row : rows) {
            SCOPED_TRACE(row.Name);
            // Cards are cleared as well as rows, so figures left by the previous case cannot add
            // up with the new ones.
            dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM SCENIK"));
            dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM SREZERV"));
            cfCard(dm, "A");
            cfCard(dm, "B");
            if (row.Before)
                row.Before();
            WriteRezervacePolozky(dm, row.Rezervace);
            const TStockRecord a = cfCardOf(dm, "A");
            EXPECT_DOUBLE_EQ(a.Number("Objednano"), row.ObjednanoA);
            EXPECT_DOUBLE_EQ(a.Number("Rezervace"), row.RezervaceA);
            EXPECT_DOUBLE_EQ(a.Number("Blokace"), row.BlokaceA);
            EXPECT_DOUBLE_EQ(cfCardOf(dm, "B").Number("Rezervace"), row.RezervaceB);
        }
    });
}

// After any sequence of receipts, issues, edits and deletes the figures kept movement by movement are
// the figures the recalculation gives from the movements: the quantity exactly, the average on every card
// the incremental update did not mark for the recalculation.
TEST_F(CardFigures, IncrementalFiguresEqualTheRecalculation)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        cfValuedStock(dm);
        const char *cards[] = {"A", "B", "C"};
        std::mt19937 random(6701);
        const auto pick = [&random](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
        // Counts the averages that were really compared, so that the end of the test can tell
        // whether the check meant anything.
        int compared = 0;
        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE(round);
            dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM SPOHYBY"));
            dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM SCENIK"));
            for (const char *card : cards)
                cfCard(dm, card);
            // Mirrors the movements stored in the database, each as it was last saved, in the
            // order of entry and so also by date. Later steps choose from it what to correct or
            // delete.
            std::vector<TPohybPolozky> live;
            int nextKlic = 1;
            int day = 0;
            for (int step = 0; step < 12; ++step) {
                // Values 0 to 4 enter a new movement, 5 and 6 correct the last one, 7 and 8
                // correct any one, 8 also choosing its card anew, and 9 deletes any one. With no
                // movement left, each value enters a new one.
                const int action = pick(0, 9);
                const char *card = cards[pick(0, 2)];
                if (action < 5 || live.empty()) {
                    // new movements come in date order, one day each, as documents are entered
                    ++day;
                    const double qty = pick(1, 12);
                    // Two of three new movements are receipts. Prices run from 0 to 20 in halves,
                    // and an issue may exceed the stock of its card, yet each write is expected to
                    // succeed.
                    TPohybPolozky p = cfMovement(nextKlic++, card, pick(0, 2) > 0 ? qty : -qty, pick(0, 40) / 2.0,
                                                 QDate(2026, 1, 1).addDays(day));
                    ASSERT_TRUE(cfWrite(dm, p));
                    live.push_back(p);
                    continue;
                }
                // a correction of the movement just entered, or of any earlier one
                const size_t which = action < 7 ? live.size() - 1 : static_cast<size_t>(pick(0, int(live.size()) - 1));
                TPohybPolozky &p = live[which];
                if (action < 9) {
                    p.JednotkovaCena = pick(1, 40) / 2.0;
                    p.Mnozstvi = pick(1, 12);
                    // The direction is kept, so a correction changes how much was received or
                    // issued but does not turn a receipt into an issue.
                    p.AditMnozstvi = p.Mnozstvi * p.SmerToku;
                    if (action == 8)
                        p.PolozkaSkladu = QString::fromLatin1(card);
                    ASSERT_TRUE(cfWrite(dm, p));
                } else {
                    QString message;
                    ASSERT_TRUE(DeletePohybyPolozky(dm, p.Polozka, false, 0, message)) << message.toStdString();
                    // Removed from the list only after the database has deleted it. The reference
                    // p must not be used after this, because erasing shifts the elements behind
                    // it.
                    live.erase(live.begin() + static_cast<std::ptrdiff_t>(which));
                }
            }
            struct Figures
            {
                double Mnozstvi, SkladovaCena;
                bool Prepocet;
            };
            // The figures are copied before the recalculation, which works on the same cards and
            // would leave nothing to compare with.
            std::vector<Figures> incremental;
            for (const char *card : cards) {
                const TStockRecord k = cfCardOf(dm, card);
                incremental.push_back({k.Number("Mnozstvi"), k.Number("SkladovaCena"), k.Flag("Prepocet")});
            }
            QString error;
            ASSERT_TRUE(PrepocetSkladoveCeny(dm, {}, TPrepocetBeh::Udrzba, error)) << error.toStdString();
            for (size_t i = 0; i < std::size(cards); ++i) {
                SCOPED_TRACE(cards[i]);
                const TStockRecord k = cfCardOf(dm, cards[i]);
                // The quantity has to agree on marked cards too; the mark excuses only the
                // average.
                EXPECT_NEAR(incremental[i].Mnozstvi, k.Number("Mnozstvi"), 1e-9);
                if (incremental[i].Prepocet || k.Flag("Prepocet"))
                    continue;
                ++compared;
                // The tolerance grows with the price: for an average of 20 it is 0.00002, and for
                // averages below 1 it stays at 0.000001.
                EXPECT_NEAR(incremental[i].SkladovaCena, k.Number("SkladovaCena"),
                            1e-6 * std::max(1.0, std::abs(k.Number("SkladovaCena"))));
            }
        }
        // a generator that marked every card would compare no average at all
        EXPECT_GT(compared, 40);
    });
}

// Deleting a document's reservations lowers each card's figure by each row's quantity.
TEST_F(CardFigures, DeletedReservationsLeaveTheirCards)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        cfCard(dm, "A");
        cfCard(dm, "B");
        // The figure is set to 10 by hand and is not the sum of the rows, which is 6 on A and 4 on
        // B. The expected values therefore show what each deletion takes off and would differ if
        // the figure were summed anew.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SCENIK SET Rezervace = 10"));
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SREZERV (Klic, Sklad, PolozkaSkladu, DoklRada, DoklCislo, Agenda, "
                                         "KlicPol, SmerToku, AditMnozstvi) VALUES (1, 'HL', 'A', 'OV', '1', 'O', 1, -1, "
                                         "3), (2, 'HL', 'B', 'OV', '1', 'O', 2, -1, 4), (3, 'HL', 'A', 'OV', '1', 'O', 3, "
                                         "-1, 2), (4, 'HL', 'A', 'OV', '2', 'O', 1, -1, 1)"));
        const TPolozkaDokladu doklad{QStringLiteral("OV"), QStringLiteral("1"), QStringLiteral("O"), 3};
        // Removes only item 3, which holds 2 pieces of A: 10 - 2 = 8.
        DeleteRezervacePolozky(dm, doklad);
        EXPECT_DOUBLE_EQ(cfCardOf(dm, "A").Number("Rezervace"), 8);
        // Takes the rest of document 1 without naming an item. A loses the 3 pieces of item 1 and
        // goes from 8 to 5, and B loses 4 and goes from 10 to 6.
        DeleteRezervaceCelehoDokladu(dm, doklad.DoklRada, doklad.DoklCislo, doklad.Agenda);
        EXPECT_DOUBLE_EQ(cfCardOf(dm, "A").Number("Rezervace"), 5);
        EXPECT_DOUBLE_EQ(cfCardOf(dm, "B").Number("Rezervace"), 6);
        // The row left is the one of document 2, which has the same series and agenda but another
        // number.
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SREZERV")).toInt(), 1);
    });
}
