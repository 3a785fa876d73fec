#pragma once

#include <QElapsedTimer>

#include <functional>

class TDatabase;

// While it lives, the statements run on the database are watched: about every tenth of a second of a
// statement's work Tick is called (it may show progress and let the window's events run), and a Tick that
// answers true interrupts the statement, which then fails with EDatabaseError (locally by
// sqlite3_interrupt, on a server by PQcancel). Locally a text or blob value longer than MaxValueBytes
// fails its statement too, before it takes the memory. One watch per database at a time.
class TStatementWatch
{
public:
    TStatementWatch(TDatabase &db, std::function<bool()> tick, int maxValueBytes);
    ~TStatementWatch();
    TStatementWatch(const TStatementWatch &) = delete;
    TStatementWatch &operator=(const TStatementWatch &) = delete;

    // Whether a Tick asked to stop.
    bool Interrupted() const { return m_interrupted; }

    // Long work of the watched program outside any statement (reading a filter of many values) calls it
    // now and then: the watch of this thread ticks as during a statement, and a Tick that asks to stop
    // throws EDatabaseError as the interrupted statement would fail. Nothing without a watch.
    static void Tick();
    // Whether the watch of this thread was asked to stop: work that gives up a step of its own when the
    // step fails passes such a failure on instead, so that the stop ends the whole work.
    static bool StopAsked();

private:
    static int onProgress(void *self);
    bool tick();

    TDatabase &m_db;
    std::function<bool()> m_tick;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    int m_oldLength = -1;
    bool m_interrupted = false;
    TStatementWatch *m_outer = nullptr; // the watch of this thread before this one
};
