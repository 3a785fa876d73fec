/*
 * Times the search for missing document numbers in two ways over one generated series:
 * FindNumberingGaps with its work table, and a single window-function query run on the engine
 * handle. Both benchmarks share one series object, filled on first use and before the timed loop
 * starts. Each publishes its number of gaps as a counter, so differing counts show that the two no
 * longer do the same job.
 */
#include "lib/util/SqlTables.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportWorkTables.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr int Numbers = 1'000'000;
constexpr int GapEvery = 100; // before every hundredth number one is missing: 10,000 gaps

// A series of 1,000,000 document numbers (text, as the books keep them) with 10,000 single gaps.
struct NumberedSeries
{
    NumberedSeries()
        : db(dir.filePath(QStringLiteral("data")))
    {
        QDir().mkpath(dir.filePath(QStringLiteral("work")));
        table.SetTableName(QStringLiteral("Doklady.DB"));
        table.FieldDefs().AddCode(QStringLiteral("Rada"), QStringLiteral("A10"));
        table.FieldDefs().AddCode(QStringLiteral("Cislo"), QStringLiteral("A10"));
        table.IndexDefs().Add(QString(), QStringLiteral("Rada;Cislo"), ixPrimary);
        table.CreateTable();
        // The integer division makes the gaps: 99 stays 99 but 100 becomes 100 + 1 = 101, so 100
        // is missing. The last row becomes 1,010,000, which still fits ten characters.
        db.ExecSQL(QStringLiteral("INSERT INTO \"%1\" (Rada, Cislo) "
                                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                  "SELECT 'A', CAST(i + i / ? AS TEXT) FROM n")
                       .arg(TDatabase::TableIdentifier(QStringLiteral("Doklady.DB"))),
                   {Numbers, GapEvery});
    }
    // The order of these members matters: db opens a path inside dir and table points at db, and
    // destruction in reverse removes the folder last.
    QTemporaryDir dir;
    TDatabase db;
    TTable table{&db};
};

NumberedSeries &numberedSeries()
{
    static NumberedSeries data;
    return data;
}

void BM_NumberingGaps(benchmark::State &state)
{
    NumberedSeries &s = numberedSeries();
    int gaps = 0;
    for (auto _ : state) {
        TReportWorkTables tables(s.db, s.dir.filePath(QStringLiteral("work")));
        TTable &result = tables.Create(QStringLiteral("Mezery"), MezeryFields(10));
        FindNumberingGaps(s.table, result, {}, QStringLiteral("Cislo"));
        // The comma operator opens result before it is handed over for counting.
        gaps = SqlRecordCount((result.Open(), result));
        result.Close();
    }
    state.counters["gaps"] = gaps;
}
BENCHMARK(BM_NumberingGaps)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same runs by one window-function query of the engine, written into a plain table.
void BM_NumberingGapsRaw(benchmark::State &state)
{
    NumberedSeries &s = numberedSeries();
    sqlite3 *handle = EngineHandle(s.db);
    const QString source = GetSqlTableName(s.table);
    // LAG pairs each number with the one before it: 99 and 101 give od = az = 100, written as a
    // single number, while 5 and 9 would give "6 až 8". The first number has a NULL prev, so the
    // WHERE drops it.
    const QByteArray sql =
        QStringLiteral("INSERT INTO RawGaps SELECT '0', '0', CASE WHEN od = az THEN od ELSE od || ' až ' || az END, "
                       "'... chybí' FROM (SELECT prev + 1 AS od, n - 1 AS az FROM (SELECT n, LAG(n) OVER (ORDER BY n) "
                       "AS prev FROM (SELECT DISTINCT CAST(Cislo AS INTEGER) AS n FROM %1)) WHERE n - prev > 1)")
            .arg(source)
            .toUtf8();
    int gaps = 0;
    for (auto _ : state) {
        sqlite3_exec(handle, "CREATE TABLE RawGaps (Doklad TEXT, Cislo TEXT, Rozmezi TEXT, Msg TEXT)", nullptr,
                     nullptr, nullptr);
        if (sqlite3_exec(handle, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError(sqlite3_errmsg(handle));
        gaps = sqlite3_changes(handle);
        sqlite3_exec(handle, "DROP TABLE RawGaps", nullptr, nullptr, nullptr);
    }
    state.counters["gaps"] = gaps;
}
BENCHMARK(BM_NumberingGapsRaw)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
} // namespace
