/*
 * Checks the closing of a stock period, where UzaverkaSkladu replaces the documents and movements
 * up to a day with one opening receipt on the next. yeYear builds the books: yeStock writes the
 * master data by SQL, and yeDocument posts receipts and issues through the datasets, which creates
 * the movements and updates the cards. The tests then take the state, the cards and row counts
 * before and after the call and compare them. A successful closing must leave state and cards as
 * they were, and a refused or failed one must not change the books.
 */
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/yearend/StockState.h"
#include "stock/yearend/StockYearEnd.h"

#include "ledger/DataSetStates.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

namespace {

using StockYearEnd = StockProgram;

void yeExec(TdmS &dm, const QString &sql, const QVariantList &values = {})
{
    dm.dbS()->ExecSQL(sql, values);
}

double yeValue(TdmS &dm, const QString &sql, const QVariantList &values = {})
{
    return dm.dbS()->SelectValue(sql, values).toDouble();
}

// Series of receipts and issues, two warehouses, the movement types, flour and salt in HL, flour in P2.
void yeStock(TdmS &dm)
{
    // Existing rows are deleted first, so that the codes used by the tests are the only ones of
    // their kind. For LDOKLADY this covers just the agenda SO.
    yeExec(dm, QStringLiteral("DELETE FROM LDOKLADY WHERE Agenda = 'SO'"));
    yeExec(dm, QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
                              "('YP', 'Příjemky', 'SO', 'N', '0001'), ('YV', 'Výdejky', 'SO', 'R', '0001')"));
    yeExec(dm, QStringLiteral("DELETE FROM SSKLADY"));
    yeExec(dm, QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní'), ('P2', 'Pobočka')"));
    yeExec(dm, QStringLiteral("DELETE FROM STYPPOH"));
    // Only PSPMR has PocStav set, which makes it acceptable for an opening state. P01 is also a
    // receipt but lacks the flag, and the last test relies on that difference.
    yeExec(dm, QStringLiteral("INSERT INTO STYPPOH (TypPohybu, Nazev, Ucet, Prijem, Prevod, PocStav) VALUES "
                              "('P01', 'Nákup', '131', 1, 0, 0), ('V01', 'Prodej', '', 0, 0, 0), "
                              "('PSPMR', 'Počáteční stav', '701', 1, 0, 1)"));
    yeExec(dm, QStringLiteral("DELETE FROM SPARAMSKL"));
    yeExec(dm, QStringLiteral("INSERT INTO SPARAMSKL (ID, OceneniSkladu, PTypPohybuZ, VTypPohybuZ) "
                              "VALUES (1, 1, 'P01', 'V01')"));
    dm.taSklPar->Refresh();
    // Quantities and prices start at 0, so what yeCards later reads has come from the posted
    // documents.
    yeExec(dm, QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, Ucet, GenerovatPohyb, "
                              "Mnozstvi, SkladovaCena, Prepocet) VALUES "
                              "('HL', 'MOUKA', 'Mouka', 'Z', 'kg', '132', 1, 0, 0, 0), "
                              "('HL', 'SUL', 'Sůl', 'Z', 'kg', '132', 1, 0, 0, 0), "
                              "('P2', 'MOUKA', 'Mouka', 'Z', 'kg', '132', 1, 0, 0, 0)"));
    // These tables were filled by SQL, past the datasets, and the documents look up cards,
    // warehouses and movement types when they are typed.
    for (TFTable *t : {dm.taCenik, dm.taSklady, dm.taTypyPoh})
        t->Refresh();
    dm.SetConfirmUsr(false, false);
}

// A document of one item, typed as a user types it.
void yeDocument(TdmS &dm, const char *rada, const QDate &datum, const char *sklad, const char *polozka, double mnozstvi,
                double cena)
{
    // Collects the discrepancies that posting shows, so they can be reported as test failures with
    // their text.
    ShownDiscrepancies discrepancies;
    TFTable &h = *dm.taSklOperH;
    h.Append();
    // The new header isn't posted yet and so isn't counted: the first document of YP gets 1 and
    // the number YP0001. Counting works as long as no document of the series has been deleted.
    const int cislo = static_cast<int>(yeValue(dm, QStringLiteral("SELECT COUNT(*) FROM SKLOPERH WHERE DoklSRada = ?"),
                                               {QString::fromLatin1(rada)})) + 1;
    h.FieldByName(QStringLiteral("DoklSRada"))->SetAsString(QString::fromLatin1(rada));
    h.FieldByName(QStringLiteral("DokladS"))
        ->SetAsString(QString::fromLatin1(rada) + QStringLiteral("%1").arg(cislo, 4, 10, QLatin1Char('0')));
    // An invalid QTime gives midnight, so the document has a plain date and comparisons such as
    // KdyUskutUP <= '2026-03-31' include the whole day.
    h.FieldByName(QStringLiteral("KdyUskutUP"))->SetAsDateTime(QDateTime(datum, QTime()));
    try {
        h.Post();
    } catch (...) {
        // The exception alone may not say why the post was refused, so the collected texts are
        // added before it goes on to the test.
        for (const QStringList &shown : discrepancies.Shown)
            ADD_FAILURE() << shown.join(u'\n').toStdString();
        throw;
    }
    EXPECT_EQ(h.State(), dsBrowse);
    TFTable &p = *dm.taSklOperP;
    // The item sets no document key itself, so the header must already be posted and be the
    // current one.
    p.Append();
    p.FieldByName(QStringLiteral("Sklad"))->SetAsString(QString::fromLatin1(sklad));
    p.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QString::fromLatin1(polozka));
    p.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(mnozstvi);
    p.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(cena);
    p.Post();
    // A discrepancy counts as a failure even when both posts went through.
    for (const QStringList &shown : discrepancies.Shown)
        ADD_FAILURE() << shown.join(u'\n').toStdString();
}

// A year of documents: the first quarter closes, April stays.
void yeYear(TdmS &dm)
{
    // On 31 March flour in HL has 10 at 12 and 10 at 18 less 4, so 16 at an average of 15. P2
    // holds 3 at 8, and the salt is sold out. With the April receipt, HL has 21 at (16*15 + 5*20)
    // / 21 = 16.190476.
    yeStock(dm);
    yeDocument(dm, "YP", QDate(2026, 3, 2), "HL", "MOUKA", 10, 12);
    yeDocument(dm, "YP", QDate(2026, 3, 3), "P2", "MOUKA", 3, 8);
    yeDocument(dm, "YP", QDate(2026, 3, 4), "HL", "MOUKA", 10, 18);
    yeDocument(dm, "YV", QDate(2026, 3, 5), "HL", "MOUKA", 4, 15);
    yeDocument(dm, "YP", QDate(2026, 3, 6), "HL", "SUL", 2, 5);
    yeDocument(dm, "YV", QDate(2026, 3, 7), "HL", "SUL", 2, 5);
    yeDocument(dm, "YP", QDate(2026, 4, 2), "HL", "MOUKA", 5, 20);
}

// Prices are written with six decimals, so that tiny differences of floating-point arithmetic
// before and after the closing don't count. yeCards does the same.
QStringList yeState(TdmS &dm, const QDate &datum)
{
    QStringList rows;
    for (const TStavKarty &k : StavSkladuKDatu(dm, QString(), true, datum).Karty)
        rows << QStringLiteral("%1/%2 %3 @ %4").arg(k.Sklad, k.PolozkaSkladu).arg(k.Mnozstvi).arg(k.SkladovaCena, 0, 'f', 6);
    return rows;
}

// Reads the quantities and prices kept on the cards, where yeState works them out from the
// movements. The closing has to preserve both.
QStringList yeCards(TdmS &dm)
{
    QStringList rows;
    for (const char *key : {"HL/MOUKA", "HL/SUL", "P2/MOUKA"}) {
        const QStringList parts = QString::fromLatin1(key).split(u'/');
        rows << QStringLiteral("%1 %2 @ %3")
                    .arg(QString::fromLatin1(key))
                    .arg(yeValue(dm, QStringLiteral("SELECT Mnozstvi FROM SCENIK WHERE Sklad = ? AND PolozkaSkladu = ?"),
                                 {parts[0], parts[1]}))
                    .arg(yeValue(dm, QStringLiteral("SELECT SkladovaCena FROM SCENIK WHERE Sklad = ? AND PolozkaSkladu = ?"),
                                 {parts[0], parts[1]}),
                         0, 'f', 6);
    }
    return rows;
}

int yeCount(TdmS &dm, const char *sql)
{
    return static_cast<int>(yeValue(dm, QString::fromLatin1(sql)));
}

} // namespace

// After the closing the old documents and movements are gone and the opening receipt of the next day holds
// the state of the closing day: the state and the cards are what they were.
TEST_F(StockYearEnd, TheOpeningStockIsTheStateAtTheClosingDay)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        yeYear(dm);
        const QDate konec(2026, 3, 31);
        // All three snapshots must be taken before the closing, which deletes the movements they
        // are worked out from.
        const QStringList stateAtEnd = yeState(dm, konec);
        const QStringList stateInApril = yeState(dm, QDate(2026, 4, 30));
        const QStringList cards = yeCards(dm);
        ASSERT_EQ(stateAtEnd.size(), 2); // salt sold out: no row

        QString error;
        ASSERT_TRUE(UzaverkaSkladu(dm, konec, QStringLiteral("YP"), QStringLiteral("PSPMR"), error)) << error.toStdString();

        // The opening receipt is dated 1 April, so nothing at all may remain up to the closing
        // day.
        EXPECT_EQ(yeCount(dm, "SELECT COUNT(*) FROM SPOHYBY WHERE Datum <= '2026-03-31'"), 0);
        EXPECT_EQ(yeCount(dm, "SELECT COUNT(*) FROM SKLOPERH WHERE KdyUskutUP <= '2026-03-31'"), 0);
        // Looks for items whose header is gone, which would show that the documents were deleted
        // only in part.
        EXPECT_EQ(yeCount(dm, "SELECT COUNT(*) FROM SKLOPERP P WHERE NOT EXISTS (SELECT 1 FROM SKLOPERH H WHERE "
                              "H.DoklSRada = P.DoklSRada AND H.DoklSCislo = P.DoklSCislo)"),
                  0);
        // The only April document of yeYear is dated the 2nd, so a document on the 1st can only be
        // the opening receipt.
        EXPECT_EQ(yeCount(dm, "SELECT COUNT(*) FROM SKLOPERH WHERE KdyUskutUP = '2026-04-01'"), 1);
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT Text FROM SKLOPERH WHERE KdyUskutUP = '2026-04-01'")).toString(),
                  QStringLiteral("Počáteční stav k: 01.04.2026"));
        // Two items and two movements, one for each row of the state at the end of March: flour in
        // HL and in P2. Sold-out salt gets none.
        EXPECT_EQ(yeCount(dm, "SELECT PocetPolozek FROM SKLOPERH WHERE KdyUskutUP = '2026-04-01'"), 2);
        EXPECT_EQ(yeCount(dm, "SELECT COUNT(*) FROM SPOHYBY WHERE Datum = '2026-04-01' AND TypPohybu = 'PSPMR'"), 2);
        // The rows now come from the opening movements alone, so both quantity and average price
        // must have been carried over.
        EXPECT_EQ(yeState(dm, QDate(2026, 4, 1)), stateAtEnd);
        // The later receipt must meet the same 16 at 15 as before, or the April average would move
        // away from 16.190476.
        EXPECT_EQ(yeState(dm, QDate(2026, 4, 30)), stateInApril);
        EXPECT_EQ(yeCards(dm), cards);
    });
}

// A step that fails ends the closing: after negative stock no movement is deleted, and when the opening
// receipt cannot be written or its cards cannot be rebuilt (the last of them) the movements it should
// replace stay.
TEST_F(StockYearEnd, AFailedStepEndsTheClosing)
{
    // The first spoiler takes the salt from 0 to -5 before the closing day. The second leaves a
    // stock of 5 for a card that SCENIK doesn't have, so its opening item can't be written. The
    // third is dated after the closing day and hits P2/MOUKA, the last card: by then the work on
    // the other cards has been done and has to be undone as well.
    struct Case
    {
        const char *name;
        const char *spoiler; // what spoils the books
        const char *failedStep;
    } cases[] = {
        {"negative stock in the history", "INSERT INTO SPOHYBY (Klic, Sklad, PolozkaSkladu, Datum, SmerToku, AditMnozstvi, "
                                          "SkladovaCena) VALUES (9001, 'HL', 'SUL', '2026-03-20', -1, -5, 0)",
         "Stav skladu k datu uzávěrky nelze použít"},
        {"a movement of a card that is gone", "INSERT INTO SPOHYBY (Klic, Sklad, PolozkaSkladu, Datum, SmerToku, "
                                              "AditMnozstvi, SkladovaCena) VALUES (9002, 'HL', 'ZRUSENA', '2026-03-20', "
                                              "1, 5, 3)",
         "Počáteční stav skladu nebyl vytvořen"},
        {"a later receipt without its base units", "INSERT INTO SPOHYBY (Klic, Sklad, PolozkaSkladu, Datum, SmerToku, "
                                                   "AditMnozstvi, JednotkovaCena, ZaklJednVJedn, SkladovaCena) VALUES "
                                                   "(9003, 'P2', 'MOUKA', '2026-04-10', 1, 2, 9, 0, 0)",
         "Počáteční stav skladu nebyl vytvořen"},
    };
    inCompany("P", [&] {
        TdmS &dm = dmS();
        // The books are built once for all cases, so each case also depends on the failed closing
        // before it having left them unchanged.
        yeYear(dm);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            yeExec(dm, QString::fromLatin1(c.spoiler));
            // Counted after the spoiler is inserted, so its row belongs to the expected number.
            const int movements = yeCount(dm, "SELECT COUNT(*) FROM SPOHYBY");
            const QStringList cards = yeCards(dm);
            QString error;
            EXPECT_FALSE(UzaverkaSkladu(dm, QDate(2026, 3, 31), QStringLiteral("YP"), QStringLiteral("PSPMR"), error));
            // The start of the message names the step that failed, which tells a stop at the state
            // check from one at the opening receipt.
            EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.failedStep))) << error.toStdString();
            EXPECT_EQ(yeCount(dm, "SELECT COUNT(*) FROM SPOHYBY"), movements);
            EXPECT_EQ(yeCount(dm, "SELECT COUNT(*) FROM SKLOPERH WHERE KdyUskutUP = '2026-04-01'"), 0);
            EXPECT_EQ(yeCards(dm), cards);
            // The spoilers have the keys 9001 to 9003. Removing them by key range leaves the
            // movements of the year for the next case.
            yeExec(dm, QStringLiteral("DELETE FROM SPOHYBY WHERE Klic > 9000"));
        }
    });
}

// The series and the movement type are checked before anything is done.
TEST_F(StockYearEnd, TheSeriesAndMovementTypeAreCheckedFirst)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        yeYear(dm);
        // Each case joins one acceptable argument with one bad one, so the refusal can be put down
        // to the bad one.
        struct Case
        {
            const char *name, *rada, *typ;
        } cases[] = {
            {"an issue series", "YV", "PSPMR"},
            {"an unknown series", "ZZ", "PSPMR"},
            {"a purchase is no opening state", "YP", "P01"},
            {"an unknown movement type", "YP", "XX"},
        };
        const int documents = yeCount(dm, "SELECT COUNT(*) FROM SKLOPERH");
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            QString error;
            EXPECT_FALSE(UzaverkaSkladu(dm, QDate(2026, 3, 31), QString::fromLatin1(c.rada), QString::fromLatin1(c.typ),
                                        error));
            EXPECT_FALSE(error.isEmpty());
            // The count must stay the same both ways: no old document deleted and no opening
            // receipt added.
            EXPECT_EQ(yeCount(dm, "SELECT COUNT(*) FROM SKLOPERH"), documents);
        }
        // The counterpart of the cases: the series and the type they use as the good argument do
        // pass their checks.
        EXPECT_TRUE(JeRadaPrijemky(dm, QStringLiteral("YP")));
        EXPECT_TRUE(JePohybPocStav(dm, QStringLiteral("PSPMR")));
    });
}
