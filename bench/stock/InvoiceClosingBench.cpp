// An issued invoice of 20 stock items closed into its stock issue (CloseFaktura: the issue's header, its
// items and their movements written, the cards moved, the invoice marked closed, one unit of work), in a
// company whose stock operations already hold 1,000,000 items in the issues' series and whose cards hold
// 1,000,000 movements (TOVREL_BENCH_ITEMS sets fewer of each). The invoice's 20 items are saved first, as
// its window saves them (the time a save is a counter). Against raw SQLite writing the same issue in one
// transaction, in a company of the same size.
#include "bench/support/RawRows.h"
#include "bench/support/StockCompany.h"

#include "stock/DataModS.h"
#include "stock/invoices/closing/InvoiceClosing.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QDate>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

const int kClosingRows =
    qEnvironmentVariableIsSet("TOVREL_BENCH_ITEMS") ? qEnvironmentVariableIntValue("TOVREL_BENCH_ITEMS") : 1000000;
const int kClosingCards = std::max(1, kClosingRows / 100);
constexpr int kInvoiceStockItems = 20;

// The series of stock issues the closing writes into.
QString issueSeries(TdmS &dm)
{
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT MIN(Rada) FROM LDOKLADY WHERE Agenda = 'SO' AND TypDokladu = 'R'"))
        .toString();
}

// Runs Body in a new company whose cards, stock-operation items (earlier issues of the series, numbered
// below what the series hands out next, so that a new issue's items come after all of them) and
// movements are written by raw inserts.
void inClosingCompany(const std::function<void(TdmS &)> &body)
{
    InNewStockCompany([&](TdmS &dm) {
        dm.SetConfirmUsr(false, false);
        const QString series = issueSeries(dm);
        if (series.isEmpty())
            qFatal("the new company has no series of stock issues");
        TDatabase &db = *dm.dbS();
        {
            TUnitOfWork unit(db);
            sqlite3 *h = EngineHandle(db);
            SqliteStatement card(h, QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, "
                                                   "GenerovatPohyb, AktualDodav, Mnozstvi, SkladovaCena, Prepocet, "
                                                   "Jednotka) VALUES ('HL', ?, 'Mouka', 'Z', 1, 1, 1000000, 10, 0, "
                                                   "'ks')"));
            for (int i = 0; i < kClosingCards; ++i)
                RunBound(card, {BenchCardCode(i)});
            SqliteStatement item(h, QStringLiteral("INSERT INTO SKLOPERP (DoklSRada, DoklSCislo, Klic, Sklad, "
                                                   "PolozkaSkladu, Text, Mnozstvi, JednCena, Celkem, AditMnozstvi, "
                                                   "Odepisovat, Prijem) VALUES (?, ?, ?, 'HL', ?, 'Mouka', 1, 10, 10, "
                                                   "-1, 1, 0)"));
            for (int k = 0; k < kClosingRows; ++k)
                RunBound(item, {series, QStringLiteral("0000%1").arg(k / 100, 6, 10, QLatin1Char('0')), 100000000 + k,
                                BenchCardCode(k % kClosingCards)});
            SqliteStatement movement(h, QStringLiteral("INSERT INTO SPOHYBY (Klic, Sklad, PolozkaSkladu, Datum, "
                                                       "SmerToku, Prevod, AditMnozstvi, Mnozstvi, JednotkovaCena, "
                                                       "ZaklJednVJedn) VALUES (?, 'HL', ?, ?, -1, 0, -1, 1, 10, 1)"));
            for (int k = 0; k < kClosingRows; ++k)
                RunBound(movement, {100000000 + k, BenchCardCode(k % kClosingCards),
                                    QDate(2026, 1, 1).addDays(int(qint64(k) * 60 / kClosingRows))});
            unit.Commit();
        }
        for (TFTable *t : {dm.taVydaneFaktH, dm.taCenik, dm.taSklOperH, dm.taSklOperP})
            t->Refresh();
        body(dm);
    });
}

// The invoice FV<n> with its 20 stock items saved one by one, as its window saves them, on cards spread
// over the company's.
void invoiceOfStockItems(TdmS &dm, int n)
{
    AddIssuedInvoiceOfStockItems(dm, n, kInvoiceStockItems, [n](int i) { return (n * 37 + i) % kClosingCards; });
}

void BM_InvoiceClosing(benchmark::State &state)
{
    inClosingCompany([&](TdmS &dm) {
        int n = 0;
        qint64 savingNs = 0;
        for (auto _ : state) {
            state.PauseTiming();
            QElapsedTimer saving;
            saving.start();
            invoiceOfStockItems(dm, ++n);
            savingNs += saving.nsecsElapsed();
            state.ResumeTiming();
            ScriptedMessages messages;
            if (!CloseFaktura(dm, TInvoiceSide::Issued))
                state.SkipWithError(messages.Asked().empty() ? "not closed" : qPrintable(messages.Last().Text));
        }
        state.counters["items saved, ms"] = double(savingNs) / 1e6 / double(std::max(n, 1));
        state.counters["rows"] = kClosingRows;
    });
}
BENCHMARK(BM_InvoiceClosing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Raw: the issue's header, for each of the 20 items its row, its movement and its card moved, and the
// invoice marked closed, in one transaction.
void BM_InvoiceClosingRaw(benchmark::State &state)
{
    inClosingCompany([&](TdmS &dm) {
        const QString series = issueSeries(dm);
        sqlite3 *h = EngineHandle(*dm.dbS());
        SqliteStatement begin(h, QStringLiteral("BEGIN IMMEDIATE")), commit(h, QStringLiteral("COMMIT"));
        SqliteStatement header(h, QStringLiteral("INSERT INTO SKLOPERH (DoklSRada, DoklSCislo, DokladS, Agenda, "
                                                 "TypDokladu, KdyUskutUP, Faktura) VALUES (?, ?, ?, 'SO', 'R', ?, ?)"));
        SqliteStatement item(h, QStringLiteral("INSERT INTO SKLOPERP (DoklSRada, DoklSCislo, Klic, Sklad, "
                                               "PolozkaSkladu, Text, Mnozstvi, JednCena, Celkem, AditMnozstvi, "
                                               "Odepisovat, Prijem) VALUES (?, ?, ?, 'HL', ?, 'Mouka', 2, 250, 500, "
                                               "-2, 1, 0)"));
        SqliteStatement movement(h, QStringLiteral("INSERT INTO SPOHYBY (Klic, Sklad, PolozkaSkladu, Datum, SmerToku, "
                                                   "Prevod, AditMnozstvi, Mnozstvi, JednotkovaCena, ZaklJednVJedn, "
                                                   "DoklRada, DoklCislo, Agenda, KlicPol, Doklad) VALUES (?, 'HL', ?, "
                                                   "?, -1, 0, -2, 2, 10, 1, ?, ?, 'SO', ?, ?)"));
        SqliteStatement card(h, QStringLiteral("UPDATE SCENIK SET Mnozstvi = Mnozstvi - 2 WHERE Sklad = 'HL' AND "
                                               "PolozkaSkladu = ?"));
        SqliteStatement closed(h, QStringLiteral("UPDATE SVFH SET Ukonceno = 1, DokladSkladu = ? WHERE DoklSRada = "
                                                 "'FV' AND DoklSCislo = ?"));
        int n = 0;
        for (auto _ : state) {
            ++n;
            state.PauseTiming();
            invoiceOfStockItems(dm, n);
            state.ResumeTiming();
            const QString cislo = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
            begin.exec();
            RunBound(header, {series, cislo, QString(series + cislo), QDate(2026, 3, 2),
                              QString(QStringLiteral("FV") + QString::number(n))});
            for (int i = 0; i < kInvoiceStockItems; ++i) {
                const QString code = BenchCardCode((n * 37 + i) % kClosingCards);
                RunBound(item, {series, cislo, 200000000 + n * 100 + i, code});
                RunBound(movement, {300000000 + n * 100 + i, code, QDate(2026, 3, 2), series, cislo,
                                    200000000 + n * 100 + i, QString(series + cislo)});
                RunBound(card, {code});
            }
            RunBound(closed, {QString(series + cislo), QString::number(n)});
            commit.exec();
        }
        state.counters["rows"] = kClosingRows;
    });
}
BENCHMARK(BM_InvoiceClosingRaw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
