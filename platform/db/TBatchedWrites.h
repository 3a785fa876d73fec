#pragma once

class TDatabase;

// What a failure of a batch's write leaves.
enum class TBatchFailure
{
    UndoesTheBatch, // none of the batch's writes stays, and the unit of work goes on from where it began
    EndsTheUnit,    // the caller undoes its whole unit of work (on the server the unit cannot go on)
};

// The writes of one piece of work inside a unit of work. The engine need not answer each write before
// the next is sent: on the server they go together with the next statement that reads, or asks what a
// write changed, or with Finish, and the failure of one is thrown there. Outside a unit of work each write
// stands alone, as without a batch.
class TBatchedWrites
{
public:
    TBatchedWrites(TDatabase &db, TBatchFailure failure);
    // Left without Finish (an exception on its way): writes of a batch that undoes itself are undone.
    ~TBatchedWrites();
    TBatchedWrites(const TBatchedWrites &) = delete;
    TBatchedWrites &operator=(const TBatchedWrites &) = delete;

    // Keeps the writes; a failure among them throws.
    void Finish();

private:
    void end(bool keep);

    TDatabase &m_db;
    bool m_open = false;
    bool m_savepoint = false; // a local file's, for a batch that undoes itself
};
