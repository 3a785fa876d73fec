#pragma once

#include <QElapsedTimer>

struct sqlite3;

// How a connection waits for another program's lock: a growing, partly random pause, so that two
// programs that keep meeting at the lock take turns instead of one of them always coming second; after
// the limit the engine reports the file busy.
class TBusyWait
{
public:
    // Long enough that programs saving at the same time take turns without an error; a lock held
    // longer than this belongs to a program that hangs, and the user is told the data are in use.
    static constexpr int DefaultLimitMs = 30000;

    void installOn(sqlite3 *db);
    int limitMs = DefaultLimitMs;

private:
    static int wait(void *self, int attempt);

    QElapsedTimer m_since;
};
