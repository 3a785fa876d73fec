// The data layer's reads and writes on each engine, each against that engine's raw client in the same
// run: appends, a walk on a Czech-collated index, a filtered walk, a master-detail walk and keyed writes.
#include "bench/engines/EngineSites.h"
#include "bench/engines/RawClient.h"

#include "bench/support/DataLayerTables.h"

#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"

#include <map>
#include <memory>
#include <vector>

namespace {
constexpr int AppendRows = 20000;
constexpr int WalkRows = 100000;
constexpr int Headers = 2000;
constexpr int LinesPerHeader = 10;
constexpr int KeyedPairs = 2000;

// RADKY (UID I primary, Nazev A30, Castka $, index ixNazev case-insensitive) in a new folder.
std::unique_ptr<TDatabase> radkyFolder(const QString &folder)
{
    auto db = std::make_unique<TDatabase>(folder);
    DataLayerTables::CreateRadky(*db);
    return db;
}

void fillRadky(TDatabase &db, int rows)
{
    auto raw = RawClient::For(db);
    const int insert = raw->prepare(DataLayerTables::RadkyInsert());
    raw->begin();
    for (int i = 0; i < rows; ++i)
        raw->run(insert, DataLayerTables::RadkyRow(i, rows));
    raw->commit();
}

// The walked rows of an engine, made once per run.
TDatabase &walkedRows(const QString &root)
{
    static std::map<QString, std::unique_ptr<TDatabase>> made;
    if (made.empty())
        AtEnd([] { made.clear(); });
    std::unique_ptr<TDatabase> &db = made[root];
    if (!db) {
        db = radkyFolder(root + QStringLiteral("/walk"));
        fillRadky(*db, WalkRows);
    }
    return *db;
}

int folders = 0;

void Append(benchmark::State &state, const QString &root)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto db = radkyFolder(root + QStringLiteral("/append%1").arg(++folders));
        TTable t(db.get());
        t.SetTableName("RADKY");
        t.Open();
        state.ResumeTiming();
        db->StartTransaction();
        for (int i = 0; i < AppendRows; ++i) {
            t.Append();
            t.Fields(0)->SetAsInteger(i);
            t.Fields(1)->SetAsString(QStringLiteral("Název %1").arg(i));
            t.Fields(2)->SetAsFloat(i * 0.5);
            t.Post();
        }
        db->Commit();
    }
    state.counters["rows/s"] = benchmark::Counter(double(state.iterations()) * AppendRows, benchmark::Counter::kIsRate);
}
[[maybe_unused]] const bool append =
    OnEngines("Append", Append, [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(1); });

void AppendRaw(benchmark::State &state, const QString &root)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto db = radkyFolder(root + QStringLiteral("/append%1").arg(++folders));
        state.ResumeTiming();
        fillRadky(*db, AppendRows);
    }
    state.counters["rows/s"] = benchmark::Counter(double(state.iterations()) * AppendRows, benchmark::Counter::kIsRate);
}
[[maybe_unused]] const bool appendRaw =
    OnEngines("AppendRaw", AppendRaw, [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(1); });

void walk(benchmark::State &state, const QString &root, const QString &filter, TFilterOptions options = {})
{
    TDatabase &db = walkedRows(root);
    for (auto _ : state) {
        auto t = DataLayerTables::OpenRadky(db, filter, options);
        benchmark::DoNotOptimize(DataLayerTables::SumCastka(*t));
    }
}

void walkRaw(benchmark::State &state, const QString &root, const QString &where, const QVariantList &values)
{
    TDatabase &db = walkedRows(root);
    auto raw = RawClient::For(db);
    const int select = raw->prepare(QStringLiteral("SELECT \"UID\", \"Nazev\", \"Castka\" FROM \"RADKY\"%1 "
                                                   "ORDER BY \"Nazev\" COLLATE {ci}")
                                        .arg(where));
    for (auto _ : state)
        benchmark::DoNotOptimize(raw->run(select, values, 2));
}

[[maybe_unused]] const bool walks = OnEngines(
    "Walk", [](benchmark::State &s, const QString &root) { walk(s, root, QString()); },
    [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(3); });
[[maybe_unused]] const bool walksRaw = OnEngines(
    "WalkRaw", [](benchmark::State &s, const QString &root) { walkRaw(s, root, QString(), {}); },
    [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(3); });
[[maybe_unused]] const bool filterWalks = OnEngines(
    "FilterWalk", [](benchmark::State &s, const QString &root) { walk(s, root, QStringLiteral("Castka > 40000")); },
    [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(3); });
[[maybe_unused]] const bool filterWalksRaw = OnEngines(
    "FilterWalkRaw",
    [](benchmark::State &s, const QString &root) {
        walkRaw(s, root, QStringLiteral(" WHERE \"Castka\" > ?"), {40000});
    },
    [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(3); });

// A prefix without case ("Název 1…", a ninth of the rows): on a server in SQL, on local files record by
// record (SQLite folds ASCII letters only). Raw: the server lowers under the Czech collation; SQLite's
// LIKE folds ASCII, which gives the same rows here.
[[maybe_unused]] const bool patternWalks = OnEngines(
    "PatternFilterWalk",
    [](benchmark::State &s, const QString &root) {
        walk(s, root, QStringLiteral("Nazev = 'název 1*'"), foCaseInsensitive);
    },
    [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(3); });
[[maybe_unused]] const bool patternWalksRaw = OnEngines(
    "PatternFilterWalkRaw",
    [](benchmark::State &s, const QString &root) {
        const QString where = walkedRows(root).OnServer()
                                  ? QStringLiteral(" WHERE lower(\"Nazev\" COLLATE public.cs) LIKE "
                                                   "lower(CAST(? AS text) COLLATE public.cs)")
                                  : QStringLiteral(" WHERE \"Nazev\" LIKE ?");
        walkRaw(s, root, where, {QStringLiteral("název 1%")});
    },
    [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(3); });

// Opening the rows on ixNazev with a filter and reading its first passing row, as a grid does.
void FilterFirstRow(benchmark::State &state, const QString &root)
{
    TDatabase &db = walkedRows(root);
    for (auto _ : state) {
        auto t = DataLayerTables::OpenRadky(db, QStringLiteral("Castka > 40000"));
        benchmark::DoNotOptimize(t->Fields(2)->AsFloat());
    }
}
[[maybe_unused]] const bool filterFirstRow =
    OnEngines("FilterFirstRow", FilterFirstRow, [](auto *b) { b->Unit(benchmark::kMillisecond); });

// Keyed writes through a prepared TQuery in one unit: an update that finds its row, a delete that does not.
void KeyedWrites(benchmark::State &state, const QString &root)
{
    TDatabase &db = walkedRows(root);
    for (auto _ : state)
        DataLayerTables::KeyedWrites(db, KeyedPairs, WalkRows);
    state.counters["pairs/s"] =
        benchmark::Counter(double(state.iterations()) * KeyedPairs, benchmark::Counter::kIsRate);
}
[[maybe_unused]] const bool keyed =
    OnEngines("KeyedWrites", KeyedWrites, [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(3); });

void KeyedWritesRaw(benchmark::State &state, const QString &root)
{
    TDatabase &db = walkedRows(root);
    auto raw = RawClient::For(db);
    const int update =
        raw->prepare(QStringLiteral("UPDATE \"RADKY\" SET \"Castka\" = \"Castka\" + ? WHERE \"UID\" = ?"));
    const int remove = raw->prepare(QStringLiteral("DELETE FROM \"RADKY\" WHERE \"UID\" = ?"));
    const int rollback = raw->prepare(QStringLiteral("ROLLBACK"));
    for (auto _ : state) {
        raw->begin();
        for (int i = 0; i < KeyedPairs; ++i) {
            raw->run(update, {1, (i * 7919) % WalkRows});
            raw->run(remove, {WalkRows + i});
        }
        raw->run(rollback, {});
    }
    state.counters["pairs/s"] =
        benchmark::Counter(double(state.iterations()) * KeyedPairs, benchmark::Counter::kIsRate);
}
[[maybe_unused]] const bool keyedRaw =
    OnEngines("KeyedWritesRaw", KeyedWritesRaw, [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(3); });

// Headers (HLAV: ID) with their detail rows (POL: ID, Radek, Castka; primary ID;Radek), made once per engine.
TDatabase &headersAndLines(const QString &root)
{
    static std::map<QString, std::unique_ptr<TDatabase>> made;
    if (made.empty())
        AtEnd([] { made.clear(); });
    std::unique_ptr<TDatabase> &db = made[root];
    if (db)
        return *db;
    db = std::make_unique<TDatabase>(root + QStringLiteral("/masterdetail"));
    DataLayerTables::CreateHeadersAndLines(*db);
    auto raw = RawClient::For(*db);
    std::vector<int> inserts;
    for (const QString &sql : DataLayerTables::MasterDetailInserts())
        inserts.push_back(raw->prepare(sql));
    raw->begin();
    DataLayerTables::FillHeadersAndLines(Headers, LinesPerHeader, [&](int statement, const QVariantList &values) {
        raw->run(inserts[statement], values);
    });
    raw->commit();
    return *db;
}

void MasterDetail(benchmark::State &state, const QString &root)
{
    TDatabase &db = headersAndLines(root);
    const ServerTraffic traffic(db);
    for (auto _ : state) {
        double sum = 0;
        if (DataLayerTables::WalkMasterDetail(db, sum) != Headers * LinesPerHeader)
            state.SkipWithError("the detail rows were not all walked");
        benchmark::DoNotOptimize(sum);
    }
    traffic.report(state);
}
[[maybe_unused]] const bool masterDetail =
    OnEngines("MasterDetail", MasterDetail, [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(1); });

void MasterDetailRaw(benchmark::State &state, const QString &root)
{
    TDatabase &db = headersAndLines(root);
    auto raw = RawClient::For(db);
    const int headers = raw->prepare(QStringLiteral("SELECT \"ID\" FROM \"HLAV\" ORDER BY \"ID\""));
    const int lines = raw->prepare(
        QStringLiteral("SELECT \"ID\", \"Radek\", \"Castka\" FROM \"POL\" WHERE \"ID\" = ? ORDER BY \"Radek\""));
    for (auto _ : state) {
        // The headers in one statement (their keys are 0 … Headers - 1), each header's lines in one more.
        double sum = raw->run(headers, {});
        for (int h = 0; h < Headers; ++h)
            sum += raw->run(lines, {h}, 2);
        benchmark::DoNotOptimize(sum);
    }
}
[[maybe_unused]] const bool masterDetailRaw =
    OnEngines("MasterDetailRaw", MasterDetailRaw, [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(1); });

constexpr int NewHeaders = 200;

// Documents entered as a form enters them: a header posted, then its lines appended through the
// master-detail link, NewHeaders of them in one unit, undone afterwards.
void DetailAppend(benchmark::State &state, const QString &root)
{
    TDatabase &db = headersAndLines(root);
    for (auto _ : state) {
        DataLayerTables::Documents documents(db);
        TTable &hlav = documents.hlav;
        TTable &pol = documents.pol;
        db.StartTransaction();
        for (int h = Headers; h < Headers + NewHeaders; ++h) {
            hlav.Append();
            hlav.Fields(0)->SetAsInteger(h);
            hlav.Post();
            for (int r = 0; r < LinesPerHeader; ++r) {
                pol.Append();
                pol.Fields(1)->SetAsInteger(r);
                pol.Fields(2)->SetAsFloat(r * 0.5);
                pol.Post();
            }
        }
        if (pol.RecordCount() != LinesPerHeader)
            state.SkipWithError("the lines are not in the detail");
        db.Rollback();
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(state.iterations()) * NewHeaders * (LinesPerHeader + 1), benchmark::Counter::kIsRate);
}
[[maybe_unused]] const bool detailAppend =
    OnEngines("DetailAppend", DetailAppend, [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(3); });

void DetailAppendRaw(benchmark::State &state, const QString &root)
{
    TDatabase &db = headersAndLines(root);
    auto raw = RawClient::For(db);
    std::vector<int> inserts;
    for (const QString &sql : DataLayerTables::MasterDetailInserts())
        inserts.push_back(raw->prepare(sql));
    const int rollback = raw->prepare(QStringLiteral("ROLLBACK"));
    for (auto _ : state) {
        raw->begin();
        DataLayerTables::FillHeadersAndLines(
            NewHeaders, LinesPerHeader,
            [&](int statement, const QVariantList &values) { raw->run(inserts[statement], values); }, Headers);
        raw->run(rollback, {});
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(state.iterations()) * NewHeaders * (LinesPerHeader + 1), benchmark::Counter::kIsRate);
}
[[maybe_unused]] const bool detailAppendRaw =
    OnEngines("DetailAppendRaw", DetailAppendRaw, [](auto *b) { b->Unit(benchmark::kMillisecond)->Iterations(3); });
} // namespace
