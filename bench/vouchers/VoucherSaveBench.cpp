// One cash voucher saved through the cash desk's data module (its rules, the number from its series, the
// related totals and the posting, as a user's save runs) into a series of 2,000, 100,000 and 1,000,000
// vouchers, against raw SQLite inserting the same rows by prepared statements in the same run. The
// company is built once into a cache folder (TOVREL_BENCH_CACHE, else bench-cache beside the executable)
// and reused. TOVREL_BENCH_TRACE=1 prints the statements of one save with their times.
#include "bench/support/BenchMain.h"
#include "bench/support/VoucherCompany.h"

#include "ledger/DataModC.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString voucherCache()
{
    const QString set = qEnvironmentVariable("TOVREL_BENCH_CACHE");
    return set.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/bench-cache") : set;
}

// Counts the statements run on a connection while it lives; prints each with its time when asked.
class StatementTrace
{
public:
    StatementTrace(sqlite3 *h, bool print)
        : m_h(h)
        , m_print(print)
    {
        sqlite3_trace_v2(m_h, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &StatementTrace::onTrace, this);
        m_clock.start();
    }
    ~StatementTrace() { sqlite3_trace_v2(m_h, 0, nullptr, nullptr); }
    StatementTrace(const StatementTrace &) = delete;
    StatementTrace &operator=(const StatementTrace &) = delete;
    qint64 count() const { return m_count; }

private:
    // The engine's own times are in whole milliseconds: each run is timed from its start here.
    static int onTrace(unsigned kind, void *self, void *stmt, void *)
    {
        auto *t = static_cast<StatementTrace *>(self);
        if (kind == SQLITE_TRACE_STMT) {
            t->m_started = t->m_clock.nsecsElapsed();
            return 0;
        }
        ++t->m_count;
        if (t->m_print)
            std::fprintf(stderr, "%9.1f µs  %s\n", double(t->m_clock.nsecsElapsed() - t->m_started) / 1000.0,
                         sqlite3_sql(static_cast<sqlite3_stmt *>(stmt)));
        return 0;
    }
    sqlite3 *m_h;
    bool m_print;
    qint64 m_count = 0;
    QElapsedTimer m_clock;
    qint64 m_started = 0;
};

QString voucherKind(qint64 n)
{
    return n % 2 ? QStringLiteral("VYD") : QStringLiteral("PRI");
}

// A voucher typed and saved in one turn of the event loop, as the handler of a user's click runs.
void saveInOneTurn(CashDeskStation &station, qint64 n)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        station.SaveVoucher(voucherKind(n), 100 + 0.25 * double(n));
        loop.quit();
    });
    loop.exec();
}

void BM_VoucherSave(benchmark::State &state)
{
    const int vouchers = int(state.range(0));
    const QString root = VoucherCompany::Build(voucherCache(), vouchers);
    qint64 statements = 0;
    qint64 saves = 0;
    qint64 timed = 0;
    {
        CashDeskStation station(root, false);
        TDatabase &db = *station.Accounting().dbS();
        // Two saves first: the pages they read are then in the cache, as for a user's third voucher; the
        // second is the one traced.
        for (int i = 0; i < 2; ++i) {
            StatementTrace trace(EngineHandle(db), i == 1 && qEnvironmentVariableIntValue("TOVREL_BENCH_TRACE") != 0);
            saveInOneTurn(station, saves++);
        }
        const qint64 timedFrom = saves;
        StatementTrace counting(EngineHandle(db), false);
        for (auto _ : state) {
            saveInOneTurn(station, saves++);
        }
        statements = counting.count();
        timed = saves - timedFrom;
        if (station.Questions() != 0 || station.Windows() != 0)
            state.SkipWithError("the cash desk asked a question");
    }
    VoucherCompany::RemoveBeyond(*VoucherCompany::Open(root), vouchers);
    state.counters["statements a save"] = double(statements) / double(std::max<qint64>(1, timed));
}

// The rows one save writes (the voucher, its journal lines, the series' next number) inserted by prepared
// statements in one transaction, committed.
void BM_VoucherSaveRaw(benchmark::State &state)
{
    const int vouchers = int(state.range(0));
    const QString root = VoucherCompany::Build(voucherCache(), vouchers);
    {
        const std::unique_ptr<TDatabase> db = VoucherCompany::Open(root);
        sqlite3 *h = EngineHandle(*db);
        std::vector<VoucherCompany::Template> saved;
        for (int i = 1; i <= 2; ++i)
            saved.push_back(VoucherCompany::readTemplate(h, VoucherCompany::number(i)));
        SqliteStatement insertVoucher(h, VoucherCompany::insertSql(QStringLiteral("CPOKL"), saved.front().voucher));
        SqliteStatement insertLine(h, VoucherCompany::insertSql(QStringLiteral("CDENIK"), saved.front().lines));
        SqliteStatement next(h, QStringLiteral("UPDATE \"LDOKLADY\" SET \"PristiCislo\" = ? WHERE \"Rada\" = 'PO'"));
        SqliteStatement begin(h, QStringLiteral("BEGIN IMMEDIATE"));
        SqliteStatement commit(h, QStringLiteral("COMMIT"));
        qint64 n = vouchers;
        qint64 uid = 10 * qint64(vouchers);
        const auto save = [&] {
            ++n;
            const VoucherCompany::Template &t = saved[size_t(n % 2)];
            const QString cislo = VoucherCompany::number(n);
            begin.exec();
            VoucherCompany::insertCopy(insertVoucher, t.voucher, t.voucher.rows.front(), cislo, n);
            for (const QVariantList &line : t.lines.rows)
                VoucherCompany::insertCopy(insertLine, t.lines, line, cislo, ++uid);
            next.bind(1, VoucherCompany::number(n + 1));
            next.exec();
            commit.exec();
        };
        save();
        for (auto _ : state)
            save();
    }
    VoucherCompany::RemoveBeyond(*VoucherCompany::Open(root), vouchers);
}

#define VOUCHER_SIZES ->Arg(2000)->Arg(100000)->Arg(1000000)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_VoucherSave) VOUCHER_SIZES;
BENCHMARK(BM_VoucherSaveRaw) VOUCHER_SIZES;

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
