#include "bench/engines/EngineSites.h"

#include "platform/db/EngineAccess.h"
#include "platform/db/ServerConnection.h"

#include <QList>
#include <QPair>

#include <vector>

namespace {
struct Entry
{
    const char *name;
    EngineBenchmark run;
    BenchmarkSettings settings;
};

std::vector<Entry> &entries()
{
    static std::vector<Entry> all;
    return all;
}
std::vector<std::function<void()>> &closers()
{
    static std::vector<std::function<void()>> all;
    return all;
}
} // namespace

void AtEnd(std::function<void()> close)
{
    closers().push_back(std::move(close));
}

void CloseAll()
{
    for (const auto &close : closers())
        close();
    closers().clear();
}

bool OnEngines(const char *name, EngineBenchmark run, BenchmarkSettings settings)
{
    entries().push_back({name, std::move(run), std::move(settings)});
    return true;
}

void RegisterOnEngines(const QList<QPair<QString, QString>> &roots)
{
    for (const Entry &e : entries())
        for (const auto &[engine, root] : roots) {
            const std::string name = std::string(e.name) + '/' + engine.toStdString();
            auto *b = benchmark::RegisterBenchmark(name.c_str(),
                                                   [run = e.run, root = root](benchmark::State &state) { run(state, root); });
            b->UseRealTime(); // the server's work is done in another process
            e.settings(b);
        }
}

ServerTraffic::ServerTraffic(const TDatabase &db)
    : m_db(db)
{
    if (const ServerConnection *server = TDatabaseEngine::serverOf(db)) {
        m_roundTrips = server->roundTrips();
        m_refused = server->refusedPrepares();
    }
}

void ServerTraffic::report(benchmark::State &state) const
{
    const ServerConnection *server = TDatabaseEngine::serverOf(m_db);
    if (!server)
        return;
    state.counters["round trips"] =
        benchmark::Counter(double(server->roundTrips() - m_roundTrips), benchmark::Counter::kAvgIterations);
    state.counters["refused prepares"] = double(server->refusedPrepares() - m_refused);
}
