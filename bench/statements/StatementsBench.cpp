// A balance sheet computed as a user asks for it (the balances of the period summed from the journal into
// the work chart, the statement's rows checked, ordered, evaluated and written back) against the raw
// grouped query over the journal that it needs, in the same run. The company's journal has
// TOVREL_BENCH_LINES lines (1,000,000 unless set) over a chart of 120 accounts; it is made by raw inserts
// once into a cache folder (TOVREL_BENCH_CACHE, else bench-cache beside the executable) and reused.
#include "tests/support/CashDeskStation.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/WorkRozvrh.h"
#include "ledger/statements/CalcVykaz.h"
#include "ledger/statements/UcRozvrh.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Synthetic = 60; // each with one analytic account
const QDate From(2026, 1, 1);
const QDate To(2026, 12, 31);

// An unset, non-numeric, zero or negative value falls back to the default, because the Qt call
// returns 0 when it cannot read a number.
int journalLines()
{
    const int lines = qEnvironmentVariableIntValue("TOVREL_BENCH_LINES");
    return lines > 0 ? lines : 1'000'000;
}

// The default path comes from the application object, so this may be called only once QApplication
// exists.
QString cacheFolder()
{
    const QString set = qEnvironmentVariable("TOVREL_BENCH_CACHE");
    return set.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/bench-cache") : set;
}

// Accounts 100, 103, ... of the classes 1 to 6 with their analytics 100001, ...
QString synthetic(int n)
{
    // Steps by 9: n = 0 gives 100, n = 1 gives 109 and n = 59 gives 631. The result stays at three
    // digits up to n = 99.
    return QString::number(100 + n * 9);
}

QString analytic(int n)
{
    return synthetic(n) + QStringLiteral("001");
}

// Opens the cached books, building them first when there is no finished set. The number of lines
// is part of the folder name, so runs of different sizes keep separate caches. The marker records
// only that a build was completed: after a change to make(), delete the cache folder, or the old
// data will be measured.
struct Books
{
    Books()
    {
        lines = journalLines();
        root = cacheFolder() + QStringLiteral("/statements-%1").arg(lines);
        const QString done = root + QStringLiteral("/complete");
        if (!QFile::exists(done)) {
            // A folder without the marker is what an interrupted build leaves behind, so it is
            // cleared and built from the start.
            QDir(root).removeRecursively();
            QDir().mkpath(root);
            make();
            // The building station is released before the marker is written and before the folder
            // is opened again below.
            station.reset();
            QFile marker(done);
            if (!marker.open(QIODevice::WriteOnly))
                qFatal("statement books: cannot mark %s as built", qPrintable(done));
        }
        station = std::make_unique<CashDeskStation>(root, false);
    }

    // Fills the chart of accounts, the rows of the statement and the journal. The raw inserts run
    // inside units of work, so that rows are committed in bulk rather than one at a time.
    void make()
    {
        station = std::make_unique<CashDeskStation>(root, true);
        TdmL &l = station->Ledger();
        TDatabase &ldb = *l.taRozvrh->Database();
        {
            TUnitOfWork unit(ldb);
            SqliteStatement chart(EngineHandle(ldb), QStringLiteral("INSERT INTO LROZVRH (Ucet, SU, AU, TypUctu, "
                                                                    "PocetAU) VALUES (?, ?, ?, ?, ?)"));
            for (int n = 0; n < Synthetic; ++n) {
                // Accounts 0 to 19 are of type A, 20 to 39 of P, 40 to 49 of N and 50 to 59 of V.
                // The statement below uses the first forty, so its two halves match the types A
                // and P.
                const QString typ = n < 20   ? QStringLiteral("A")
                                    : n < 40 ? QStringLiteral("P")
                                    : n < 50 ? QStringLiteral("N")
                                             : QStringLiteral("V");
                // Writes two rows for each n: the synthetic account, with no AU and a PocetAU of
                // 1, then its analytic one, with AU 001 and a PocetAU of 0.
                for (const bool au : {false, true}) {
                    chart.bind(1, au ? analytic(n) : synthetic(n));
                    chart.bind(2, synthetic(n));
                    chart.bind(3, au ? QVariant(QStringLiteral("001")) : QVariant());
                    chart.bind(4, typ);
                    chart.bind(5, au ? 0 : 1);
                    chart.exec();
                }
            }
            // The balance sheet: one row per synthetic account, its side's subtotals and the totals.
            SqliteStatement rows(EngineHandle(ldb), QStringLiteral("INSERT INTO LALGORIT (VykazId, Radek, Text, "
                                                                   "Vzorec) VALUES ('RP5', ?, ?, ?)"));
            const auto row = [&](int radek, const QString &vzorec) {
                rows.bind(1, radek);
                rows.bind(2, QStringLiteral("Řádek %1").arg(radek));
                rows.bind(3, vzorec);
                rows.exec();
            };
            // For n = 0 this gives row 1 the formula "U100 + GRZ(UA100001)".
            for (int n = 0; n < 40; ++n)
                row(n + 1, QStringLiteral("U%1 + GRZ(UA%2)").arg(synthetic(n), analytic(n)));
            row(101, QStringLiteral("R1..20"));
            row(102, QStringLiteral("R21..40"));
            // Spans the same twenty accounts as rows 1 to 20, as the range U100..271.
            row(103, QStringLiteral("U%1..%2").arg(synthetic(0), synthetic(19)));
            // Refers to the three rows before it, so they have to be evaluated first. The factor 0
            // removes the ROUND term from the result but leaves it in the formula as work to do.
            row(104, QStringLiteral("R101 - R102 + ROUND(R103 / 1000, 0) * 0"));
            unit.Commit();
        }
        TFTable &denik = *station->Accounting().taDenik;
        TDatabase &db = *denik.Database();
        SqliteStatement insert(EngineHandle(db),
                               QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, "
                                              "KdyUcPripad, Agenda, Druh, UcetMD, UcetD, Celkem, Mesic, Rok) "
                                              "VALUES ('HIS', ?, 0, 0, ?, ?, 'ID', ?, ?, ?, ?, ?, ?)"));
        // One transaction per 200,000 lines; the default million takes five.
        constexpr int chunk = 200'000;
        for (int from = 0; from < lines; from += chunk) {
            TUnitOfWork unit(db);
            for (int i = from; i < std::min(lines, from + chunk); ++i) {
                const QString cislo = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
                // The dates run from 1 July 2025 to 22 December 2026 and then repeat. Of each 540
                // lines, 184 fall before the period and 356 inside it.
                const QDate date = QDate(2025, 7, 1).addDays(i % 540); // half a year before the period
                // The placeholders are numbered from 1 and filled by the increments below, so the
                // order of these calls has to follow the question marks in the INSERT.
                int column = 0;
                insert.bind(++column, cislo);
                insert.bind(++column, QString(QStringLiteral("HIS") + cislo));
                insert.bind(++column, date.toString(Qt::ISODate));
                // One line in 97, starting with the first, is of the kind PS, which the raw query
                // counts as an opening balance whatever its date.
                insert.bind(++column, i % 97 ? QStringLiteral("PO") : QStringLiteral("PS"));
                insert.bind(++column, analytic(i % Synthetic));
                insert.bind(++column, analytic((i * 7 + 3) % Synthetic));
                // Amounts run from 0 to 24,999.75 in quarters, which a double holds exactly.
                insert.bind(++column, double(i % 100000) / 4);
                insert.bind(++column, date.month());
                insert.bind(++column, date.year());
                insert.exec();
            }
            unit.Commit();
        }
    }

    QString root;
    std::unique_ptr<CashDeskStation> station;
    int lines = 0;
};

// Points at the object on main's stack and does not own it; it is set only while the benchmarks
// run.
Books *books = nullptr;

void BM_BalanceSheet(benchmark::State &state)
{
    TdmC &dm = books->station->Accounting();
    for (auto _ : state) {
        // The work chart is built anew in each iteration, so summing the journal is part of the
        // measured time. CalcVykaz then evaluates the RP5 rows that make() stored.
        std::unique_ptr<TFTable> work = BuildWRozvrh(dm, false, QString(), From, To, {}, books->root);
        TUcRozvrh balances;
        balances.Load(*work);
        const TCalcVykazResult result = CalcVykaz(dm.dmL(), balances, QStringLiteral("RP5"), false);
        if (!result.Ok)
            state.SkipWithError("the balance sheet was refused");
    }
    state.counters["lines"] = books->lines;
}

// What the computation cannot do without: the journal summed per account and side for the opening
// balances and the period, read to the last row.
void BM_RawGroupedQuery(benchmark::State &state)
{
    sqlite3 *h = EngineHandle(*books->station->Accounting().taDenik->Database());
    double check = 0;
    for (auto _ : state) {
        // A column name cannot be bound as a parameter, so it is inserted as text from these two
        // literals. Each side needs its own pass because the grouping is by that side's account.
        for (const char *side : {"UcetMD", "UcetD"}) {
            SqliteStatement q(h, QStringLiteral("SELECT %1, SUM(CASE WHEN Druh = ?1 OR KdyUcPripad < ?2 THEN Celkem "
                                                "ELSE 0 END), SUM(CASE WHEN Druh <> ?1 AND KdyUcPripad >= ?2 AND "
                                                "KdyUcPripad <= ?3 THEN Celkem ELSE 0 END) FROM CDENIK GROUP BY %1")
                                     .arg(QString::fromLatin1(side)));
            q.bind(1, QStringLiteral("PS"));
            q.bind(2, From.toString(Qt::ISODate));
            q.bind(3, To.toString(Qt::ISODate));
            while (q.step())
                check += q.column(1).toDouble() + q.column(2).toDouble();
        }
    }
    // Uses the total, so that the compiler cannot discard the additions as having no effect.
    benchmark::DoNotOptimize(check);
    state.counters["lines"] = books->lines;
}

BENCHMARK(BM_BalanceSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawGroupedQuery)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Created after the application object, whose path it may need, and before the run, so that
    // building the books is not timed. Being declared later, it is also destroyed before the
    // application.
    Books made;
    books = &made;
    benchmark::RunSpecifiedBenchmarks();
    books = nullptr;
    benchmark::Shutdown();
    return 0;
}
