#pragma once

class TDatabase;

// The writes of one piece of work inside a unit of work, as one whole: when one of them fails, none of
// them stays and the unit goes on from where the piece began. The engine need not answer each write
// before the next is sent: on the server they go together with the next statement that reads, or asks
// what a write changed, or with Finish, and the failure of one is thrown there. Outside a unit of work
// each write stands alone, as without a batch.
class TBatchedWrites
{
public:
    explicit TBatchedWrites(TDatabase &db);
    // Left without Finish (an exception on its way): its writes are undone.
    ~TBatchedWrites();
    TBatchedWrites(const TBatchedWrites &) = delete;
    TBatchedWrites &operator=(const TBatchedWrites &) = delete;

    // Keeps the writes; a failure among them throws, and they are undone.
    void Finish();

private:
    void end(bool keep);

    TDatabase &m_db;
    bool m_open = false;
};
