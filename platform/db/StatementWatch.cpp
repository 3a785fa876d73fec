/*
 * Asks a caller's callback from time to time while database work runs and turns its yes into a
 * stop. A local file reaches it through SQLite's progress handler, a server through the
 * connection's watch function, and work between statements through the static Tick, which finds
 * the watch by a thread-local pointer. These paths meet in tick(), which remembers the stop.
 */
#include "platform/db/StatementWatch.h"

#include "platform/db/DbErrors.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/TDatabase.h"

#include <sqlite3.h>

#include <utility>

namespace {
// The engine's steps between two looks at the clock: a small fraction of a millisecond.
constexpr int kStepsPerLook = 10000;
constexpr qint64 kTickMs = 100;
// The watch of the work this thread runs.
thread_local TStatementWatch *currentWatch = nullptr;
} // namespace

TStatementWatch::TStatementWatch(TDatabase &db, std::function<bool()> tick, int maxValueBytes)
    : m_db(db)
    , m_tick(std::move(tick))
{
    m_clock.start();
    m_outer = std::exchange(currentWatch, this);
    if (ServerConnection *server = TDatabaseEngine::serverOf(db)) {
        server->watch = [this] { return this->tick(); };
        return;
    }
    sqlite3 *handle = EngineHandle(db);
    m_oldLength = sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, maxValueBytes);
    sqlite3_progress_handler(handle, kStepsPerLook, &TStatementWatch::onProgress, this);
}

TStatementWatch::~TStatementWatch()
{
    // Gives the thread back the watch that was current before, so nested watches must end in the
    // reverse order of their making.
    currentWatch = m_outer;
    if (ServerConnection *server = TDatabaseEngine::serverOf(m_db)) {
        server->watch = nullptr;
        return;
    }
    sqlite3 *handle = EngineHandle(m_db);
    sqlite3_progress_handler(handle, 0, nullptr, nullptr);
    if (m_oldLength >= 0)
        sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, m_oldLength);
}

int TStatementWatch::onProgress(void *self)
{
    auto *watch = static_cast<TStatementWatch *>(self);
    if (watch->m_clock.elapsed() - watch->m_lastTick < kTickMs)
        return 0;
    // A non-zero answer makes SQLite interrupt the running statement.
    return watch->tick() ? 1 : 0;
}

void TStatementWatch::Tick()
{
    TStatementWatch *watch = currentWatch;
    if (!watch || watch->m_clock.elapsed() - watch->m_lastTick < kTickMs)
        return;
    if (watch->tick())
        throw EDatabaseError(QStringLiteral("Práce byla přerušena"));
}

bool TStatementWatch::StopAsked()
{
    return currentWatch && currentWatch->m_interrupted;
}

bool TStatementWatch::tick()
{
    // The time is taken before the callback runs, so its own duration counts towards the next 100
    // ms.
    m_lastTick = m_clock.elapsed();
    if (!m_interrupted && m_tick && m_tick())
        m_interrupted = true;
    return m_interrupted;
}
