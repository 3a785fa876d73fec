#pragma once

#include <QString>

#include <benchmark/benchmark.h>

#include <functional>

class TDatabase;

// The benchmarks of this executable run once per engine: on local files and on a private PostgreSQL
// server, each under "<name>/sqlite" and "<name>/server" with a data root of that engine.
using EngineBenchmark = std::function<void(benchmark::State &, const QString &root)>;
using BenchmarkSettings = std::function<void(benchmark::internal::Benchmark *)>;

// Adds a benchmark to those registered per engine when the run starts; for a static initializer.
bool OnEngines(const char *name, EngineBenchmark run, BenchmarkSettings settings);

// Data made once per engine and kept for the run is closed by its closer before the server stops.
void AtEnd(std::function<void()> close);
void CloseAll();

// Registers every benchmark added so far for each data root given (engine name → root).
void RegisterOnEngines(const QList<QPair<QString, QString>> &roots);

// What a benchmark cost in talk with the server, as its counters: the round trips per iteration and the
// prepares the server refused over the whole run. Nothing on local files.
class ServerTraffic
{
public:
    explicit ServerTraffic(const TDatabase &db);
    void report(benchmark::State &state) const;

private:
    const TDatabase &m_db;
    unsigned long long m_roundTrips = 0;
    unsigned long long m_refused = 0;
};
