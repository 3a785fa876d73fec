#pragma once

#include <QString>

#include <functional>

// Something the tests copy many times and make once (the data image, a company image). In a CTest run it
// is made once for the whole run, in the run's folder (and on the run's server), so that a rebuilt program
// never meets one its previous build made: the first process to ask makes it holding a lock on a file
// beside it, the others wait for the lock and find it made; one killed while making leaves no mark of
// it made, and the next makes it anew. Outside a run, or on a server of the process's own, it is made
// once per process, in a temporary folder kept until the process ends.
struct MadeOnce
{
    QString folder; // where it lives
    QString name;   // a database name for it, the same for the same key throughout the run

    // Make fills the empty Folder and, on the server, makes the database Name; a key names the same
    // thing in every executable of the run.
    static MadeOnce Of(const QString &key, const std::function<void(const MadeOnce &)> &make);
};
