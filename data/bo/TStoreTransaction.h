#pragma once

class TDatabase;

// A write that is undone unless committed. Outside a transaction it opens a write transaction at once
// (BEGIN IMMEDIATE), so that what it reads to compute a new id stays its own until the commit; inside a
// caller's transaction it is a savepoint, so that a failed part is undone alone.
class TStoreTransaction
{
public:
    explicit TStoreTransaction(TDatabase &db);
    ~TStoreTransaction();
    TStoreTransaction(const TStoreTransaction &) = delete;
    TStoreTransaction &operator=(const TStoreTransaction &) = delete;

    void Commit();

private:
    TDatabase &m_db;
    bool m_nested;
    bool m_done = false;
};
