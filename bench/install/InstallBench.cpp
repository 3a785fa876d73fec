#include "data/PrgParam.h"
#include "data/schema/DataImage.h"
#include "data/schema/InstallData.h"
#include "data/schema/TableDefs.h"
#include "data/schema/TableStructure.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
// The postcode list is the one large list of a first start: loaded by the image builder, against the same
// rows written straight through SQLite in one transaction.
void LoadProgramWideLists(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        TDatabase db(dir.path());
        state.ResumeTiming();
        LoadInstallData(db, QStringLiteral("GDATA/L"));
    }
}
BENCHMARK(LoadProgramWideLists)->Unit(benchmark::kMillisecond);

void RawSqlitePostcodes(benchmark::State &state)
{
    QFile file(QStringLiteral(":/install/GDATA/L/Gobce.tsv"));
    file.open(QIODevice::ReadOnly);
    const TTableDef &def = *FindTableDef(QStringLiteral("Gobce"));
    const TInstallTable rows = ParseInstallData(file.fileName(), file.readAll(), def);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        TDatabase db(dir.path());
        BuildTable(db, def);
        state.ResumeTiming();
        db.StartTransaction();
        SqliteStatement st(EngineHandle(db),
                           "INSERT INTO GOBCE (PSC, Obec, Okres, HlavniPosta, CisloFU) VALUES (?,?,?,?,?)");
        for (const QVariantList &row : rows.rows) {
            for (int i = 0; i < row.size(); ++i)
                st.bind(i + 1, row[i]);
            st.exec();
        }
        db.Commit();
    }
}
BENCHMARK(RawSqlitePostcodes)->Unit(benchmark::kMillisecond);

void BuildWholeDataImage(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir root;
        TBoPrgParam param{QStringLiteral("/opt/tovrel/bin"), {QStringLiteral("tovrel"), root.path()}};
        state.ResumeTiming();
        BuildDataImage(nullptr);
    }
}
BENCHMARK(BuildWholeDataImage)->Unit(benchmark::kMillisecond);
} // namespace

// The image builder shows the hourglass, which wants the GUI application.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
