/*
 * Times how a database grid opens and scrolls over a table of a million rows. The table is built
 * once in a temporary folder; an OpenGrid then puts its own TTable, data source and grid on that
 * shared database and paints once. After the painting, the model's count of records read becomes a
 * counter per paint, and a run that read far more than it showed is reported as an error.
 */
#include "bench/support/BenchMain.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"
#include "platform/ui/TDBGrid.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Rows = 1'000'000;

// A data folder with a table of a million rows, made once for all benchmarks.
struct BigTable
{
    BigTable()
        : db(dir.filePath(QStringLiteral("data")))
    {
        TTable table(&db);
        table.SetTableName(QStringLiteral("Velka.DB"));
        table.FieldDefs().AddCode(QStringLiteral("Kod"), QStringLiteral("I"));
        table.FieldDefs().AddCode(QStringLiteral("Nazev"), QStringLiteral("A30"));
        table.FieldDefs().AddCode(QStringLiteral("Castka"), QStringLiteral("$"));
        table.IndexDefs().Add(QString(), QStringLiteral("Kod"), ixPrimary);
        table.CreateTable();
        const QString name = TDatabase::TableIdentifier(QStringLiteral("Velka.DB"));
        // The recursive query counts from 1 to Rows inside one statement, so row 4 gets Kod 4 and
        // Castka 1.00.
        db.ExecSQL(QStringLiteral("INSERT INTO \"%1\" (Kod, Nazev, Castka) "
                                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                  "SELECT i, 'Položka ' || i, i * 0.25 FROM n")
                       .arg(name),
                   {Rows});
    }
    // Declared before db, which takes its path from it and, being destroyed first, is gone before
    // the folder is removed.
    QTemporaryDir dir;
    TDatabase db;
};

BigTable &bigTable()
{
    static BigTable table;
    return table;
}

struct OpenGrid
{
    OpenGrid()
        : table(&bigTable().db)
        , source(&table)
    {
        table.SetTableName(QStringLiteral("Velka.DB"));
        table.Open();
        grid.SetDataSource(&source);
        grid.resize(800, 600);
        grid.show();
        grid.grab(); // paints the visible rows
    }
    TTable table;
    TDataSource source;
    TDBGrid grid;
};

// A paint of an 800 × 600 grid shows a few dozen rows; it may read no more than a few screens.
void reportReads(benchmark::State &state, const OpenGrid &open, int paints)
{
    const qint64 read = open.grid.DataModel()->RecordsRead();
    state.counters["records_read_per_paint"] = double(read) / paints;
    if (read > 200 * paints)
        state.SkipWithError("the grid read far more records than it shows");
}

void BM_OpenGrid(benchmark::State &state)
{
    // Fills the table ahead of the loop; otherwise the first timed opening would include it.
    bigTable();
    for (auto _ : state) {
        OpenGrid open;
        benchmark::DoNotOptimize(open.grid.DataModel()->rowCount());
        state.PauseTiming();
        reportReads(state, open, 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

// Jumps through the table a screen at a time and to the far end, painting each time.
void BM_ScrollGrid(benchmark::State &state)
{
    OpenGrid open;
    int row = 0;
    // Starts at 1 because OpenGrid's constructor has already painted once.
    int paints = 1;
    for (auto _ : state) {
        ++paints;
        // The modulo keeps row within 0 to 999,999 and so the record number within 1 to 1,000,000;
        // the first jump goes to record 37,732.
        row = (row + 37'731) % Rows;
        open.table.SetRecNo(row + 1);
        open.grid.grab();
    }
    reportReads(state, open, paints);
    state.counters["rows"] = open.grid.DataModel()->rowCount();
}
BENCHMARK(BM_ScrollGrid)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
