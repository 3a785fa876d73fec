#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

#include <functional>

// The main() of a benchmark executable: a Qt application, without a screen unless QT_QPA_PLATFORM names
// one, and the benchmarks its command line chooses. After lets go of what the benchmarks shared (their
// companies) while the application still stands.
inline int RunBenchmarks(int argc, char **argv, const std::function<void()> &after = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (after)
        after();
    return 0;
}
