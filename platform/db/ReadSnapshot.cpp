#include "platform/db/ReadSnapshot.h"
#include "platform/db/ReadScope.h"

#include "platform/db/ServerConnection.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <vector>

#include <libpq-fe.h>
#include <sqlite3.h>

TReadSnapshot::TReadSnapshot(Engine engine)
    : m_engine(std::move(engine))
{}

TReadSnapshot::~TReadSnapshot()
{
    end();
    QObject::disconnect(m_idle);
}

namespace {
// The snapshots open on this thread.
std::vector<TReadSnapshot *> &openSnapshots()
{
    thread_local std::vector<TReadSnapshot *> open;
    return open;
}

// The read epoch of this thread and the end of the turn that moves it on.
struct ReadEpochState
{
    quint64 epoch = 1;
    QPointer<QAbstractEventDispatcher> watched;
    int scopes = 0; // TReadScope objects alive
};
ReadEpochState &readEpochState()
{
    thread_local ReadEpochState state;
    return state;
}
} // namespace

void TReadSnapshot::ProgramChanges()
{
    ForgetReads();
    std::vector<TReadSnapshot *> &open = openSnapshots();
    while (!open.empty())
        open.back()->end();
}

void TReadSnapshot::ForgetReads()
{
    ++readEpochState().epoch;
}

quint64 TReadSnapshot::ReadEpoch()
{
    ReadEpochState &state = readEpochState();
    const quint64 outsideLoop = state.scopes > 0 ? state.epoch : 0;
    if (!QCoreApplication::instance())
        return outsideLoop;
    QThread *thread = QThread::currentThread();
    if (thread->loopLevel() == 0)
        return outsideLoop;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread);
    if (!dispatcher)
        return outsideLoop;
    if (state.watched != dispatcher) {
        state.watched = dispatcher;
        ++state.epoch;
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] { ForgetReads(); });
    }
    return state.epoch;
}

void TReadSnapshot::beginRead()
{
    if (m_open)
        end();
    if (!QCoreApplication::instance())
        return;
    QThread *thread = QThread::currentThread();
    if (thread->loopLevel() == 0)
        return; // no turn of a loop to end it
    // A transaction of the program's own (a unit of work) reads its own state.
    if (m_engine.inTransaction())
        return;
    if (!m_idle) {
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread);
        if (!dispatcher)
            return;
        m_idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [this] { end(); });
    }
    m_engine.begin();
    m_open = m_engine.inTransaction();
    ++m_serial;
    if (m_open)
        openSnapshots().push_back(this);
}

void TReadSnapshot::beforeLookup()
{
    if (m_open && m_engine.failed && m_engine.failed())
        end();
}

void TReadSnapshot::end()
{
    if (!m_open)
        return;
    m_open = false;
    std::erase(openSnapshots(), this);
    m_engine.end();
}

TReadSnapshot::Engine LocalReadSnapshot(sqlite3 *db)
{
    return {[db] { sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr); },
            [db] {
                if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
                    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            },
            [db] { return sqlite3_get_autocommit(db) == 0; },
            {}};
}

namespace {
void execOnServer(ServerConnection &server, const char *sql)
{
    PQclear(server.execPlain(sql));
}
} // namespace

TReadSnapshot::Engine ServerReadSnapshot(ServerConnection &server)
{
    ServerConnection *s = &server;
    return {[s] { execOnServer(*s, "BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"); },
            [s] { execOnServer(*s, PQtransactionStatus(s->handle()) == PQTRANS_INTRANS ? "COMMIT" : "ROLLBACK"); },
            [s] { return PQtransactionStatus(s->handle()) != PQTRANS_IDLE; },
            [s] { return PQtransactionStatus(s->handle()) == PQTRANS_INERROR; }};
}

TReadScope::TReadScope()
{
    ReadEpochState &state = readEpochState();
    if (state.scopes++ == 0)
        TReadSnapshot::ForgetReads(); // nothing kept before the scope is taken for its reads
}

TReadScope::~TReadScope()
{
    ReadEpochState &state = readEpochState();
    if (--state.scopes == 0)
        TReadSnapshot::ForgetReads();
}
