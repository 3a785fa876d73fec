#pragma once

#include <QMetaObject>

#include <functional>

struct sqlite3;
class ServerConnection;

// The reads of one turn of the event loop on one connection see one state of the data. The first read of
// a turn begins a read transaction; it ends when the loop goes idle, and before anything of this program
// that is not a read, on any of its connections (a write, a unit of work, a change of the schema or of
// the attached files). So a screen shows rows, counts and details of one moment, and a burst of reads
// pays the engine's locking once; this program's own writes show at once, other programs' commits from
// the next turn on; and no snapshot of the program holds up its own writes (a change of a table on the
// server waits for every transaction that has read the table). Outside a running event loop (batch
// work before the loop starts, tests) every read stands alone, as the engine runs it.
class TReadSnapshot
{
public:
    // How the engine begins and ends a read transaction and tells whether one is open at all.
    struct Engine
    {
        std::function<void()> begin;
        std::function<void()> end; // never throws
        std::function<bool()> inTransaction;
        std::function<bool()> failed; // the transaction can no longer read (server); may be empty
    };

    explicit TReadSnapshot(Engine engine);
    ~TReadSnapshot();
    TReadSnapshot(const TReadSnapshot &) = delete;
    TReadSnapshot &operator=(const TReadSnapshot &) = delete;

    // Before a statement that only reads: joins the open snapshot or begins one.
    void beforeRead()
    {
        if (!m_open || (m_engine.failed && m_engine.failed()))
            beginRead();
    }
    // Before any other statement: it may change data, so every snapshot of the program ends.
    void beforeChange() { ProgramChanges(); }
    // Before a look into the catalog, which needs no snapshot but cannot run in one that failed.
    void beforeLookup();
    void end();
    bool isOpen() const { return m_open; }
    // Moves on with every snapshot begun: what was learnt in one holds while it stays open.
    quint64 serial() const { return m_serial; }

    // This program changes data (through any connection, or around the layer): the snapshots of its
    // connections end, so that their next reads see the change.
    static void ProgramChanges();

    // The age of what was read: values derived from reads may be kept while it stays the same. It moves
    // on when a turn of the event loop ends and whenever this program changes data (a write, a commit, a
    // rollback, a refresh); it is 0 outside a running event loop, where nothing read may be kept.
    static quint64 ReadEpoch();
    static void ForgetReads(); // what was read before may be out of date now

private:
    void beginRead();

    Engine m_engine;
    bool m_open = false;
    quint64 m_serial = 0;
    QMetaObject::Connection m_idle;
};

// The read transactions of the engines: a deferred one on a local file (its state is the one of its first
// read), a read-only REPEATABLE READ one on the server (its state is the one of its first statement).
TReadSnapshot::Engine LocalReadSnapshot(sqlite3 *db);
TReadSnapshot::Engine ServerReadSnapshot(ServerConnection &server);
