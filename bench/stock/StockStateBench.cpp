// The stock of every card at a date from 1,000,000 movements of 10,000 cards (StavSkladuKDatu of
// stock/yearend, the walk that also finds negative stock and the average price), against the raw grouped
// query that sums the same movements, in a company of a running program.
#include "bench/support/StockCompany.h"

#include "stock/DataModS.h"
#include "stock/yearend/StockState.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QDate>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// TOVREL_BENCH_ITEMS sets fewer movements for a quick look.
const int kStateMovements = qEnvironmentVariableIsSet("TOVREL_BENCH_ITEMS")
                                ? qEnvironmentVariableIntValue("TOVREL_BENCH_ITEMS")
                                : 1000000;
constexpr int kStateCards = 10000;
const QDate kStateDay(2026, 10, 31);

void stateBind(SqliteStatement &statement, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        statement.bind(i + 1, values.at(i));
    statement.exec();
}

QString stateCard(int i)
{
    return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Runs Body in a new company whose price list holds the cards and the movements of a year.
void inStateCompany(const std::function<void(TdmS &)> &body)
{
    InNewStockCompany([&](TdmS &dm) {
        TDatabase &db = *dm.dbS();
        {
            TUnitOfWork unit(db);
            db.ExecSQL(QStringLiteral("DELETE FROM SPARAMSKL"));
            db.ExecSQL(QStringLiteral("INSERT INTO SPARAMSKL (ID, OceneniSkladu) VALUES (1, 1)"));
            sqlite3 *h = EngineHandle(db);
            SqliteStatement card(h, QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, Jednotka, Ucet, "
                                                   "TypPolozky, SkladovaCena) VALUES ('HL', ?, 'Mouka', 'kg', '132', 'Z', 0)"));
            for (int i = 0; i < kStateCards; ++i)
                stateBind(card, {stateCard(i)});
            std::mt19937 random(85);
            SqliteStatement movement(h, QStringLiteral("INSERT INTO SPOHYBY (Klic, Sklad, PolozkaSkladu, Datum, SmerToku, "
                                                       "AditMnozstvi, SkladovaCena) VALUES (?, 'HL', ?, ?, ?, ?, ?)"));
            for (int k = 0; k < kStateMovements; ++k) {
                const bool receipt = random() % 3 != 0;
                const double qty = 1 + random() % 12;
                stateBind(movement, {k + 1, stateCard(int(random() % kStateCards)),
                                     QDate(2026, 1, 1).addDays(int(random() % 365)), receipt ? 1 : -1,
                                     receipt ? qty : -qty, double(1 + random() % 400) / 4});
            }
            unit.Commit();
        }
        dm.taSklPar->Refresh();
        body(dm);
    });
}

void BM_StockStateAtDate(benchmark::State &state)
{
    inStateCompany([&](TdmS &dm) {
        for (auto _ : state) {
            const TStavSkladu stav = StavSkladuKDatu(dm, QString(), true, kStateDay);
            benchmark::DoNotOptimize(stav.Karty.data());
            if (stav.Karty.empty())
                state.SkipWithError("no state");
        }
    });
}
BENCHMARK(BM_StockStateAtDate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Raw: one grouped query of the sums up to the day, every row read.
void BM_StockStateAtDateRaw(benchmark::State &state)
{
    inStateCompany([&](TdmS &dm) {
        sqlite3 *h = EngineHandle(*dm.dbS());
        for (auto _ : state) {
            SqliteStatement select(h, QStringLiteral("SELECT Sklad, PolozkaSkladu, SUM(AditMnozstvi) FROM SPOHYBY WHERE "
                                                     "Datum <= ? GROUP BY Sklad, PolozkaSkladu"));
            select.bind(1, kStateDay);
            int rows = 0;
            double total = 0;
            while (select.step()) {
                ++rows;
                total += select.column(2).toDouble();
            }
            benchmark::DoNotOptimize(total);
            if (rows == 0)
                state.SkipWithError("no state");
        }
    });
}
BENCHMARK(BM_StockStateAtDateRaw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
