// The posting engine against raw SQLite doing the same writes, on journals of 0, 100,000 and 1,000,000
// lines, and the rebuild of the running totals (the trial balance) against the raw grouping query.
#include "bench/support/BenchMain.h"
#include "bench/support/PostingCompany.h"
#include "data/schema/FolderBuilders.h"
#include "ledger/posting/PostingEngine.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

// Runs a prepared statement with these values.
void run(SqliteStatement &statement, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        statement.bind(i + 1, values.at(i));
    statement.exec();
}

// A company whose journal already holds Lines lines, with the chart, kinds and VAT type they use.
struct Company
{
    explicit Company(int lines)
    {
        db = std::make_unique<TDatabase>(dir.path() + QStringLiteral("/CDATA/S"));
        CreateLDataSTables(*db);
        CreateCDataSTables(*db);
        TUnitOfWork unit(*db);
        PostingCompany::FillLists(*db);
        std::mt19937 random(7);
        SqliteStatement insert(EngineHandle(*db), PostingCompany::HistoryInsert());
        for (int i = 0; i < lines; ++i)
            run(insert, PostingCompany::HistoryLine(i, random));
        unit.Commit();
    }

    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
    int next = 0;
};

// Built once per size and kept for the run; closed before the application ends.
std::map<int, std::unique_ptr<Company>> companies;

Company &company(int lines)
{
    std::unique_ptr<Company> &c = companies[lines];
    if (!c)
        c = std::make_unique<Company>(lines);
    return *c;
}

const int kBatch = 2000;

// Documents of a base line and a VAT line with every running total, kBatch of them in one unit.
void BM_PostBatch(benchmark::State &state)
{
    Company &c = company(int(state.range(0)));
    TPostingEngine engine(*c.db, PostingCompany::Settings(*c.db));
    for (auto _ : state)
        if (!PostingCompany::PostBatch(*c.db, engine, c.next, kBatch))
            state.SkipWithError("nezaúčtováno");
    state.counters["documents/s"] =
        benchmark::Counter(double(state.iterations()) * kBatch, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PostBatch)->Arg(0)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same writes as raw statements: remove the old lines, write two lines, move the four account
// sides with their synthetic accounts, the kind and the company's change stamp.
void BM_PostBatchRaw(benchmark::State &state)
{
    Company &c = company(int(state.range(0)));
    std::vector<std::unique_ptr<SqliteStatement>> writes;
    for (const QString &sql : PostingCompany::RawWrites())
        writes.push_back(std::make_unique<SqliteStatement>(EngineHandle(*c.db), sql));
    for (auto _ : state) {
        TUnitOfWork unit(*c.db);
        for (int i = 0; i < kBatch; ++i)
            PostingCompany::WriteRaw(
                PostingCompany::Document(c.next++),
                [&](int statement, const QVariantList &values) { run(*writes[statement], values); });
        unit.Commit();
    }
    state.counters["documents/s"] =
        benchmark::Counter(double(state.iterations()) * kBatch, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PostBatchRaw)->Arg(0)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One interactive save: one document in its own unit, committed to the disk.
void BM_PostInteractive(benchmark::State &state)
{
    Company &c = company(int(state.range(0)));
    TPostingEngine engine(*c.db, PostingCompany::Settings(*c.db));
    for (auto _ : state)
        if (engine.PostToDenik(PostingCompany::Document(c.next++)) != TPostResult::Posted)
            state.SkipWithError("nezaúčtováno");
}
BENCHMARK(BM_PostInteractive)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The trial balance: every running total rebuilt from the whole journal (accounts with their
// opening balances and turnovers, synthetic accounts, kinds), undone afterwards.
void BM_RebuildTotals(benchmark::State &state)
{
    Company &c = company(int(state.range(0)));
    const TPostingSettings settings = PostingCompany::Settings(*c.db);
    for (auto _ : state)
        PostingCompany::RebuildTotals(*c.db, settings);
}
BENCHMARK(BM_RebuildTotals)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Raw: the sums per account and side, nothing written; grouped by the covering indexes, or (the
// second) under the Czech collation the account columns had before.
void trialBalanceRaw(benchmark::State &state, const QString &collation)
{
    Company &c = company(int(state.range(0)));
    sqlite3 *h = EngineHandle(*c.db);
    for (auto _ : state) {
        double total = 0;
        for (const char *side : {"UcetMD", "UcetD"}) {
            SqliteStatement st(
                h,
                QStringLiteral("SELECT %1, SUM(Celkem) FROM CDENIK GROUP BY %1%2").arg(QLatin1String(side), collation));
            while (st.step())
                total += st.column(1).toDouble();
        }
        benchmark::DoNotOptimize(total);
    }
}
void BM_TrialBalanceRaw(benchmark::State &state)
{
    trialBalanceRaw(state, QString());
}
void BM_TrialBalanceRawCzechCollation(benchmark::State &state)
{
    trialBalanceRaw(state, QStringLiteral(" COLLATE CS"));
}
BENCHMARK(BM_TrialBalanceRaw)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TrialBalanceRawCzechCollation)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv, [] { companies.clear(); });
}
