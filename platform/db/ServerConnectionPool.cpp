#include "platform/db/ServerConnectionPool.h"

#include "platform/db/DbErrors.h"
#include "platform/db/ServerConnection.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

namespace {

// Enough for the databases a program holds open at once during its start; more are closed.
constexpr size_t IdleLimit = 8;

struct Idle
{
    std::mutex lock;
    std::map<QString, std::vector<std::unique_ptr<ServerConnection>>> byInfo;
};

// Never destroyed: a database closed while the program's statics go is still given back safely; the
// connections that wait are closed at the program's exit.
Idle &idle()
{
    static Idle *const kept = [] {
        std::atexit(ServerConnectionPool::CloseIdle);
        return new Idle;
    }();
    return *kept;
}

std::unique_ptr<ServerConnection> takeIdle(const QString &connectionInfo)
{
    Idle &pool = idle();
    const std::lock_guard guard(pool.lock);
    auto &waiting = pool.byInfo[connectionInfo];
    if (waiting.empty())
        return nullptr;
    std::unique_ptr<ServerConnection> taken = std::move(waiting.back());
    waiting.pop_back();
    return taken;
}

void giveBack(const QString &connectionInfo, ServerConnection *connection)
{
    std::unique_ptr<ServerConnection> owned(connection);
    // Called as a holder lets go, where nothing may throw: a connection that cannot be made ready is
    // closed, and the server undoes what it still held, as for any connection that ends.
    try {
        if (!owned->readyForAnother())
            return;
    } catch (...) {
        return;
    }
    Idle &pool = idle();
    const std::lock_guard guard(pool.lock);
    auto &waiting = pool.byInfo[connectionInfo];
    if (waiting.size() < IdleLimit)
        waiting.push_back(std::move(owned));
}

std::shared_ptr<ServerConnection> held(const QString &connectionInfo, std::unique_ptr<ServerConnection> connection)
{
    return std::shared_ptr<ServerConnection>(connection.release(), [connectionInfo](ServerConnection *c) {
        giveBack(connectionInfo, c);
    });
}
} // namespace

namespace ServerConnectionPool {

std::shared_ptr<ServerConnection> Take(const QString &connectionInfo,
                                       const std::function<void(ServerConnection &)> &prepare)
{
    while (std::unique_ptr<ServerConnection> waited = takeIdle(connectionInfo)) {
        try {
            prepare(*waited);
            return held(connectionInfo, std::move(waited));
        } catch (const EDatabaseError &) {
            if (waited->connected())
                throw; // the server refused it, as it would a new connection
        }
    }
    auto made = std::make_unique<ServerConnection>(connectionInfo);
    prepare(*made);
    return held(connectionInfo, std::move(made));
}

void CloseIdle()
{
    std::map<QString, std::vector<std::unique_ptr<ServerConnection>>> closed;
    Idle &pool = idle();
    {
        const std::lock_guard guard(pool.lock);
        closed.swap(pool.byInfo);
    }
}

} // namespace ServerConnectionPool
