/*
 * Runs the work under a statement watch, whose tick answers true to interrupt: on a termination
 * signal, past the time bound or when the progress window was stopped.
 */
#include "platform/ui/WatchedWork.h"

#include "platform/db/DbErrors.h"
#include "platform/db/StatementWatch.h"
#include "platform/sys/TerminationSignals.h"
#include "platform/ui/TProgressWindow.h"

#include <QElapsedTimer>

#include <memory>

TWatchedEnd RunWatched(TDatabase &db, const TWatchedWork &how, const std::function<void()> &work)
{
    constexpr qint64 windowAfterMs = 1000;
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<TProgressWindow> window;
    bool tooLong = false;
    const auto tick = [&] {
        if (TTerminationSignals::Requested())
            return true;
        if (how.MaxMs > 0 && clock.elapsed() > how.MaxMs) {
            tooLong = true;
            return true;
        }
        if (clock.elapsed() < windowAfterMs)
            return false;
        if (!window)
            window = std::make_unique<TProgressWindow>(how.Caption, 0);
        return !window->Step(0, how.Text ? how.Text(clock.elapsed() / 1000) : QString());
    };
    // Declared after what tick captures, so it is destroyed before them.
    TStatementWatch watch(db, tick, how.MaxValueBytes);
    try {
        work();
    } catch (const EDatabaseError &) {
        // An error without an interruption is a real failure. Work that ends without an error
        // answers Done, even if a stop was asked for.
        if (!watch.Interrupted())
            throw;
        return tooLong ? TWatchedEnd::TooLong : TWatchedEnd::Stopped;
    }
    return TWatchedEnd::Done;
}
