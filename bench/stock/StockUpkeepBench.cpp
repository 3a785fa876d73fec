// The stock steps of data maintenance over a company whose stock operations hold 1,000,000 moving items on
// 10,000 cards: reservations, headers, movements rebuilt from the items through the movement rules, card
// quantities, last dates and moving-average prices recomputed; against raw SQL rebuilding the same
// movements and card figures in one transaction, in the same run on the same company.
#include "bench/support/StockCompany.h"

#include "stock/DataModS.h"
#include "stock/maintenance/StockUpkeep.h"

#include "data/maintenance/TUdrzbaItem.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QDate>

#include <cstdio>

#include <benchmark/benchmark.h>

namespace {

// TOVREL_BENCH_UPKEEP_ITEMS sets fewer for a quick look.
const int kUpkeepItems = qEnvironmentVariableIsSet("TOVREL_BENCH_UPKEEP_ITEMS")
                             ? qEnvironmentVariableIntValue("TOVREL_BENCH_UPKEEP_ITEMS")
                             : 1000000;
// With the default million items each card gets 100 of them: 25 rounds of two receipts and two
// issues, which leave 25 * (20 - 6) = 350 in stock.
constexpr int kUpkeepCards = 10000;
// Must stay even: an issue document steps back half of this number to meet the cards of the
// receipt before it. It is also stored as PocetPolozek in the header.
constexpr int kItemsPerDocument = 100;

// The number wraps at the card count, so 12345 gives K02345. The zero padding keeps text order
// equal to numeric order. Callers pass no negative number.
QString upkeepCard(int i)
{
    return QStringLiteral("K%1").arg(i % kUpkeepCards, 5, 10, QLatin1Char('0'));
}

// Runs the upkeep without a form: it keeps what the finished checks report, so that the benchmark
// can fail on it. The handlers capture this, so the object must stay where it was constructed.
class TBenchUpkeepItem : public TUdrzbaItem
{
public:
    TBenchUpkeepItem()
        : TUdrzbaItem(QStringLiteral("Sklad"), QString(), QString())
    {
        SetCheckState(usRunning);
        // The caption arrives only at the beginning of a check, so it is kept for the timing line
        // printed at its end.
        OnCheckBegin = [this](TUdrzbaItem &, const QString &caption) { m_caption = caption; };
        OnCheckEnd = [this](TUdrzbaItem &, const QStringList &, const QStringList &, const QStringList &c,
                            qint64 ms) {
            // Gathered over all checks of the run; a single entry is enough to make BM_StockUpkeep
            // report an error instead of a time.
            Critical << c;
            if (qEnvironmentVariableIsSet("TOVREL_UPKEEP_PASSES"))
                std::fprintf(stderr, "%6lld ms  %s\n", static_cast<long long>(ms), m_caption.toUtf8().constData());
        };
    }
    QStringList Critical;

protected:
    // Empty, so that handling of application messages adds nothing to the measured time.
    void PumpMessages() override {}

private:
    QString m_caption;
};

// Receipts of 10 and issues of 3 in documents of a hundred items, a day apart.
void fillUpkeepCompany(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    TUnitOfWork unit(db);
    db.ExecSQL(QStringLiteral("UPDATE SPARAMSKL SET OceneniSkladu = 1"));
    sqlite3 *e = EngineHandle(db);
    // Cards start with zero quantity and price, so whatever figures they show later come from the
    // measured work.
    SqliteStatement card(e, QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, GenerovatPohyb, "
                                           "Mnozstvi, SkladovaCena, Prepocet) VALUES ('00001', ?, 'Mouka', 'Z', 1, 0, 0, 0)"));
    for (int i = 0; i < kUpkeepCards; ++i) {
        card.bind(1, upkeepCard(i));
        card.exec();
    }
    SqliteStatement header(e, QStringLiteral("INSERT INTO SKLOPERH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, "
                                             "KdyUskutUP, Prijem, Stornovano, PocStav, PocetPolozek) VALUES (?, ?, ?, "
                                             "'SO', ?, ?, ?, 0, 0, ?)"));
    // Only headers and items are written here. SPOHYBY gets no rows, since building them is what
    // both benchmarks measure.
    SqliteStatement item(e, QStringLiteral("INSERT INTO SKLOPERP (DoklSRada, DoklSCislo, Klic, Sklad, PolozkaSkladu, "
                                           "TypPolozky, Text, Mnozstvi, Jednotka, ZaklJednVJedn, JednCena, AditMnozstvi, "
                                           "Pohyb, Prijem, PocStav, Prevod, Stornovano, Odepisovat) VALUES (?, ?, ?, "
                                           "'00001', ?, 'Z', 'Mouka', ?, 'kg', 1, ?, ?, ?, ?, 0, 0, 0, 1)"));
    // Whole documents only, so a count that is no multiple of 100 is rounded up: 250 items become
    // three documents, 300 items.
    for (int d = 0; d * kItemsPerDocument < kUpkeepItems; ++d) {
        // Even documents receive and odd ones issue. As 360 is even too, an issue document is
        // always dated one day after the receipt document before it, even where the dates wrap.
        const bool prijem = d % 2 == 0;
        const QString rada = prijem ? QStringLiteral("SP") : QStringLiteral("SV");
        const QString cislo = QStringLiteral("%1").arg(d, 7, 10, QLatin1Char('0'));
        const QVariantList h{rada, cislo, QString(rada + cislo), prijem ? QStringLiteral("N") : QStringLiteral("R"),
                             QDate(2026, 1, 1).addDays(d % 360), prijem, kItemsPerDocument};
        for (int i = 0; i < h.size(); ++i)
            header.bind(i + 1, h.at(i));
        header.exec();
        for (int k = 0; k < kItemsPerDocument; ++k) {
            // Numbers the items through all documents, which keeps Klic unique; the raw walk
            // relies on that when it updates a movement by Klic alone.
            const int n = d * kItemsPerDocument + k;
            const double mnozstvi = prijem ? 10 : 3;
            // Two neighbouring items share a card, and an issue takes from the cards just
            // received. Document 0 has n / 2 = 0 to 49; document 1 has 50 to 99, less 50, again 0
            // to 49. Each such card gets 20 in and 6 out, so stock never goes below zero. Prices
            // run from 10 to 16, so the average really moves.
            const QVariantList p{rada, cislo, n + 1, upkeepCard(n / 2 + (prijem ? 0 : -kItemsPerDocument / 2)),
                                 mnozstvi, 10 + n % 7, prijem ? mnozstvi : -mnozstvi,
                                 prijem ? QStringLiteral("PRIJ") : QStringLiteral("VYD"), prijem};
            for (int i = 0; i < p.size(); ++i)
                item.bind(i + 1, p.at(i));
            item.exec();
        }
    }
    unit.Commit();
    // The rows were inserted through the engine handle, past these datasets, so they are read
    // again after the commit.
    dm.taCenik->Refresh();
    dm.taSklOperH->Refresh();
}

void BM_StockUpkeep(benchmark::State &state)
{
    InNewStockCompany([&](TdmS &dm) {
        fillUpkeepCompany(dm);
        for (auto _ : state) {
            TBenchUpkeepItem item;
            RunStockUpkeep(dm, item, {false, false});
            if (!item.Critical.isEmpty())
                state.SkipWithError(item.Critical.first().toStdString().c_str());
        }
        // Counted after the loop, outside the measured time.
        state.counters["movements"] =
            dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SPOHYBY")).toDouble();
    });
}
// One iteration, because the first pass fills the movements and card figures; a second would
// measure a company already rebuilt.
BENCHMARK(BM_StockUpkeep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Raw: in one transaction the movements emptied and inserted from the items by one statement, the card
// quantities and last purchases from one grouped query, one UPDATE per card, then the moving-average walk over the ordered movements
// with one UPDATE per movement and per card.
void BM_StockUpkeepRaw(benchmark::State &state)
{
    InNewStockCompany([&](TdmS &dm) {
        fillUpkeepCompany(dm);
        sqlite3 *e = EngineHandle(*dm.dbS());
        for (auto _ : state) {
            // IMMEDIATE takes the write lock at the start rather than at the first write.
            SqliteStatement(e, QStringLiteral("BEGIN IMMEDIATE")).exec();
            SqliteStatement(e, QStringLiteral("DELETE FROM SPOHYBY")).exec();
            // The item's Klic becomes the movement's key. Mnozstvi stays positive for both
            // directions, while AditMnozstvi carries the sign that the sums below need.
            SqliteStatement(
                e, QStringLiteral("INSERT INTO SPOHYBY (Klic, DoklRada, DoklCislo, KlicPol, Doklad, Agenda, Datum, "
                                  "TypPohybu, Sklad, PolozkaSkladu, Nazev, Stornovano, Mnozstvi, Jednotka, "
                                  "JednotkovaCena, Celkem, ZaklJednVJedn, Prevod, PocatecniStav, SmerToku, "
                                  "AditMnozstvi, PorusCasPosl) SELECT p.Klic, p.DoklSRada, p.DoklSCislo, p.Klic, "
                                  "h.DokladS, 'SO', h.KdyUskutUP, p.Pohyb, p.Sklad, p.PolozkaSkladu, p.Text, 0, "
                                  "p.Mnozstvi, p.Jednotka, p.JednCena, p.JednCena * p.Mnozstvi, p.ZaklJednVJedn, 0, 0, "
                                  "CASE WHEN p.Prijem THEN 1 ELSE -1 END, p.AditMnozstvi, 0 FROM SKLOPERP p JOIN "
                                  "SKLOPERH h ON h.DoklSRada = p.DoklSRada AND h.DoklSCislo = p.DoklSCislo WHERE "
                                  "p.Odepisovat"))
                .exec();
            {
                // Only receipts give a date, so a card with issues alone would get NULL as
                // DatPosNakupu.
                SqliteStatement stav(e, QStringLiteral("SELECT Sklad, PolozkaSkladu, SUM(AditMnozstvi), MAX(CASE WHEN "
                                                       "SmerToku > 0 THEN Datum END) FROM SPOHYBY GROUP BY Sklad, "
                                                       "PolozkaSkladu"));
                SqliteStatement karta(e, QStringLiteral("UPDATE SCENIK SET Mnozstvi = ?, DatPosNakupu = ? WHERE Sklad = ? "
                                                        "AND PolozkaSkladu = ?"));
                while (stav.step()) {
                    karta.bind(1, stav.column(2));
                    karta.bind(2, stav.column(3));
                    karta.bind(3, stav.column(0));
                    karta.bind(4, stav.column(1));
                    karta.exec();
                }
            }
            {
                // The average depends on this order: card by card, by date, receipts before issues
                // of the same day. The updates made during the walk touch only SkladovaCena and
                // AktStavSkl, which this query neither reads nor sorts by.
                SqliteStatement select(e, QStringLiteral("SELECT Klic, PolozkaSkladu, SmerToku, AditMnozstvi, "
                                                         "JednotkovaCena, ZaklJednVJedn FROM SPOHYBY ORDER BY Sklad, "
                                                         "PolozkaSkladu, Datum, SmerToku DESC, Klic"));
                SqliteStatement movement(e, QStringLiteral("UPDATE SPOHYBY SET SkladovaCena = ?, AktStavSkl = ? WHERE "
                                                           "Klic = ?"));
                // The fixed warehouse matches the filled company. The change of card below is also
                // detected by PolozkaSkladu alone, so a second warehouse would need both extended.
                SqliteStatement card(e, QStringLiteral("UPDATE SCENIK SET SkladovaCena = ? WHERE Sklad = '00001' AND "
                                                       "PolozkaSkladu = ?"));
                QString current;
                double s = 0, p = 0;
                // Writes the final average of the card just finished. Before the first row current
                // is empty and nothing is written.
                const auto flush = [&] {
                    if (!current.isEmpty()) {
                        card.bind(1, p);
                        card.bind(2, current);
                        card.exec();
                    }
                };
                while (select.step()) {
                    const QString polozka = select.column(1).toString();
                    if (polozka != current) {
                        flush();
                        current = polozka;
                        s = p = 0;
                    }
                    const double a = select.column(3).toDouble();
                    // An issue is valued at the average reached so far and leaves that average
                    // unchanged.
                    double cena = p;
                    if (select.columnInt64(2) > 0) {
                        cena = select.column(4).toDouble() / select.column(5).toDouble();
                        // Weighted by the stock before this receipt: 10 pieces at 10, then 10 at
                        // 11, give (10 * 11 + 10 * 10) / 20 = 10.5. Where the receipt brings the
                        // stock to exactly zero, its own price is taken, which avoids a division
                        // by zero.
                        p = a + s != 0 ? (a * cena + p * s) / (a + s) : cena;
                    }
                    // Added only after the average, which needs the earlier quantity; AktStavSkl
                    // then stores the stock including this movement.
                    s += a;
                    movement.bind(1, cena);
                    movement.bind(2, s);
                    movement.bind(3, select.columnInt64(0));
                    movement.exec();
                }
                // No change of card follows the last one, so its price is written here.
                flush();
            }
            SqliteStatement(e, QStringLiteral("COMMIT")).exec();
        }
    });
}
BENCHMARK(BM_StockUpkeepRaw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
