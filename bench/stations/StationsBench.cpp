// Stations of the cash desk saving vouchers into one series, each station a process of its own: two at
// once against one alone, documents per second. On local files; with TOVREL_TEST_ENGINE=postgresql on a
// private PostgreSQL server started for the run, as the tests start theirs.
#include "tests/support/CashDeskStation.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestServer.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

const char *const kStationRoot = "TOVREL_BENCH_STATION_ROOT";
constexpr int kVouchersEach = 2000;

// A station: saves its vouchers once the benchmark says "go", then tells the questions it was asked.
int runStation(const QString &root)
{
    CashDeskStation station(root, false);
    std::printf("ready\n");
    std::fflush(stdout);
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered) || input.readLine().trimmed() != "go")
        return 1;
    for (int i = 0; i < kVouchersEach; ++i)
        station.SaveVoucher(i % 3 ? QStringLiteral("PRI") : QStringLiteral("VYD"), 100 + 0.25 * i);
    std::printf("questions %d\n", station.Questions());
    std::fflush(stdout);
    return 0;
}

// Stations processes save 2,000 vouchers each into the series PO of a new company; the time from "go"
// to the last one's end.
void SaveVouchers(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        TestServerDatabase serverDatabase;
        QTemporaryDir dir;
        {
            CashDeskStation maker(dir.path(), true);
        }
        QProcessEnvironment env = ChildProcess::Environment();
        env.insert(QString::fromLatin1(kStationRoot), dir.path());
        std::vector<std::unique_ptr<QProcess>> stations;
        for (int i = 0; i < count; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(), {});
            stations.push_back(std::move(p));
        }
        for (auto &p : stations) {
            QByteArray output;
            while (!output.contains("ready\n")) {
                if (!p->waitForReadyRead(120000))
                    throw std::runtime_error("a station did not start");
                output += p->readAllStandardOutput();
            }
        }
        state.ResumeTiming();
        for (auto &p : stations) {
            p->write("go\n");
            p->waitForBytesWritten(20000);
        }
        for (auto &p : stations)
            if (!p->waitForFinished(-1) || p->exitCode() != 0)
                state.SkipWithError("a station failed");
        state.PauseTiming();
        for (auto &p : stations)
            if (!p->readAllStandardOutput().contains("questions 0\n"))
                state.SkipWithError("a station was asked a question");
        state.ResumeTiming();
    }
    state.counters["documents/s"] =
        benchmark::Counter(double(count) * kVouchersEach * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(SaveVouchers)->Arg(1)->Arg(2)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::unique_ptr<TestServer> server;
    try {
        server = TestServer::ApplyTestEngine();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "The server did not start: %s\n", e.what());
        return 1;
    }
    if (const QString root = qEnvironmentVariable(kStationRoot); !root.isEmpty())
        return runStation(root);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
