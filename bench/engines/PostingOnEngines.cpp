// The posting engine and the rebuild of the running totals (the trial balance) on each engine, each
// against that engine's raw client doing the same writes or the same grouping in the same run.
#include "bench/engines/EngineSites.h"
#include "bench/engines/RawClient.h"

#include "bench/support/PostingCompany.h"
#include "data/schema/FolderBuilders.h"
#include "ledger/posting/PostingEngine.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QDateTime>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {
constexpr int JournalLines = 100000;
constexpr int Batch = 500;

// A company whose journal holds JournalLines lines, with the chart, kinds and VAT type they use.
struct Company
{
    explicit Company(const QString &root)
        : db(std::make_unique<TDatabase>(root + QStringLiteral("/CDATA/S")))
    {
        CreateLDataSTables(*db);
        CreateCDataSTables(*db);
        TUnitOfWork unit(*db);
        PostingCompany::FillLists(*db);
        unit.Commit();
        fillJournal();
    }

    void fillJournal()
    {
        auto raw = RawClient::For(*db);
        const int insert = raw->prepare(PostingCompany::HistoryInsert());
        std::mt19937 random(7);
        raw->begin();
        for (int i = 0; i < JournalLines; ++i)
            raw->run(insert, PostingCompany::HistoryLine(i, random));
        raw->commit();
    }

    std::unique_ptr<TDatabase> db;
    int next = 0;
};

Company &company(const QString &root)
{
    static std::map<QString, std::unique_ptr<Company>> made;
    if (made.empty())
        AtEnd([] { made.clear(); });
    std::unique_ptr<Company> &c = made[root];
    if (!c)
        c = std::make_unique<Company>(root);
    return *c;
}

void documentsPerSecond(benchmark::State &state, int perIteration)
{
    state.counters["documents/s"] =
        benchmark::Counter(double(state.iterations()) * perIteration, benchmark::Counter::kIsRate);
}

// Documents of a base line and a VAT line with every running total, Batch of them in one unit.
void PostBatch(benchmark::State &state, const QString &root)
{
    Company &c = company(root);
    const ServerTraffic traffic(*c.db);
    TPostingEngine engine(*c.db, PostingCompany::Settings(*c.db));
    for (auto _ : state)
        if (!PostingCompany::PostBatch(*c.db, engine, c.next, Batch))
            state.SkipWithError("nezaúčtováno");
    documentsPerSecond(state, Batch);
    traffic.report(state);
}
[[maybe_unused]] const bool postBatch =
    OnEngines("PostBatch", PostBatch, [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(3); });

// The same writes as raw statements: remove the old lines, write two lines, move the four account sides
// with their synthetic accounts, the kind and the company's change stamp.
void PostBatchRaw(benchmark::State &state, const QString &root)
{
    Company &c = company(root);
    auto raw = RawClient::For(*c.db);
    std::vector<int> writes;
    for (const QString &sql : PostingCompany::RawWrites())
        writes.push_back(raw->prepare(sql));
    for (auto _ : state) {
        raw->begin();
        for (int i = 0; i < Batch; ++i)
            PostingCompany::WriteRaw(
                PostingCompany::Document(c.next++),
                [&](int statement, const QVariantList &values) { raw->run(writes[statement], values); });
        raw->commit();
    }
    documentsPerSecond(state, Batch);
}
[[maybe_unused]] const bool postBatchRaw =
    OnEngines("PostBatchRaw", PostBatchRaw, [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(3); });

// One interactive save: one document in its own unit, committed.
void PostInteractive(benchmark::State &state, const QString &root)
{
    Company &c = company(root);
    const ServerTraffic traffic(*c.db);
    TPostingEngine engine(*c.db, PostingCompany::Settings(*c.db));
    for (auto _ : state)
        if (engine.PostToDenik(PostingCompany::Document(c.next++)) != TPostResult::Posted)
            state.SkipWithError("nezaúčtováno");
    traffic.report(state);
}
[[maybe_unused]] const bool postInteractive =
    OnEngines("PostInteractive", PostInteractive, [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(50); });

// The trial balance: every running total rebuilt from the whole journal, undone afterwards.
void RebuildTotals(benchmark::State &state, const QString &root)
{
    Company &c = company(root);
    const TPostingSettings settings = PostingCompany::Settings(*c.db);
    for (auto _ : state)
        PostingCompany::RebuildTotals(*c.db, settings);
}
[[maybe_unused]] const bool rebuildTotals =
    OnEngines("RebuildTotals", RebuildTotals, [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(3); });

// Raw: the sums per account and side, nothing written.
void TrialBalanceRaw(benchmark::State &state, const QString &root)
{
    Company &c = company(root);
    auto raw = RawClient::For(*c.db);
    const int debit =
        raw->prepare(QStringLiteral("SELECT \"UcetMD\", SUM(\"Celkem\") FROM \"CDENIK\" GROUP BY \"UcetMD\""));
    const int credit =
        raw->prepare(QStringLiteral("SELECT \"UcetD\", SUM(\"Celkem\") FROM \"CDENIK\" GROUP BY \"UcetD\""));
    for (auto _ : state)
        benchmark::DoNotOptimize(raw->run(debit, {}, 1) + raw->run(credit, {}, 1));
}
[[maybe_unused]] const bool trialBalanceRaw =
    OnEngines("TrialBalanceRaw", TrialBalanceRaw, [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(3); });
} // namespace
