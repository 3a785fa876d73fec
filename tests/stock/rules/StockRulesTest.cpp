/*
 * Checks the stock rules from stored rows to stored results: cards and movements go in by SQL or
 * through the datasets, a rule recomputes, checks, saves or deletes, and the figures are read
 * back. The fixture tests run inside company P and share the sr helpers, whose seed values are
 * deliberately wrong so that a rule's work, or its absence, can be seen. The plain tests call
 * calculating and naming functions with tables of cases and need no company. Within a test the
 * steps often build on each other's rows, so their order matters, and a dataset has to be
 * refreshed after SQL has changed its table.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/StockReaders.h"
#include "stock/rules/CardFigures.h"
#include "stock/rules/MovingAverage.h"
#include "stock/rules/Movements.h"
#include "stock/rules/PriceList.h"
#include "stock/rules/PriceListCards.h"
#include "stock/rules/StockLists.h"
#include "stock/rules/StockWriters.h"

#include "data/LegalLookups.h"
#include "data/PostingRoutines.h"
#include "ledger/DataModL.h"
#include "ledger/NamedFields.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "tests/support/CompanyVatCases.h"
#include "tests/support/ScriptedMessages.h"

#include <functional>

namespace {

using StockRules = StockProgram;

// Inserts the parameter row if the table is empty and otherwise updates it, since an UPDATE on an
// empty table would change nothing and report no error. The refresh makes taSklPar show the value
// that SQL wrote.
void srOceneni(TdmS &dm, bool oceneni)
{
    TDatabase &db = *dm.dbS();
    if (db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SPARAMSKL")).toInt() == 0)
        db.ExecSQL(QStringLiteral("INSERT INTO SPARAMSKL (ID, OceneniSkladu) VALUES (1, ?)"), {oceneni});
    else
        db.ExecSQL(QStringLiteral("UPDATE SPARAMSKL SET OceneniSkladu = ?"), {oceneni});
    dm.taSklPar->Refresh();
}

// The stock and stock price of 99, the supplier STARY and the set Prepocet flag are markers: a
// walk that handles the card must replace or clear them, and a card left alone still shows them.
// The warehouse is fixed to HL.
void srCard(TdmS &dm, const char *polozka, bool aktualDodav = false)
{
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, GenerovatPohyb, "
                                     "Mnozstvi, SkladovaCena, Prepocet, AktualDodav, Dodavatel) "
                                     "VALUES ('HL', ?, 'Cukr', 'Z', 1, 99, 99, 1, ?, 'STARY')"),
                      {QString::fromLatin1(polozka), aktualDodav});
}

// A stored movement: day of March, signed quantity in base units, price of the document unit, base units
// per unit.
struct SrMovement
{
    int Day;
    double Adit;
    // Price of one document unit, not of one base unit: with a quantity of 24, a price of 120 and
    // 12 base units per unit, the movement is 2 packs and a base unit costs 10.
    double Cena;
    // With the default of 1 the document unit is the base unit, and the price needs no conversion.
    double Zakl = 1;
    const char *Firma = "";
};

// Derives the stored columns from the signed quantity: the direction is 1 above zero and -1
// otherwise, and the document quantity is the absolute value divided by the base units, so 24 with
// a factor of 12 is stored as 2. The stock price of 77 marks a movement no walk has written to.
void srMovements(TdmS &dm, const char *polozka, std::initializer_list<SrMovement> movements)
{
    // Static, so keys keep rising across calls and tests in one run, and movements seeded for
    // different cards never share a key.
    static int klic = 1000;
    for (const SrMovement &m : movements)
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SPOHYBY (Klic, Sklad, PolozkaSkladu, Datum, SmerToku, Prevod, "
                                         "AditMnozstvi, Mnozstvi, JednotkovaCena, ZaklJednVJedn, Firma, FirmaNazev, "
                                         "SkladovaCena) VALUES (?, 'HL', ?, ?, ?, 0, ?, ?, ?, ?, ?, '', 77)"),
                          {++klic, QString::fromLatin1(polozka), QDate(2026, 3, m.Day), m.Adit > 0 ? 1 : -1, m.Adit,
                           std::abs(m.Adit) / m.Zakl, m.Cena, m.Zakl, QString::fromLatin1(m.Firma)});
}

// Uses EXPECT because ASSERT returns without a value and cannot stand in a function that returns
// one. If the card is not found the test is marked failed but goes on with the record as it is.
TStockRecord srCardOf(TdmS &dm, const char *polozka)
{
    TStockRecord karta;
    EXPECT_TRUE(GetCenikZaznam(dm, QStringLiteral("HL"), QString::fromLatin1(polozka), karta)) << polozka;
    return karta;
}

// Leaves parameters and warehouses in place, so a test may clear between its rows without setting
// up the valuation again.
void srClear(TdmS &dm)
{
    for (const char *table : {"SPOHYBY", "SCENIK", "SREZERV"})
        dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
}

} // namespace

// The stock price recomputed from the movements, with both runs where they differ.
TEST_F(StockRules, TheMovingAverageFromTheMovements)
{
    struct Row
    {
        const char *Name;
        // Which of the two runs does the walk; the cases show them differing on a receipt without
        // a price.
        TPrepocetBeh Beh;
        std::initializer_list<SrMovement> Movements;
        double Mnozstvi, SkladovaCena, PosNakcena;
        // The flag expected after the walk. As srCard sets it, an expected false means that the
        // walk cleared it.
        bool Prepocet;
    };
    // Receipts are averaged by value: 10 at 4 and 10 at 5 give 90 / 20 = 4.5. The same sum holds
    // below zero: -5 at 15 and 10 at 20 give (-75 + 200) / 5 = 25. When a receipt brings the stock
    // to exactly 0 there is nothing to divide by, and the receipt's own price, 7, is taken. In
    // both of these negative cases the flag stays set, because a receipt met a stock below zero.
    const Row rows[] = {
        {"a card without movements holds nothing", TPrepocetBeh::Prikaz, {}, 0, 0, 0, false},
        {"a receipt and an issue of one day: the receipt first", TPrepocetBeh::Prikaz, {{2, -5, 9}, {2, 10, 4}},
         5, 4, 4, false},
        {"two receipts average", TPrepocetBeh::Prikaz, {{1, 10, 4}, {2, 10, 5}}, 20, 4.5, 5, false},
        {"a receipt bringing a negative stock to zero sets its price", TPrepocetBeh::Prikaz,
         {{1, 10, 4}, {2, -15, 9}, {3, 5, 7}}, 0, 7, 7, true},
        {"stock -5 at 15 and a receipt of 10 at 20 average to 25", TPrepocetBeh::Prikaz,
         {{1, 5, 15}, {2, -10, 9}, {3, 10, 20}}, 5, 25, 20, true},
        {"an issue below zero does not mark the card by itself", TPrepocetBeh::Prikaz, {{1, 5, 15}, {2, -10, 9}}, -5,
         15, 15, false},
        {"the command values a receipt without a price at 0", TPrepocetBeh::Prikaz, {{1, 10, 8}, {2, 10, 0}}, 20, 4,
         0, false},
        {"the maintenance values it at the average", TPrepocetBeh::Udrzba, {{1, 10, 8}, {2, 10, 0}}, 20, 8, 0,
         false},
        {"a pack of 12 at 120 keeps the unit's price as the last purchase", TPrepocetBeh::Prikaz, {{1, 24, 120, 12}},
         24, 10, 120, false},
    };
    inCompany("P", [&] {
        TdmS &dm = dmS();
        srOceneni(dm, true);
        // In the case with both movements on one day the issue is seeded first and has the lower
        // key. Taken in that order, the averaging would give (0 + 40) / 5 = 8; the expected 4
        // holds only if the receipt goes first. In the unpriced case the command gives (80 + 0) /
        // 20 = 4, while the maintenance counts the receipt at the running 8 and stays at 8.
        for (const Row &row : rows) {
            SCOPED_TRACE(row.Name);
            // The rows reuse card A, so without clearing, the movements of earlier rows would be
            // counted into later ones.
            srClear(dm);
            srCard(dm, "A");
            srMovements(dm, "A", row.Movements);
            QString error;
            EXPECT_TRUE(PrepocetSkladoveCeny(dm, {QStringLiteral("HL"), QStringLiteral("A")}, row.Beh, error))
                << error.toStdString();
            const TStockRecord karta = srCardOf(dm, "A");
            EXPECT_NEAR(karta.Number("Mnozstvi"), row.Mnozstvi, 1e-12);
            EXPECT_NEAR(karta.Number("SkladovaCena"), row.SkladovaCena, 1e-9);
            // The last purchase price is the document unit's: the pack case expects 120 here and
            // 120 / 12 = 10 as the stock price. A receipt without a price sets it to 0 in both
            // runs.
            EXPECT_NEAR(karta.Number("PosNakcena"), row.PosNakcena, 1e-9);
            EXPECT_EQ(karta.Flag("Prepocet"), row.Prepocet);
        }
    });
}

// Codes that differ only in case are two cards: the walk of one reads and writes only its own movements.
TEST_F(StockRules, TheWalkOfOneCardLeavesACodeDifferingInCaseAlone)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        srOceneni(dm, true);
        srCard(dm, "A");
        srCard(dm, "a");
        // If the walk mixed the two codes, card A would come to 13 pieces at 61 / 13, about 4.69,
        // instead of 10 at 4.
        srMovements(dm, "A", {{1, 10, 4}});
        srMovements(dm, "a", {{1, 3, 7}});
        QString error;
        ASSERT_TRUE(PrepocetSkladoveCeny(dm, {QStringLiteral("HL"), QStringLiteral("A")}, TPrepocetBeh::Prikaz, error))
            << error.toStdString();
        // Reads with plain SQL, so the check does not depend on how the card reader compares
        // codes.
        const auto stored = [&](const char *sql) {
            return dm.dbS()->SelectValue(QString::fromLatin1(sql)).toDouble();
        };
        EXPECT_EQ(stored("SELECT Mnozstvi FROM SCENIK WHERE PolozkaSkladu = 'A'"), 10);
        EXPECT_EQ(stored("SELECT SkladovaCena FROM SCENIK WHERE PolozkaSkladu = 'A'"), 4);
        // 99 and 77 are the seeds of srCard and srMovements: neither the other card nor its
        // movement was written.
        EXPECT_EQ(stored("SELECT Mnozstvi FROM SCENIK WHERE PolozkaSkladu = 'a'"), 99);
        EXPECT_EQ(stored("SELECT SkladovaCena FROM SPOHYBY WHERE PolozkaSkladu = 'a'"), 77);
    });
}

// What else the walk writes: the stock after each movement to six places, the card's sum unrounded, the
// last supplier only where the card asks for it, and a card whose receipt has no base units is left alone.
TEST_F(StockRules, TheWalkWritesMovementsAndRefusesAZeroFactor)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        srOceneni(dm, true);
        srCard(dm, "A", true);
        srCard(dm, "B", false);
        srCard(dm, "Z");
        // The later receipt names no supplier, and the card is still expected to end with MLYN, so
        // an empty supplier must not replace one found earlier.
        srMovements(dm, "A", {{1, 0.1234567, 3, 1, "MLYN"}, {2, 0.2, 3}});
        srMovements(dm, "B", {{1, 1, 3, 1, "MLYN"}});
        // A factor of 0 leaves no way to turn the document price into a price per base unit.
        srMovements(dm, "Z", {{1, 4, 3, 0}});
        QString error;
        // An empty key walks the whole price list. The call reports failure because of Z, yet A
        // and B are expected to be recomputed, so one refused card must not stop or undo the
        // others.
        EXPECT_FALSE(PrepocetSkladoveCeny(dm, {}, TPrepocetBeh::Prikaz, error));
        EXPECT_TRUE(error.contains(QStringLiteral("Z"))) << error.toStdString();
        const TStockRecord a = srCardOf(dm, "A");
        // The card keeps the full 0.3234567, while the movement's running stock is stored to six
        // places, 0.1234567 becoming 0.123457. Rounding the card as well would let small
        // differences add up.
        EXPECT_DOUBLE_EQ(a.Number("Mnozstvi"), 0.1234567 + 0.2);
        EXPECT_EQ(a.Text("Dodavatel"), QStringLiteral("MLYN"));
        EXPECT_EQ(srCardOf(dm, "B").Text("Dodavatel"), QStringLiteral("STARY"));
        EXPECT_DOUBLE_EQ(srCardOf(dm, "Z").Number("Mnozstvi"), 99);
        EXPECT_DOUBLE_EQ(dm.dbS()
                             ->SelectValue(QStringLiteral("SELECT AktStavSkl FROM SPOHYBY WHERE PolozkaSkladu = 'A' "
                                                          "AND SmerToku = 1 AND Datum = ?"),
                                           {QDate(2026, 3, 1)})
                             .toDouble(),
                         0.123457);
    });
}

TEST(StockPrices, PriceFromMargin)
{
    const struct
    {
        const char *Name;
        double Zaklad, Marze, Prirazka;
        // The decimal place rounded to, as a power of ten: 0 gives whole units, -1 tenths and -2
        // hundredths.
        int Order;
        bool Nahoru;
        double Cena;
    } rows[] = {
        {"20 per cent on 100 in whole units", 100, 20, 0, 0, false, 120},
        {"tenths half away from zero", 12.345, 0, 0, -1, false, 12.3},
        {"tenths away from zero", 12.345, 0, 0, -1, true, 12.4},
        {"the markup after the margin", 100, 10, 5, -2, false, 115},
    };
    // In the last case the markup is added to 110 and gives 115; compounding 5 per cent on top of
    // the margin would give 115.5. In the two cases in tenths, 12.345 lies less than half a step
    // above 12.3, so it goes to 12.4 only when rounding up is asked for.
    for (const auto &row : rows)
        EXPECT_DOUBLE_EQ(CenaZMarze(row.Zaklad, row.Marze, row.Prirazka, row.Order, row.Nahoru), row.Cena) << row.Name;
}

// The bulk operations of the price list.
TEST_F(StockRules, BulkOperationsOfThePriceList)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TDatabase &db = *dm.dbS();
        srCard(dm, "A");
        srCard(dm, "B");
        // Without a condition this sets both cards alike, so a later difference between A and B
        // comes from the operation that was given one of them. CenaD1 and CenaD2 do not fit their
        // margins, which shows whether they were recalculated.
        db.ExecSQL(QStringLiteral("UPDATE SCENIK SET NakupniCena = 10.2875, Marze = 0, Prirazka = 0, PocetMistZ = -1, "
                                  "ZaokrNahoruZ = 1, MarzeD1 = 10, CenaD1 = 1, MarzeD2 = 10, CenaD2 = 2, "
                                  "ProdejniCena = 50"));
        srMovements(dm, "A", {{1, 4, 3}, {2, -1, 3}});
        QString error;

        // the card's round-up setting applies: 10.2875 × 1.2 = 12.345 gives 12.4
        ASSERT_TRUE(PrepocetProdejnichCen(dm, {QStringLiteral("HL"), QStringLiteral("A")}, {false, 20, {}}, error))
            << error.toStdString();
        TStockRecord a = srCardOf(dm, "A");
        EXPECT_DOUBLE_EQ(a.Number("ProdejniCena"), 12.4);
        // The dealer price is built on the selling price already rounded. Taken from the unrounded
        // 12.345 it would be 13.58 and round up to 13.6, not 13.7.
        EXPECT_DOUBLE_EQ(a.Number("CenaD1"), 13.7); // 12.4 × 1.1 = 13.64, up
        // The call was given the key of A, so B keeps the price it was seeded with.
        EXPECT_DOUBLE_EQ(srCardOf(dm, "B").Number("ProdejniCena"), 50);

        // margin value 0 and D1 5 added: only MarzeD1 and CenaD1 change
        ASSERT_TRUE(PrepocetProdejnichCen(dm, {QStringLiteral("HL"), QStringLiteral("B")}, {true, 0, {5, 0, 0, 0}},
                                          error));
        const TStockRecord b = srCardOf(dm, "B");
        EXPECT_DOUBLE_EQ(b.Number("MarzeD1"), 15);
        // With the first option true, the figures are added to the card's own margins: 10 + 5 =
        // 15, and 50 × 1.15 = 57.5 from the present selling price.
        EXPECT_DOUBLE_EQ(b.Number("CenaD1"), 57.5);
        // An addition of 0 means that the price is left alone, not recalculated with its old
        // margin; that would have given 50 × 1.1 = 55.
        EXPECT_DOUBLE_EQ(b.Number("CenaD2"), 2);
        EXPECT_DOUBLE_EQ(b.Number("ProdejniCena"), 50);

        // a card without movements is recounted to 0, not emptied
        ASSERT_TRUE(PrepocetStavuSkladu(dm, {}, error)) << error.toStdString();
        // The empty key recounts the whole price list. For A the signed quantities give 4 - 1 = 3
        // in place of the seeded 99.
        EXPECT_DOUBLE_EQ(srCardOf(dm, "A").Number("Mnozstvi"), 3);
        // NULL is tested on its own because reading a number need not tell an empty column from a
        // stored 0.
        EXPECT_FALSE(db.SelectValue(QStringLiteral("SELECT Mnozstvi FROM SCENIK WHERE PolozkaSkladu = 'B'")).isNull());
        EXPECT_DOUBLE_EQ(srCardOf(dm, "B").Number("Mnozstvi"), 0);

        ASSERT_TRUE(NaplnSkladovouCenu(dm, {QStringLiteral("HL"), QStringLiteral("B")}, error));
        // The purchase price is taken over as it is, without the rounding to tenths that the card
        // uses for its selling prices.
        EXPECT_DOUBLE_EQ(srCardOf(dm, "B").Number("SkladovaCena"), 10.2875);
        // The 99 also shows that the recount before this changed the quantity and left the stock
        // price alone.
        EXPECT_DOUBLE_EQ(srCardOf(dm, "A").Number("SkladovaCena"), 99);
    });
}

// The writers' refusals come back as text; a record is stamped with the current user whatever the caller
// passed.
TEST_F(StockRules, WritersAnswerWithTheirReasons)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM SSKLADY")); // without a new company's own warehouses
        QString error;
        // Creates the record that the first refusal below runs into and that the later change
        // works on.
        ASSERT_TRUE(WriteSklad(dm, QStringLiteral("00002"), true, {{"Nazev", QStringLiteral("Sklad 2")}}, error))
            << error.toStdString();
        struct Row
        {
            const char *Name;
            // Runs one writer and passes its reason out through the argument, so writers with
            // different keys and fields fit in one table.
            std::function<bool(QString &)> Write;
            QString Error;
        } rows[] = {
            {"a new warehouse that exists",
             [&](QString &e) { return WriteSklad(dm, QStringLiteral("00002"), true, {}, e); }, ZaznamJizExistujeText()},
            {"a change of a reservation that does not exist",
             [&](QString &e) {
                 return WriteRezervace(dm, {QStringLiteral("OV"), QStringLiteral("1"), QStringLiteral("O"), 1}, false,
                                       {{"Mnozstvi", 2}}, e);
             },
             ZaznamNeexistujeText()},
            {"a change of a card that does not exist",
             [&](QString &e) { return WriteCenik(dm, QStringLiteral("HL"), QStringLiteral("X"), false, {}, e); },
             ZaznamNeexistujeText()},
        };
        for (const Row &row : rows) {
            SCOPED_TRACE(row.Name);
            QString e;
            EXPECT_FALSE(row.Write(e));
            EXPECT_EQ(e, row.Error);
        }
        // Of the two fields passed, PristiCislo must be stored and UID must not. Nazev is not
        // passed and has to keep its value, so a change writes the given fields and does not reset
        // the rest.
        ASSERT_TRUE(WriteSklad(dm, QStringLiteral("00002"), false, {{"UID", 4711}, {"PristiCislo", QStringLiteral("7")}},
                               error));
        TStockRecord sklad;
        ASSERT_TRUE(GetSklad(dm, QStringLiteral("00002"), sklad));
        EXPECT_EQ(sklad.Text("Nazev"), QStringLiteral("Sklad 2"));
        EXPECT_EQ(sklad.Text("PristiCislo"), QStringLiteral("7"));
        // Shows that the caller's number was not taken; which user's number is stored instead is
        // not compared.
        EXPECT_NE(sklad.Integer("UID"), 4711);
    });
}

// The writers lock the record as the price-list window's edit does, so that a card another user is editing
// is refused with that user's name and stays as it was, and one the window edits here is refused there.
TEST_F(StockRules, AWriterTakesTheLockAWindowsEditTakes)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, Mnozstvi) VALUES "
                                         "('HL', 'MOUKA', 'Mouka', 5)"));
        // Kept for two uses: the recording hook passes its calls on to it, and it is put back once
        // the refusal has been provoked.
        const TLockHooks own = dm.dbS()->LockHooks();
        QStringList asked;
        TLockHooks hooks = own;
        hooks.LockRecord = [&](const QString &folder, const QString &table, const QString &key) {
            asked << table + QLatin1Char(':') + key;
            // A hook may be unset, and calling an empty std::function throws.
            if (own.LockRecord)
                own.LockRecord(folder, table, key);
        };
        dm.dbS()->SetLockHooks(hooks);
        TFTable &cenik = *dm.taCenik;
        cenik.Refresh();
        ASSERT_TRUE(cenik.Locate(QStringLiteral("PolozkaSkladu"), QStringLiteral("MOUKA")));
        // Edit takes the lock and Cancel ends the edit without a change. This records the key the
        // window asks for, the first entry in the list.
        cenik.Edit();
        cenik.Cancel();
        QString error;
        EXPECT_TRUE(WriteCenik(dm, QStringLiteral("HL"), QStringLiteral("MOUKA"), false, {{"Mnozstvi", 7}}, error))
            << error.toStdString();
        // One lock from the window and one from the writer. It is an ASSERT because the next line
        // reads both entries and would go out of range with fewer.
        ASSERT_EQ(asked.size(), 2);
        EXPECT_EQ(asked.at(1), asked.at(0)) << "the writer's lock is the window's";

        // From here a lock request fails as if another user held the record. The writer has to
        // turn the exception into a returned error, since the call below expects false and a text.
        hooks.LockRecord = [](const QString &, const QString &table, const QString &) {
            throw EDBEngineError::recordLocked(table, QStringLiteral("Novák"));
        };
        dm.dbS()->SetLockHooks(hooks);
        EXPECT_FALSE(WriteCenik(dm, QStringLiteral("HL"), QStringLiteral("MOUKA"), false, {{"Mnozstvi", 9}}, error));
        dm.dbS()->SetLockHooks(own);
        EXPECT_EQ(error, ZaznamBlokovanText(QStringLiteral("Novák")));
        // The 7 comes from the first, successful write; the refused 9 must not have reached the
        // card.
        EXPECT_DOUBLE_EQ(srCardOf(dm, "MOUKA").Number("Mnozstvi"), 7);
    });
}

// A transfer whose second card is gone cannot be deleted half: the first card and both movements stay.
TEST_F(StockRules, AFailedDeleteLeavesEverythingAsItWas)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        srOceneni(dm, true);
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, Mnozstvi, SkladovaCena) "
                                         "VALUES ('HL', 'A', 'Cukr', 0, 0), ('HL', 'B', 'Cukr', 0, 0)"));
        // The same structure serves for both movements. Between the two writes only the item
        // number and the card change, so they belong to one document and differ in KlicPol.
        TPohybPolozky p;
        p.Polozka = {QStringLiteral("SO"), QStringLiteral("5"), QStringLiteral("SO"), 1};
        p.Sklad = QStringLiteral("HL");
        p.PolozkaSkladu = QStringLiteral("A");
        p.Mnozstvi = 6;
        p.AditMnozstvi = 6;
        p.JednotkovaCena = 2;
        p.Datum = QDate(2026, 3, 1);
        QString error, warning;
        // Writing the movement also moves the card's stock from 0 to 6, which is the figure the
        // failed delete must leave in place.
        ASSERT_TRUE(WritePohybPolozky(dm, p, error, warning)) << error.toStdString() << warning.toStdString();
        p.Polozka.KlicPol = 2;
        p.PolozkaSkladu = QStringLiteral("B");
        ASSERT_TRUE(WritePohybPolozky(dm, p, error, warning)) << error.toStdString() << warning.toStdString();
        // Removes the card by SQL and leaves its movement, so the delete finds a movement whose
        // card cannot be corrected.
        dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM SCENIK WHERE PolozkaSkladu = 'B'"));

        QString message;
        // Item 1 is named in the key and item 2 in the last argument. Card A still exists, so the
        // failure comes from the second item, as the message naming B shows.
        EXPECT_FALSE(DeletePohybyPolozky(dm, {QStringLiteral("SO"), QStringLiteral("5"), QStringLiteral("SO"), 1}, true,
                                         2, message));
        EXPECT_EQ(message, KartaNenalezenaText(QStringLiteral("B")));
        // If the first half of the delete had been kept, A would be back at 0 and one movement
        // would remain.
        EXPECT_DOUBLE_EQ(srCardOf(dm, "A").Number("Mnozstvi"), 6);
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SPOHYBY WHERE DoklCislo = '5'")).toInt(), 2);
    });
}

// The rules of the warehouse and movement-type lists.
TEST_F(StockRules, WarehousesAndMovementTypes)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TFTable &sklady = *dm.taSklady;
        sklady.ConfirmUsrDelete = false;
        sklady.Append();
        // Append alone fills these defaults, before any field is entered.
        EXPECT_EQ(sklady.FieldByName(QStringLiteral("PristiCislo"))->AsString(), QStringLiteral("00001"));
        EXPECT_TRUE(sklady.FieldByName(QStringLiteral("Uctovat"))->AsBoolean());
        sklady.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("PEK"));
        PostWithoutConfirm(sklady);

        // a warehouse with a card cannot be deleted; without one it can
        srCard(dm, "A");
        // srCard writes into HL, so the card is moved to the warehouse under test.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SCENIK SET Sklad = 'PEK'"));
        ASSERT_TRUE(sklady.Locate(QStringLiteral("Sklad"), QStringLiteral("PEK")));
        // The refusal comes as an exception after the message has been shown, and the warehouse
        // stays, as the later Locate needs it.
        EXPECT_ANY_THROW(sklady.Delete());
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Sklad nelze smazat, protože je použitý v ceníkových kartách. "
                                                        "Odstraňte ceníkové karty ze skladu."));
        dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM SCENIK"));
        sklady.Refresh();
        ASSERT_TRUE(sklady.Locate(QStringLiteral("Sklad"), QStringLiteral("PEK")));
        sklady.Delete();
        EXPECT_FALSE(sklady.Locate(QStringLiteral("Sklad"), QStringLiteral("PEK")));

        // an opening stock must be a receipt; in single-entry books no account is asked
        TFTable &typy = *dm.taTypyPoh;
        dm.taSklPar->Edit(); // before the unsaved movement type, which would refuse it
        typy.Append();
        typy.FieldByName(QStringLiteral("TypPohybu"))->SetAsString(QStringLiteral("PS"));
        typy.FieldByName(QStringLiteral("PocStav"))->SetAsBoolean(true);
        typy.FieldByName(QStringLiteral("Prijem"))->SetAsBoolean(false);
        TCheckList errors;
        // The check returns true when it found errors, so true here means that the record is
        // refused.
        EXPECT_TRUE(CheckTypyPohErrors(dm, errors, nullptr));
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors[0].Text, QStringLiteral("Počáteční stav může být pouze příjem. Změňte výdej na příjem"));
        typy.FieldByName(QStringLiteral("Prijem"))->SetAsBoolean(true);
        // The list is used again and has to be empty before the second check.
        errors.clear();
        EXPECT_FALSE(CheckTypyPohErrors(dm, errors, nullptr));

        // the guard names every unsaved list, stock parameters first
        QString names;
        // The stock parameters are being edited and the movement type is a new unsaved record, so
        // both states count as unsaved. The separator checked next proves that at least two names
        // were collected.
        EXPECT_TRUE(CollectUnsavedLists(dm, names));
        EXPECT_TRUE(names.contains(QStringLiteral(", "))) << names.toStdString();
        EXPECT_LT(names.indexOf(TableDisplayLabel(*dm.taSklPar)), names.indexOf(TableDisplayLabel(*dm.taTypyPoh)));
        dm.taSklPar->Cancel();
        typy.Cancel();
        names.clear();
        // Cancelling both leaves nothing to report, and the answer turns to false.
        EXPECT_FALSE(CollectUnsavedLists(dm, names));
    });
}

// The names and figures the movement list shows.
TEST(StockMovements, NamesAndMargins)
{
    const struct
    {
        const char *Name;
        bool PocatecniStav, Prevod;
        int SmerToku;
        const char *Operace;
    } operations[] = {
        {"an opening state", true, true, 1, "Počáteční stav"},
        {"the receipt side of a transfer", false, true, 1, "Převod mezi sklady příjem"},
        {"a transfer without a direction counts as its issue side", false, true, 0, "Převod mezi sklady výdej"},
        {"a receipt", false, false, 1, "Příjem na sklad"},
        {"an issue", false, false, -1, "Výdej ze skladu"},
    };
    // The arguments are weighed in order: an opening state wins even with the transfer flag set,
    // then a transfer, and the direction decides within what is left. For a transfer, a direction
    // of 0 falls to the issue side.
    for (const auto &row : operations)
        EXPECT_EQ(NazevOperacePohybu(row.PocatecniStav, row.Prevod, row.SmerToku), QString::fromUtf8(row.Operace))
            << row.Name;

    const struct
    {
        const char *Agenda, *Nazev;
    } agendas[] = {{"PF", "Přijaté faktury"}, {"VF", "Vydané faktury"}, {"SO", "Skladové operace"},
                   {"O", "Objednávky"},       {"", "Neurčeno"},         {"so", "Neurčeno"}};
    // Codes are compared exactly, so "so" in lower case is not the stock agenda and gets the same
    // name as an empty code.
    for (const auto &row : agendas)
        EXPECT_EQ(NazevAgendyPohybu(QString::fromLatin1(row.Agenda)), QString::fromUtf8(row.Nazev)) << row.Agenda;

    const struct
    {
        const char *Name;
        int SmerToku;
        double JednotkovaCena, Zakl, SkladovaCena, Zisk;
    } margins[] = {
        {"an issue of pieces at 150 with a stock price of 100", -1, 150, 1, 100, 50},
        {"the same figures on a receipt", 1, 150, 1, 100, 0},
        {"an issue of boxes of 12 at 1,320", -1, 1320, 12, 100, 10},
        {"a unit without base units", -1, 150, 0, 100, 0},
    };
    // The margin is per base unit: a box at 1,320 holding 12 gives 110 a piece, less the stock
    // price of 100 leaves 10. A receipt earns nothing and gives 0, and a factor of 0 gives 0
    // instead of a division.
    for (const auto &row : margins)
        EXPECT_DOUBLE_EQ(ZiskPohybu(row.SmerToku, row.JednotkovaCena, row.Zakl, row.SkladovaCena), row.Zisk) << row.Name;
}

// The movement list computes its fields from the stored movement.
TEST_F(StockRules, TheMovementListsCalculatedFields)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // The document series is SO but the agenda is O, so the agenda's name below can come only
        // from the agenda field.
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SPOHYBY (Klic, DoklRada, DoklCislo, Agenda, KlicPol, Sklad, "
                                         "PolozkaSkladu, SmerToku, Mnozstvi, ZaklJednVJedn, JednotkovaCena, SkladovaCena, "
                                         "Zauctovano) VALUES (1, 'SO', '1', 'O', 1, 'HL', 'A', -1, 2, 12, 1320, 100, 1)"));
        TFTable &pohyby = *dm.taPohyby;
        pohyby.Refresh();
        ASSERT_TRUE(pohyby.Locate(QStringLiteral("Klic"), 1));
        // The direction signs the change of stock, -1 × 2 × 12 = -24, but not the money: the total
        // is 2 × 1,320 = 2,640 and the margin 10 × 24 base units = 240.
        EXPECT_DOUBLE_EQ(pohyby.FieldByName(QStringLiteral("caUpdateMnozstvi"))->AsFloat(), -24);
        EXPECT_DOUBLE_EQ(pohyby.FieldByName(QStringLiteral("caCelkem"))->AsFloat(), 2640);
        EXPECT_DOUBLE_EQ(pohyby.FieldByName(QStringLiteral("caZisk"))->AsFloat(), 10);
        EXPECT_DOUBLE_EQ(pohyby.FieldByName(QStringLiteral("caZiskCelkem"))->AsFloat(), 240);
        EXPECT_EQ(pohyby.FieldByName(QStringLiteral("caNazevAgendy"))->AsString(), QStringLiteral("Objednávky"));
        EXPECT_EQ(pohyby.FieldByName(QStringLiteral("CaNazevOperace"))->AsString(), QStringLiteral("Výdej ze skladu"));
        EXPECT_EQ(pohyby.FieldByName(QStringLiteral("CaUctovanoText"))->AsString(), QStringLiteral("Zaúčtováno"));
    });
}

TEST(StockPriceList, ItemTypeNames)
{
    const struct
    {
        const char *Typ, *Nazev;
    } rows[] = {{"Z", "Zboží"},   {"V", "Výrobek"}, {"M", "Materiál"}, {"P", "Polotovar"}, {"O", "Obal"},
                {"L", "Služba"},  {"S", "Sestava"}, {"N", "Neurčeno"}, {"z", "Neurčeno"},  {"", "Neurčeno"},
                {"ZV", "Neurčeno"}};
    // Anything but an exact one-letter code gets the fallback name. "ZV" shows that the whole text
    // is compared and not its first letter.
    for (const auto &row : rows)
        EXPECT_EQ(NazevTypuPolozky(QString::fromLatin1(row.Typ)), QString::fromUtf8(row.Nazev)) << row.Typ;
}

// The card's rules as the price list saves, checks and deletes it.
TEST_F(StockRules, PriceListCards)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TDatabase &db = *dm.dbS();
        db.ExecSQL(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev, Uctovat, PristiCislo) VALUES ('HL', 'Hlavní', 0, "
                                  "'00099')"));
        TFTable &cenik = *dm.taCenik;
        cenik.ConfirmUsrPost = false;
        cenik.ConfirmUsrDelete = false;
        // Adds one card the way a user would, by filling the fields of a new record and posting
        // it. The two defaults are checked straight after Append, before the type is set, because
        // the type can change GenerovatPohyb.
        const auto save = [&](const char *polozka, const char *typ) {
            cenik.Append();
            EXPECT_TRUE(FieldOf(cenik, "GenerovatPohyb").AsBoolean());
            EXPECT_FALSE(FieldOf(cenik, "Prepocet").AsBoolean());
            FieldOf(cenik, "Sklad").SetAsString(QStringLiteral("HL"));
            FieldOf(cenik, "PolozkaSkladu").SetAsString(QString::fromLatin1(polozka));
            FieldOf(cenik, "TypPolozky").SetAsString(QString::fromLatin1(typ));
            FieldOf(cenik, "Nazev").SetAsString(QStringLiteral("Mouka"));
            cenik.Post();
        };
        // Reads the warehouse afresh at each call, because posting a card may have moved its
        // counter.
        const auto nextNumber = [&] {
            TStockRecord sklad;
            GetSklad(dm, QStringLiteral("HL"), sklad);
            return sklad.Text("PristiCislo");
        };
        save("00099", "Z");
        // The card took the number the warehouse was offering, so the counter moves on and keeps
        // its five digits: 00099 becomes 00100.
        EXPECT_EQ(nextNumber(), QStringLiteral("00100"));
        save("A-1", "L");
        // A code of the user's own does not use up a number, so the counter stays.
        EXPECT_EQ(nextNumber(), QStringLiteral("00100"));
        EXPECT_FALSE(FieldOf(cenik, "GenerovatPohyb").AsBoolean()) << "a service writes no movements";

        // a type a program stored in lower case fails the check
        ASSERT_TRUE(cenik.Locate(QStringLiteral("PolozkaSkladu"), QStringLiteral("00099")));
        // The edit opened here stays open until the Cancel after the price defaults. The types,
        // rates and prices set in between are never stored.
        cenik.Edit();
        FieldOf(cenik, "TypPolozky").SetAsString(QStringLiteral("z"));
        TCheckList errors;
        EXPECT_TRUE(CheckCenikErrors(dm, errors, nullptr));
        FieldOf(cenik, "TypPolozky").SetAsString(QStringLiteral("Z"));
        errors.clear();
        EXPECT_FALSE(CheckCenikErrors(dm, errors, nullptr));

        // a VAT rate of 0 or valid today passes, an old one is warned about
        double zakladni = 0, snizena = 0;
        // Today's rates are looked up instead of written into the cases, so the passing case
        // follows the calendar. The old-rate cases rely on 19 and 9 not being valid on the day of
        // the run.
        ASSERT_TRUE(GetSazbyDph(QDate::currentDate(), zakladni, snizena));
        ASSERT_TRUE(dm.Company().PlatDPH());
        const struct
        {
            const char *Name;
            double Prodej, Nakup;
            int Warnings;
        } rates[] = {{"both rates 0", 0, 0, 0},
                     {"the standard and the reduced rate", zakladni, snizena, 0},
                     {"an old rate on the sale", 19, 0, 1},
                     {"an old rate on both sides", 9, 9, 2}};
        // The two sides are checked separately: 19 on the sale alone gives one warning, 9 on both
        // gives two. The list is created anew for each case, so counts do not add up.
        for (const auto &row : rates) {
            FieldOf(cenik, "ESazbaDPHp").SetAsFloat(row.Prodej);
            FieldOf(cenik, "ESazbaDPHn").SetAsFloat(row.Nakup);
            TCheckList warnings;
            CheckCenikWarnings(dm, warnings, nullptr);
            EXPECT_EQ(warnings.size(), row.Warnings) << row.Name;
        }

        // the defaults of the selling and dealer prices
        TField &prodejni = FieldOf(cenik, "ProdejniCena");
        prodejni.SetAsFloat(77);
        FieldOf(cenik, "Marze").Clear();
        FieldOf(cenik, "Prirazka").Clear();
        // With neither a margin nor a markup there is nothing to calculate from, and the default
        // is the price the card already has.
        EXPECT_EQ(GetCenikDefaultValue(dm, prodejni).toDouble(), 77);
        FieldOf(cenik, "Marze").SetAsFloat(20);
        FieldOf(cenik, "NakupniCena").SetAsFloat(100);
        FieldOf(cenik, "PocetMistZ").SetAsInteger(0);
        // 100 with a margin of 20 per cent gives 120 in whole units. The next setting, 10.2875 ×
        // 1.2 = 12.345 rounded up to tenths, gives 12.4, the same figure the bulk recalculation
        // reaches.
        EXPECT_EQ(GetCenikDefaultValue(dm, prodejni).toDouble(), 120);
        FieldOf(cenik, "NakupniCena").SetAsFloat(10.2875);
        FieldOf(cenik, "PocetMistZ").SetAsInteger(-1);
        FieldOf(cenik, "ZaokrNahoruZ").SetAsBoolean(true);
        EXPECT_DOUBLE_EQ(GetCenikDefaultValue(dm, prodejni).toDouble(), 12.4);
        cenik.Cancel();

        // a card with movements keeps its number; one without may change it
        srMovements(dm, "00099", {{1, 2, 3}});
        ASSERT_TRUE(cenik.Locate(QStringLiteral("PolozkaSkladu"), QStringLiteral("00099")));
        cenik.Edit();
        FieldOf(cenik, "Nazev").SetAsString(QStringLiteral("Mouka hladká"));
        // The refusal comes when the field is set, not at Post. The number returns to its old
        // value while the edit stays open with the changed name, so the user's other entries are
        // not lost.
        EXPECT_ANY_THROW(FieldOf(cenik, "PolozkaSkladu").SetAsString(QStringLiteral("00200")));
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("V ceníku nelze změnit číslo položky. Položku můžete smazat a vytvořit novou."));
        EXPECT_EQ(FieldOf(cenik, "PolozkaSkladu").AsString(), QStringLiteral("00099"));
        EXPECT_EQ(FieldOf(cenik, "Nazev").AsString(), QStringLiteral("Mouka hladká"));
        cenik.Cancel();
        ASSERT_TRUE(cenik.Locate(QStringLiteral("PolozkaSkladu"), QStringLiteral("A-1")));
        cenik.Edit();
        // Accepted because A-1 has no movements. The edit is cancelled afterwards, so the card can
        // still be found as A-1 for the delete at the end.
        FieldOf(cenik, "PolozkaSkladu").SetAsString(QStringLiteral("A-2"));
        cenik.Cancel();

        // a card with a reservation and no movement cannot be deleted
        db.ExecSQL(QStringLiteral("DELETE FROM SPOHYBY"));
        // The movements have just been deleted, so the reservation alone holds the card. The text
        // shown is the one about movements in this case too.
        db.ExecSQL(QStringLiteral("INSERT INTO SREZERV (Klic, Sklad, PolozkaSkladu, DoklRada, DoklCislo, Agenda, "
                                  "KlicPol, Mnozstvi) VALUES (1, 'HL', '00099', 'OV', '1', 'O', 1, 2)"));
        ASSERT_TRUE(cenik.Locate(QStringLiteral("PolozkaSkladu"), QStringLiteral("00099")));
        EXPECT_ANY_THROW(cenik.Delete());
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Skladovou položku nelze smazat, protože má skladové pohyby. "
                                                        "Odstraňte nejprve pohyby."));
        ASSERT_TRUE(cenik.Locate(QStringLiteral("PolozkaSkladu"), QStringLiteral("A-1")));
        // A-1 has neither a movement nor a reservation, so its delete goes through.
        cenik.Delete();
        EXPECT_FALSE(cenik.Locate(QStringLiteral("PolozkaSkladu"), QStringLiteral("A-1")));
    });
}

// A card's goods code brings its supplementary unit and the unit its name, the coefficient cleared for the
// user to enter; a company that does not report Intrastat gets nothing filled in.
TEST_F(StockRules, ACardsIntrastatDataFollowsItsGoodsCode)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TDatabase &db = *dm.dbS();
        // Removes these codes first, so that the rows inserted next are the ones the lookup finds,
        // with the units this test expects.
        db.ExecSQL(QStringLiteral("DELETE FROM SKODYKN WHERE KodKN IN ('27101999', '84713000', '01012100')"));
        db.ExecSQL(QStringLiteral("INSERT INTO SKODYKN (KodKN, Popis, DoplnJedn) VALUES ('27101999', 'Oleje', "
                                  "'ZZZ'), ('84713000', 'Počítače', 'PCE'), ('01012100', 'Koně', '')"));
        srCard(dm, "00001");
        TFTable &cenik = *dm.taCenik;
        cenik.Refresh();
        // Switches Intrastat reporting in the company record through the dataset, so the rule sees
        // the new setting without a refresh.
        const auto reports = [&](bool intrastat) {
            dm.dmL().taFirma->Edit();
            dm.dmL().taFirma->FieldByName(QStringLiteral("Intrastat"))->SetAsBoolean(intrastat);
            dm.dmL().taFirma->Post();
        };
        const struct
        {
            const char *Name;
            bool Intrastat;
            const char *Kod;
            // What the card must hold after the code is set. The first four cases clear the
            // coefficient and replace the old unit, with an empty one if the code has none or is
            // not listed; the last keeps KGM, Kilogram and 5 untouched.
            const char *DoplMJ, *Text;
            double Koef;
        } rows[] = {
            {"a code without a supplementary unit", true, "27101999", "ZZZ", "Bez doplňkové jednotky", 0},
            {"a code with pieces", true, "84713000", "PCE", "Počet kusů", 0},
            {"a code whose unit is empty", true, "01012100", "", "", 0},
            {"a code not listed", true, "99999999", "", "", 0},
            {"a company without Intrastat", false, "84713000", "KGM", "Kilogram", 5},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            reports(row.Intrastat);
            ASSERT_TRUE(cenik.Locate(QStringLiteral("PolozkaSkladu"), QStringLiteral("00001")));
            cenik.Edit();
            // what the card held before, as a user left it
            FieldOf(cenik, "IntraDoplMJ").SetAsString(QStringLiteral("KGM"));
            FieldOf(cenik, "IntraDopMJText").SetAsString(QStringLiteral("Kilogram"));
            FieldOf(cenik, "IntraKoefMJ").SetAsFloat(5);
            // The code is set last because setting it triggers the filling. Values entered after
            // it would overwrite the result being checked.
            FieldOf(cenik, "IntraKod").SetAsString(QString::fromLatin1(row.Kod));
            EXPECT_EQ(FieldOf(cenik, "IntraDoplMJ").AsString(), QString::fromUtf8(row.DoplMJ));
            EXPECT_EQ(FieldOf(cenik, "IntraDopMJText").AsString(), QString::fromUtf8(row.Text));
            EXPECT_EQ(FieldOf(cenik, "IntraKoefMJ").AsFloat(), row.Koef);
            // Drops the edit, so the next case starts from the stored card.
            cenik.Cancel();
        }
    });
}

namespace {

// The till price of a card kept without VAT adds the VAT of the company's settings, by the statutory
// rounding (the company's own rounding code is not the price list's), then rounds to haléře.
TEST_F(StockRules, TheTillPriceAddsTheVatOfTheCompanysSettings)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        for (const CompanyVatCase &c : kCompanyVatCases) {
            // The shared table also holds cases with other rounding, which this price does not
            // follow, so they are passed over.
            if (!c.Statutory())
                continue;
            SCOPED_TRACE(c.name);
            dm.dmL().dbS()->ExecSQL(QStringLiteral("UPDATE LFIRMA SET ZaokDPHNahoru = ?, DPHSlovensko = ?"),
                                    {c.nahoru, c.slovensko});
            // The order matters: SQL changes the row, the refresh brings it into the dataset, and
            // the call after it tells the module that the settings changed. Without these two
            // steps a case could be calculated with the settings of the one before.
            dm.dmL().taFirma->Refresh();
            dm.dmL().FirmaSettingsChanged();
            // The -2 asks for hundredths. The expected price is the base plus the VAT given by the
            // case, compared with a tolerance because the sum is in floating point.
            EXPECT_NEAR(CenaPokladna(dm, c.zaklad, c.sazba, -2, false, true), c.zaklad + c.dph, 1e-9);
        }
    });
}

} // namespace
