// What a user meets in the books of many years: the journal of 1,000,000 and 10,000,000 lines opened,
// its first screen, its last row, a series of 100,000 lines chosen and the trial balance, each against
// raw SQLite doing the same reads on the same connection in the same run. The company is built once into
// a cache folder (TOVREL_BENCH_CACHE, else bench-cache beside the executable) and reused.
#include "bench/support/BenchMain.h"
#include "bench/support/JournalCompany.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>

namespace {

QString cacheFolder()
{
    const QString set = qEnvironmentVariable("TOVREL_BENCH_CACHE");
    return set.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/bench-cache") : set;
}

std::map<int, std::unique_ptr<TDatabase>> companies;

TDatabase &company(int lines)
{
    std::unique_ptr<TDatabase> &db = companies[lines];
    if (!db)
        db = std::make_unique<TDatabase>(JournalCompany::Build(cacheFolder(), lines));
    return *db;
}

// The resident size of the process, in kB.
qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

constexpr int ScreenRows = 40;
const QString primaryOrder = QStringLiteral("\"DoklRada\" COLLATE CS, \"DoklCislo\" COLLATE CS, \"Klic\", \"Poradi\"");
const QString primaryOrderBack =
    QStringLiteral("\"DoklRada\" COLLATE CS DESC, \"DoklCislo\" COLLATE CS DESC, \"Klic\" DESC, \"Poradi\" DESC");

std::unique_ptr<TTable> journal(TDatabase &db)
{
    auto t = std::make_unique<TTable>(&db);
    t->SetTableName(QStringLiteral("CDENIK"));
    return t;
}

double readScreen(TTable &t)
{
    double sum = 0;
    for (int i = 0; i < ScreenRows && !t.Eof(); ++i, t.Next())
        sum += t.FieldByName(QStringLiteral("Celkem"))->AsFloat();
    return sum;
}

double readScreenRaw(sqlite3 *h, const QString &where, const QVariantList &values)
{
    SqliteStatement count(h, QStringLiteral("SELECT count(*) FROM \"CDENIK\"%1").arg(where));
    SqliteStatement rows(
        h, QStringLiteral("SELECT * FROM \"CDENIK\"%1 ORDER BY %2 LIMIT %3").arg(where, primaryOrder).arg(ScreenRows));
    for (int i = 0; i < values.size(); ++i) {
        count.bind(i + 1, values[i]);
        rows.bind(i + 1, values[i]);
    }
    count.step();
    double sum = double(count.columnInt64(0));
    while (rows.step())
        sum += rows.column(20).toDouble();
    return sum;
}

// Opens the journal on its primary index, reads the 40 rows of a first screen and the record count.
void BM_FirstScreen(benchmark::State &state)
{
    TDatabase &db = company(int(state.range(0)));
    for (auto _ : state) {
        auto t = journal(db);
        t->Open();
        benchmark::DoNotOptimize(readScreen(*t) + t->RecordCount());
        TDatabaseEngine::endReadSnapshot(db);
    }
}

void BM_FirstScreenRaw(benchmark::State &state)
{
    TDatabase &db = company(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(readScreenRaw(EngineHandle(db), QString(), {}));
}

// Opens the journal and goes to its last row (Last), reading a field of it.
void BM_LastRow(benchmark::State &state)
{
    TDatabase &db = company(int(state.range(0)));
    for (auto _ : state) {
        auto t = journal(db);
        t->Open();
        t->Last();
        benchmark::DoNotOptimize(t->FieldByName(QStringLiteral("Celkem"))->AsFloat());
        TDatabaseEngine::endReadSnapshot(db);
    }
}

// The last row by the index, and the count of the rows that the place of the last row needs.
void BM_LastRowRaw(benchmark::State &state)
{
    TDatabase &db = company(int(state.range(0)));
    sqlite3 *h = EngineHandle(db);
    for (auto _ : state) {
        SqliteStatement last(h, QStringLiteral("SELECT * FROM \"CDENIK\" ORDER BY %1 LIMIT 1").arg(primaryOrderBack));
        last.step();
        SqliteStatement count(h, QStringLiteral("SELECT count(*) FROM \"CDENIK\""));
        count.step();
        benchmark::DoNotOptimize(last.column(20).toDouble() + double(count.columnInt64(0)));
    }
}

// What Last reads: the last page of 512 rows by the index, backwards, without the count.
void BM_LastPageRaw(benchmark::State &state)
{
    TDatabase &db = company(int(state.range(0)));
    sqlite3 *h = EngineHandle(db);
    for (auto _ : state) {
        SqliteStatement rows(h, QStringLiteral("SELECT * FROM \"CDENIK\" ORDER BY %1 LIMIT 512").arg(primaryOrderBack));
        double sum = 0;
        while (rows.step())
            sum += rows.column(20).toDouble();
        benchmark::DoNotOptimize(sum);
    }
}

// Last, then the place of the last row (RecNo): the count asked once, when something needs it.
void BM_LastRowAndRecNo(benchmark::State &state)
{
    TDatabase &db = company(int(state.range(0)));
    for (auto _ : state) {
        auto t = journal(db);
        t->Open();
        t->Last();
        benchmark::DoNotOptimize(t->FieldByName(QStringLiteral("Celkem"))->AsFloat() + t->RecNo());
        TDatabaseEngine::endReadSnapshot(db);
    }
}

// From the last row 2,000 rows back (Prior), pages read backwards from the end.
void BM_LastRowAndBack(benchmark::State &state)
{
    TDatabase &db = company(int(state.range(0)));
    for (auto _ : state) {
        auto t = journal(db);
        t->Open();
        t->Last();
        double sum = 0;
        for (int i = 0; i < 2000; ++i, t->Prior())
            sum += t->FieldByName(QStringLiteral("Celkem"))->AsFloat();
        benchmark::DoNotOptimize(sum);
        TDatabaseEngine::endReadSnapshot(db);
    }
}

// The same walk forwards: from the first row 2,000 rows on (Next). Scrolling back should cost no more than
// twice this.
void BM_FirstRowAndForward(benchmark::State &state)
{
    TDatabase &db = company(int(state.range(0)));
    for (auto _ : state) {
        auto t = journal(db);
        t->Open();
        t->First();
        double sum = 0;
        for (int i = 0; i < 2000; ++i, t->Next())
            sum += t->FieldByName(QStringLiteral("Celkem"))->AsFloat();
        benchmark::DoNotOptimize(sum);
        TDatabaseEngine::endReadSnapshot(db);
    }
}

void BM_LastRowAndBackRaw(benchmark::State &state)
{
    TDatabase &db = company(int(state.range(0)));
    sqlite3 *h = EngineHandle(db);
    for (auto _ : state) {
        SqliteStatement rows(h, QStringLiteral("SELECT * FROM \"CDENIK\" ORDER BY %1 LIMIT 2000").arg(primaryOrderBack));
        double sum = 0;
        while (rows.step())
            sum += rows.column(20).toDouble();
        benchmark::DoNotOptimize(sum);
    }
}

// A series of 100,000 lines in the middle of the journal chosen (a range of the primary index), its first
// screen and its count; the growth of the resident size while the series is open is reported.
void BM_SeriesChosen(benchmark::State &state)
{
    const int lines = int(state.range(0));
    TDatabase &db = company(lines);
    const QString series = JournalCompany::seriesName(lines / JournalCompany::SeriesLines / 2);
    qint64 grown = 0;
    for (auto _ : state) {
        auto t = journal(db);
        t->Open();
        const qint64 before = residentKb();
        t->SetRange({series}, {series});
        benchmark::DoNotOptimize(readScreen(*t) + t->RecordCount());
        grown = std::max(grown, residentKb() - before);
        TDatabaseEngine::endReadSnapshot(db);
    }
    state.counters["resident kB"] = double(grown);
}

void BM_SeriesChosenRaw(benchmark::State &state)
{
    const int lines = int(state.range(0));
    TDatabase &db = company(lines);
    const QString series = JournalCompany::seriesName(lines / JournalCompany::SeriesLines / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(readScreenRaw(EngineHandle(db), QStringLiteral(" WHERE \"DoklRada\"=?"), {series}));
}

// The same series chosen as the navigator chooses it: the journal follows a master record of the series
// through a master link (MasterSource/MasterFields).
void BM_SeriesChosenByLink(benchmark::State &state)
{
    const int lines = int(state.range(0));
    TDatabase &db = company(lines);
    const QString series = JournalCompany::seriesName(lines / JournalCompany::SeriesLines / 2);
    TQuery master(&db);
    master.SetSQL(QStringLiteral("SELECT \"DoklRada\" FROM \"CDENIK\" WHERE \"DoklRada\" = :rada LIMIT 1"));
    master.ParamByName(QStringLiteral("rada")) = series;
    master.Open();
    TDataSource source(&master);
    qint64 grown = 0;
    for (auto _ : state) {
        auto t = journal(db);
        const qint64 before = residentKb();
        t->SetMasterFields(QStringLiteral("DoklRada"));
        t->SetMasterSource(&source);
        t->Open();
        benchmark::DoNotOptimize(readScreen(*t) + t->RecordCount());
        grown = std::max(grown, residentKb() - before);
        t->SetMasterSource(nullptr);
        TDatabaseEngine::endReadSnapshot(db);
    }
    state.counters["resident kB"] = double(grown);
}

// The last row of the series chosen.
void BM_SeriesLastRow(benchmark::State &state)
{
    const int lines = int(state.range(0));
    TDatabase &db = company(lines);
    const QString series = JournalCompany::seriesName(lines / JournalCompany::SeriesLines / 2);
    for (auto _ : state) {
        auto t = journal(db);
        t->Open();
        t->SetRange({series}, {series});
        t->Last();
        benchmark::DoNotOptimize(t->FieldByName(QStringLiteral("Celkem"))->AsFloat());
        TDatabaseEngine::endReadSnapshot(db);
    }
}

// The trial balance: every running total rebuilt from the whole journal (the chart's sides with the
// opening balances and turnovers, the synthetic accounts, the kinds), undone afterwards, as the posting
// benchmark runs it on its smaller journal.
void BM_TrialBalance(benchmark::State &state)
{
    TDatabase &db = company(int(state.range(0)));
    const TPostingSettings settings = PostingCompany::Settings(db);
    for (auto _ : state) {
        PostingCompany::RebuildTotals(db, settings);
        TDatabaseEngine::endReadSnapshot(db);
    }
}

// Raw: the rebuild's figures (each account's opening balance and turnover on each side, each kind's
// turnover) from the same groupings of each side's covering index by account and kind (and date where the
// period has a bound), the opening-balance kind and the period's bounds applied to the groups; nothing
// written.
void BM_TrialBalanceRaw(benchmark::State &state)
{
    TDatabase &db = company(int(state.range(0)));
    const TPostingSettings settings = PostingCompany::Settings(db);
    const QString od = settings.SledovaneOd.isValid() ? settings.SledovaneOd.toString(Qt::ISODate) : QString();
    const QString to = settings.SledovaneDo.isValid() ? settings.SledovaneDo.toString(Qt::ISODate) : QString();
    // the date matters only where the period has a bound
    const QLatin1String byDate(od.isEmpty() && to.isEmpty() ? "" : ", KdyUcPripad");
    for (auto _ : state) {
        std::map<QString, std::array<double, 4>> accounts; // opening and turnover, debit then credit
        std::map<QString, double> kinds;
        for (int side : {0, 1}) {
            SqliteStatement st(EngineHandle(db), QStringLiteral("SELECT %1, Druh, SUM(Celkem)%2 FROM CDENIK "
                                                                "GROUP BY %1, Druh%2")
                                                     .arg(QLatin1String(side ? "UcetD" : "UcetMD"), byDate));
            while (st.step()) {
                const QString druh = st.column(1).toString();
                const double sum = st.column(2).toDouble();
                const QVariant date = byDate.isEmpty() ? QVariant() : st.column(3);
                const QString day = date.toString();
                const bool ps = !druh.isEmpty() && druh == settings.DruhPS;
                const bool before = !od.isEmpty() && (date.isNull() || day < od);
                const bool in = (od.isEmpty() || (!date.isNull() && day >= od)) &&
                                (to.isEmpty() || date.isNull() || day <= to);
                const double turnover = !ps && in ? sum : 0;
                std::array<double, 4> &a = accounts[st.column(0).toString()];
                a[size_t(2 * side)] += ps || before ? sum : 0;
                a[size_t(2 * side + 1)] += turnover;
                if (side == 0)
                    kinds[druh] += turnover;
            }
        }
        benchmark::DoNotOptimize(accounts);
        benchmark::DoNotOptimize(kinds);
    }
}

#define JOURNAL_SIZES ->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_FirstScreen) JOURNAL_SIZES;
BENCHMARK(BM_FirstScreenRaw) JOURNAL_SIZES;
BENCHMARK(BM_LastRow) JOURNAL_SIZES;
BENCHMARK(BM_LastRowRaw) JOURNAL_SIZES;
BENCHMARK(BM_LastPageRaw) JOURNAL_SIZES;
BENCHMARK(BM_LastRowAndRecNo) JOURNAL_SIZES;
BENCHMARK(BM_LastRowAndBack) JOURNAL_SIZES;
BENCHMARK(BM_LastRowAndBackRaw) JOURNAL_SIZES;
BENCHMARK(BM_FirstRowAndForward) JOURNAL_SIZES;
BENCHMARK(BM_SeriesChosen) JOURNAL_SIZES;
BENCHMARK(BM_SeriesChosenRaw) JOURNAL_SIZES;
BENCHMARK(BM_SeriesChosenByLink) JOURNAL_SIZES;
BENCHMARK(BM_SeriesLastRow) JOURNAL_SIZES;
BENCHMARK(BM_TrialBalance) JOURNAL_SIZES->Iterations(3);
BENCHMARK(BM_TrialBalanceRaw) JOURNAL_SIZES->Iterations(3);
} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv, [] { companies.clear(); });
}
