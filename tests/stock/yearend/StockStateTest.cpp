/*
 * Checks how the stock at a date is worked out from the movements: quantity, average price and
 * value of each card, and the points where a card went below zero. The first test feeds cards and
 * movements in by SQL, calls StavSkladuKDatu and compares the result as lines of text, so the
 * order of the rows counts too. The second passes the result on to ZapisStavSkladu and reads the
 * work tables back with SQL.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/yearend/StockState.h"

#include "data/ProgramFolders.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"

namespace {

using StockState = StockProgram;

// Adit carries its own sign, and the direction SmerToku is derived from it: 10 is stored with 1,
// -5 with -1. The issues in the cases give 0 as Cena because they take the running average.
struct StMovement
{
    const char *Sklad, *Polozka;
    QDate Datum;
    double Adit, Cena; // a receipt when Adit > 0
};

// Cards of flour and salt in HL and of flour in P2; the stock valued or not; the movements given.
void stFixture(TdmS &dm, bool oceneni, std::initializer_list<StMovement> movements)
{
    // Only SPARAMSKL is emptied here. A caller that runs this again must first delete the cards
    // and movements, as the first test does, since the cards are inserted again and the keys
    // restart at 1.
    TDatabase &db = *dm.dbS();
    db.ExecSQL(QStringLiteral("DELETE FROM SPARAMSKL"));
    db.ExecSQL(QStringLiteral("INSERT INTO SPARAMSKL (ID, OceneniSkladu) VALUES (1, ?)"), {oceneni});
    dm.taSklPar->Refresh();
    // The card price 99 matches no movement price, so a 99 in a result can only have come from the
    // card.
    db.ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, Ucet, SkladovaCena) "
                              "VALUES ('HL', 'MOUKA', 'Mouka', 'Z', 'kg', '132', 99), ('HL', 'SUL', 'Sůl', 'Z', 'kg', "
                              "'132', 99), ('P2', 'MOUKA', 'Mouka', 'Z', 'kg', '132', 99)"));
    int klic = 1;
    for (const StMovement &m : movements) {
        db.ExecSQL(QStringLiteral("INSERT INTO SPOHYBY (Klic, Sklad, PolozkaSkladu, Datum, SmerToku, AditMnozstvi, "
                                  "SkladovaCena) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {klic++, QString::fromLatin1(m.Sklad), QString::fromLatin1(m.Polozka), m.Datum, m.Adit > 0 ? 1 : -1,
                    m.Adit, m.Cena});
    }
}

QDate stDay(int day)
{
    return QDate(2026, 3, day);
}

// The default number format of arg keeps six significant digits, which hides binary rounding
// noise: 1 - 1.0000005 prints as -5e-07.
QString stRow(const TStavKarty &k)
{
    return QStringLiteral("%1/%2 %3 @ %4 = %5")
        .arg(k.Sklad, k.PolozkaSkladu)
        .arg(k.Mnozstvi)
        .arg(k.SkladovaCena)
        .arg(k.CelkemSkl);
}

QString stError(const TZapornyStav &z)
{
    return QStringLiteral("%1/%2 %3 %4").arg(z.Sklad, z.PolozkaSkladu, z.Datum.toString(Qt::ISODate)).arg(z.Mnozstvi);
}

} // namespace

// The state at a date, case by case: its rows and its negative points.
TEST_F(StockState, TheStateOfEachCardAtTheDate)
{
    // In the first case the receipts average to (10*10 + 10*20) / 20 = 15, and the issue of 5
    // leaves 15 pieces worth 225. In the case below zero the stock runs 2, -3, -4, 6: two errors,
    // both dated 2 March, the card's first movement, and not the day it went negative. Where -5 is
    // followed by 5 at 7, the stock is 0 and the average becomes 7, so the next issue of 2 leaves
    // -2 worth -14. Without valuation the price is the card's 99 but the value is 4 * 15 = 60.
    struct Case
    {
        const char *name;
        bool oceneni;
        std::vector<StMovement> movements;
        const char *sklad; // empty: all warehouses
        QStringList rows, errors;
    } cases[] = {
        {"receipts average their prices, issues keep it", true,
         {{"HL", "MOUKA", stDay(1), 10, 10}, {"HL", "MOUKA", stDay(2), 10, 20}, {"HL", "MOUKA", stDay(3), -5, 0}},
         "",
         {QStringLiteral("HL/MOUKA 15 @ 15 = 225")},
         {}},
        {"a card whose movements sum to zero has no row", true,
         {{"HL", "MOUKA", stDay(1), 4, 10}, {"HL", "MOUKA", stDay(2), -4, 0}, {"HL", "SUL", stDay(2), 1, 3}},
         "",
         {QStringLiteral("HL/SUL 1 @ 3 = 3")},
         {}},
        {"below zero and back: one error per movement below, dated by the first movement", true,
         {{"HL", "MOUKA", stDay(2), 2, 10}, {"HL", "MOUKA", stDay(3), -5, 0}, {"HL", "MOUKA", stDay(4), -1, 0},
          {"HL", "MOUKA", stDay(5), 10, 10}},
         "",
         {QStringLiteral("HL/MOUKA 6 @ 10 = 60")},
         {QStringLiteral("HL/MOUKA 2026-03-02 -3"), QStringLiteral("HL/MOUKA 2026-03-02 -4")}},
        {"a stock of -0.0000005 is no error", true,
         {{"HL", "MOUKA", stDay(1), 1, 10}, {"HL", "MOUKA", stDay(2), -1.0000005, 0}},
         "",
         {QStringLiteral("HL/MOUKA -5e-07 @ 10 = -5e-06")},
         {}},
        {"a receipt that brings the stock to zero sets the average to its price", true,
         {{"HL", "MOUKA", stDay(1), -5, 0}, {"HL", "MOUKA", stDay(2), 5, 7}, {"HL", "MOUKA", stDay(3), -2, 0}},
         "",
         {QStringLiteral("HL/MOUKA -2 @ 7 = -14")},
         {QStringLiteral("HL/MOUKA 2026-03-01 -5"), QStringLiteral("HL/MOUKA 2026-03-01 -2")}},
        {"not valued: the card's price, the value still from the average", false,
         {{"HL", "MOUKA", stDay(1), 2, 10}, {"HL", "MOUKA", stDay(2), 2, 20}},
         "",
         {QStringLiteral("HL/MOUKA 4 @ 99 = 60")},
         {}},
        {"movements after the date are left out, those on it counted", true,
         {{"HL", "MOUKA", stDay(1), 2, 10}, {"HL", "MOUKA", stDay(10), 3, 10}, {"HL", "MOUKA", stDay(11), 100, 10}},
         "",
         {QStringLiteral("HL/MOUKA 5 @ 10 = 50")},
         {}},
        {"within a day receipts come before issues", true,
         {{"HL", "MOUKA", stDay(2), -4, 0}, {"HL", "MOUKA", stDay(2), 6, 10}},
         "",
         {QStringLiteral("HL/MOUKA 2 @ 10 = 20")},
         {}},
        {"one warehouse only", true,
         {{"HL", "MOUKA", stDay(1), 2, 10}, {"P2", "MOUKA", stDay(1), 3, 10}},
         "P2",
         {QStringLiteral("P2/MOUKA 3 @ 10 = 30")},
         {}},
        {"all warehouses, by warehouse and item", true,
         {{"P2", "MOUKA", stDay(1), 3, 10}, {"HL", "SUL", stDay(1), 1, 2}, {"HL", "MOUKA", stDay(1), 2, 10}},
         "",
         {QStringLiteral("HL/MOUKA 2 @ 10 = 20"), QStringLiteral("HL/SUL 1 @ 2 = 2"), QStringLiteral("P2/MOUKA 3 @ 10 = 30")},
         {}},
    };
    inCompany("P", [&] {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            TdmS &dm = dmS();
            TDatabase &db = *dm.dbS();
            // All cases share one company, so the movements and cards of the case before must go.
            // Otherwise its stock would add to this one, and the keys that restart at 1 would meet
            // the old ones.
            db.ExecSQL(QStringLiteral("DELETE FROM SPOHYBY"));
            db.ExecSQL(QStringLiteral("DELETE FROM SCENIK"));
            // Called without movements because it takes an initializer_list, which can't be made
            // from the vector in the case. The loop below inserts them in the same way.
            stFixture(dm, c.oceneni, {});
            int klic = 1;
            // Keys follow the order in the case, so an issue listed before a receipt of the same
            // day has the lower key. The receipt must still be counted first: 6 - 4 = 2 without an
            // error.
            for (const StMovement &m : c.movements)
                db.ExecSQL(QStringLiteral("INSERT INTO SPOHYBY (Klic, Sklad, PolozkaSkladu, Datum, SmerToku, "
                                          "AditMnozstvi, SkladovaCena) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                           {klic++, QString::fromLatin1(m.Sklad), QString::fromLatin1(m.Polozka), m.Datum,
                            m.Adit > 0 ? 1 : -1, m.Adit, m.Cena});
            const QString sklad = QString::fromLatin1(c.sklad);
            // The date is 10 March for each case, so a movement on day 10 counts and one on day 11
            // doesn't. An empty warehouse name goes together with the flag for all warehouses.
            const TStavSkladu stav = StavSkladuKDatu(dm, sklad, sklad.isEmpty(), stDay(10));
            QStringList rows, errors;
            for (const TStavKarty &k : stav.Karty)
                rows << stRow(k);
            for (const TZapornyStav &z : stav.Zaporne)
                errors << stError(z);
            // Lists are compared in order. Rows come by warehouse and then item, even where P2 was
            // inserted first.
            EXPECT_EQ(rows, c.rows);
            EXPECT_EQ(errors, c.errors);
        }
    });
}

// The work tables hold the state and the negative points, and a second run replaces the first's.
TEST_F(StockState, TheWorkTablesHoldTheState)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // Salt has only an issue, so its stock is -1. It must appear in both tables, as a row of
        // the state and as a negative point.
        stFixture(dm, true, {{"HL", "MOUKA", stDay(1), 2, 10}, {"HL", "SUL", stDay(1), -1, 0}});
        TDatabase &db = *dm.dbS();
        for (int run = 0; run < 2; ++run) {
            // Only the name of the state table is passed, yet the same call also writes the table
            // of negative points that is read below.
            ZapisStavSkladu(db, GetRunWorkDir(), QString::fromLatin1(kStavInventury),
                            StavSkladuKDatu(dm, QString(), true, stDay(10)));
            // These two serve only to build the table names for the SQL from folder and name. They
            // live inside the loop, so neither is left over when the second run writes the tables
            // again.
            TTable state(&db), errors(&db);
            state.SetDatabaseName(GetRunWorkDir());
            state.SetTableName(QString::fromLatin1(kStavInventury));
            errors.SetDatabaseName(GetRunWorkDir());
            errors.SetTableName(QString::fromLatin1(kChybyStavu));
            // Still 2 in the second run: rows added to those of the first would give 4.
            EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(GetSqlTableName(state))).toInt(), 2);
            EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT CELKEMSKL FROM %1 WHERE PolozkaSkladu = 'MOUKA'")
                                         .arg(GetSqlTableName(state)))
                          .toDouble(),
                      20);
            EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT Mnozstvi FROM %1").arg(GetSqlTableName(errors))).toDouble(), -1);
        }
    });
}
