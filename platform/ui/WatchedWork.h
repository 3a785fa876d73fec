#pragma once

#include <QString>

#include <functional>

class TDatabase;

// How watched work ended.
enum class TWatchedEnd
{
    Done,
    Stopped, // by the user or by a signal that ends the program
    TooLong  // beyond its bound of time
};

struct TWatchedWork
{
    QString Caption;                          // of the progress window
    std::function<QString(qint64 seconds)> Text; // what runs, told with how long it has run
    qint64 MaxMs = 0;                         // 0: no bound of time
    int MaxValueBytes = -1;                   // the local engine's bound of one value; -1: as it is
};

// Runs work whose statements on the database may take long. After a second the program's progress window
// shows how long it runs; its stop button, a signal that ends the program and the bound of time interrupt the statement
// running (on either engine), and the database error the work then fails with answers how it ended. Any
// other failure passes on.
TWatchedEnd RunWatched(TDatabase &db, const TWatchedWork &how, const std::function<void()> &work);
