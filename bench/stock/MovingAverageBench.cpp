// The recalculation of the moving-average stock price of 10,000 cards from 1,000,000 movements, against
// a raw ordered SELECT and prepared UPDATEs doing the same walk in the same run; and the same walk card by
// card for 200 cards, as the year-end runs it, against raw reading each card's movements through the
// card index. TOVREL_BENCH_MOVEMENTS sets fewer movements (a card for every hundred).
#include "bench/support/BenchMain.h"
#include "stock/rules/MovingAverage.h"

#include "bench/support/RawRows.h"

#include "data/schema/FolderBuilders.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {
// Read once at start-up, so one setting sizes the data for all four benchmarks.
const int kMovements = qEnvironmentVariableIsSet("TOVREL_BENCH_MOVEMENTS")
                           ? qEnvironmentVariableIntValue("TOVREL_BENCH_MOVEMENTS")
                           : 1000000;
// The floor of one card keeps the modulus of the random card choice above zero when fewer than 100
// movements are set; 50,000 movements give 500 cards.
const int kCards = std::max(1, kMovements / 100);
constexpr int kCardsOneByOne = 200;

// The data that all four benchmarks walk, written once in a single unit of work. The raw
// statements run on the engine handle of the same database, so the unit's commit covers their
// inserts too.
struct StockCompany
{
    StockCompany()
    {
        db = std::make_unique<TDatabase>(dir.path() + QStringLiteral("/SDATA/S"));
        CreateSDataSTables(*db);
        TUnitOfWork unit(*db);
        sqlite3 *h = EngineHandle(*db);
        SqliteStatement card(h, QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, AktualDodav, Mnozstvi, "
                                               "SkladovaCena) VALUES ('HL', ?, 'Zboží', 1, 0, 0)"));
        for (int i = 0; i < kCards; ++i)
            RunBound(card, {BenchCardCode(i)});
        // The fixed seed gives the same movements on every run, so timings of different runs
        // compare like with like.
        std::mt19937 random(67);
        SqliteStatement movement(
            h, QStringLiteral("INSERT INTO SPOHYBY (Klic, Sklad, PolozkaSkladu, Datum, SmerToku, Prevod, AditMnozstvi, "
                              "Mnozstvi, JednotkovaCena, ZaklJednVJedn, Firma, FirmaNazev) "
                              "VALUES (?, 'HL', ?, ?, ?, 0, ?, ?, ?, 1, 'MLYN', 'Mlýn')"));
        for (int k = 0; k < kMovements; ++k) {
            // Two draws in three are receipts, so stock tends to grow, though a card whose issues
            // come first still goes below zero.
            const bool receipt = random() % 3 != 0;
            const double qty = 1 + random() % 12;
            // The braces fix the order of the draws: card, day, price. Days run from 1 January to
            // 31 December 2026, prices from 0.25 to 100 in quarters. AditMnozstvi carries the
            // sign, Mnozstvi does not.
            RunBound(movement, {k + 1, BenchCardCode(int(random() % kCards)),
                                    QDate(2026, 1, 1).addDays(int(random() % 365)), receipt ? 1 : -1,
                                    receipt ? qty : -qty, qty, double(1 + random() % 400) / 4});
        }
        unit.Commit();
    }

    // Declared before db, so the database is destroyed first and the directory is removed after
    // it.
    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
};

std::unique_ptr<StockCompany> g_stock;

StockCompany &stock()
{
    // Built on first use. Each benchmark asks for it before its timed loop, so filling the tables
    // is not measured.
    if (!g_stock)
        g_stock = std::make_unique<StockCompany>();
    return *g_stock;
}

void BM_MovingAverage(benchmark::State &state)
{
    StockCompany &c = stock();
    for (auto _ : state) {
        QStringList failed;
        // The empty key list takes the whole price list in one call; the by-card benchmark passes
        // a stock and a card here instead.
        PrepocetSkladoveCeny(*c.db, QStringLiteral("SCENIK"), QStringLiteral("SPOHYBY"), {}, TPrepocetBeh::Udrzba, true,
                             failed);
        if (!failed.isEmpty())
            state.SkipWithError("a card was left alone");
    }
}
BENCHMARK(BM_MovingAverage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One movement of raw's walk: the stock S and average P after it; gives the movement's stock price.
double movingAverageRawStep(double &s, double &p, bool receipt, double a, double price, double factor)
{
    // An issue takes the average as it stands and leaves it unchanged; only a receipt moves it.
    // With s = 10 and p = 4, a receipt of 5 at 7 gives p = (5 * 7 + 10 * 4) / 15 = 5 and s = 15;
    // an issue of 3 then costs 5 and leaves 12.
    double cena = p;
    if (receipt) {
        cena = price / factor;
        // A receipt of 5 onto a stock of -5 would divide by zero, so the average restarts at the
        // receipt's own price. The formula needs the stock from before the movement, so s is
        // raised only afterwards.
        p = a + s != 0 ? (a * cena + p * s) / (a + s) : cena;
    }
    s += a;
    return cena;
}

// Raw: one ordered SELECT of the movements, the walk in place, one UPDATE per movement and per card,
// committed.
void BM_MovingAverageRaw(benchmark::State &state)
{
    StockCompany &c = stock();
    sqlite3 *h = EngineHandle(*c.db);
    for (auto _ : state) {
        SqliteStatement(h, QStringLiteral("BEGIN IMMEDIATE")).exec();
        {
            // The order keeps a card's movements together, puts a day's receipts before its issues
            // and settles ties by Klic. The updates made while stepping write no column that this
            // query reads or sorts by. The enclosing block destroys the three statements before
            // COMMIT runs.
            SqliteStatement select(h, QStringLiteral("SELECT Klic, PolozkaSkladu, SmerToku, AditMnozstvi, "
                                                     "JednotkovaCena, ZaklJednVJedn FROM SPOHYBY ORDER BY Sklad, "
                                                     "PolozkaSkladu, Datum, SmerToku DESC, Klic"));
            SqliteStatement movement(h, QStringLiteral("UPDATE SPOHYBY SET SkladovaCena = ?, AktStavSkl = ?, "
                                                       "PorusCasPosl = 0 WHERE Klic = ?"));
            SqliteStatement card(h, QStringLiteral("UPDATE SCENIK SET Mnozstvi = ?, SkladovaCena = ? WHERE Sklad = 'HL' "
                                                   "AND PolozkaSkladu = ?"));
            QString current;
            double s = 0, p = 0;
            // Writes the finished card's closing stock and average. Before the first card current
            // is empty and nothing is written.
            const auto flush = [&] {
                if (!current.isEmpty())
                    RunBound(card, {s, p, current});
            };
            while (select.step()) {
                const QString polozka = select.column(1).toString();
                // A new code ends the previous card, which must be written before s and p go back
                // to zero. Comparing the code alone is enough because every movement is in HL.
                if (polozka != current) {
                    flush();
                    current = polozka;
                    s = p = 0;
                }
                const double cena = movingAverageRawStep(s, p, select.columnInt64(2) > 0, select.column(3).toDouble(),
                                                         select.column(4).toDouble(), select.column(5).toDouble());
                // The step has already changed s, so the stored stock is the one after this
                // movement.
                RunBound(movement, {cena, s, select.columnInt64(0)});
            }
            // No change of code follows the last card, so it is written here.
            flush();
        }
        SqliteStatement(h, QStringLiteral("COMMIT")).exec();
    }
}
BENCHMARK(BM_MovingAverageRaw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_MovingAverageByCard(benchmark::State &state)
{
    StockCompany &c = stock();
    for (auto _ : state) {
        QStringList failed;
        // The step spreads the 200 cards over the whole list: with 10,000 cards it is 50, giving
        // cards 0, 50 and so on to 9,950. The raw version picks the same cards.
        for (int i = 0; i < kCardsOneByOne; ++i)
            PrepocetSkladoveCeny(*c.db, QStringLiteral("SCENIK"), QStringLiteral("SPOHYBY"),
                                 {QStringLiteral("HL"), BenchCardCode(i * (kCards / kCardsOneByOne))}, TPrepocetBeh::Udrzba,
                                 true, failed);
        if (!failed.isEmpty())
            state.SkipWithError("a card was left alone");
    }
    state.counters["cards"] = kCardsOneByOne;
}
BENCHMARK(BM_MovingAverageByCard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Raw, a transaction a card: its movements read in order through the card index, the walk in place, one
// UPDATE per movement and one for the card.
void BM_MovingAverageByCardRaw(benchmark::State &state)
{
    StockCompany &c = stock();
    sqlite3 *h = EngineHandle(*c.db);
    for (auto _ : state) {
        // Prepared once per iteration and reused for every card, so the cost of preparing is
        // shared by 200 transactions.
        SqliteStatement begin(h, QStringLiteral("BEGIN IMMEDIATE")), commit(h, QStringLiteral("COMMIT"));
        SqliteStatement select(h, QStringLiteral("SELECT Klic, SmerToku, AditMnozstvi, JednotkovaCena, ZaklJednVJedn "
                                                 "FROM SPOHYBY WHERE Sklad = 'HL' AND PolozkaSkladu = ? ORDER BY Datum, "
                                                 "SmerToku DESC, Klic"));
        SqliteStatement movement(h, QStringLiteral("UPDATE SPOHYBY SET SkladovaCena = ?, AktStavSkl = ?, "
                                                   "PorusCasPosl = 0 WHERE Klic = ?"));
        SqliteStatement card(h, QStringLiteral("UPDATE SCENIK SET Mnozstvi = ?, SkladovaCena = ? WHERE Sklad = 'HL' "
                                               "AND PolozkaSkladu = ?"));
        for (int i = 0; i < kCardsOneByOne; ++i) {
            const QString polozka = BenchCardCode(i * (kCards / kCardsOneByOne));
            begin.exec();
            select.bind(1, polozka);
            double s = 0, p = 0;
            while (select.step()) {
                const double cena = movingAverageRawStep(s, p, select.columnInt64(1) > 0, select.column(2).toDouble(),
                                                         select.column(3).toDouble(), select.column(4).toDouble());
                RunBound(movement, {cena, s, select.columnInt64(0)});
            }
            // SQLite refuses new bindings on a statement that was stepped and not reset, so this
            // must come before the next card's bind.
            select.reset();
            // Runs even for a card without movements, which gets zero stock and price; the full
            // raw walk never meets such a card.
            RunBound(card, {s, p, polozka});
            commit.exec();
        }
    }
    state.counters["cards"] = kCardsOneByOne;
}
BENCHMARK(BM_MovingAverageByCardRaw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
} // namespace

int main(int argc, char **argv)
{
    // The callback lets the shared company be closed and its directory removed without waiting for
    // static destruction.
    return RunBenchmarks(argc, argv, [] { g_stock.reset(); });
}
