#pragma once

#include "platform/db/TDatabase.h"

// A unit of work for the length of a scope: started at construction (joining one already open), stored
// by Commit, and undone as a whole when the scope is left without it, also by an exception.
class TUnitOfWork
{
public:
    explicit TUnitOfWork(TDatabase &db)
        : m_db(db)
    {
        m_db.StartTransaction();
    }
    ~TUnitOfWork()
    {
        if (m_open)
            try {
                m_db.Rollback();
            } catch (...) {
                // leaving the scope: the failure that got here is the one reported
            }
    }
    TUnitOfWork(const TUnitOfWork &) = delete;
    TUnitOfWork &operator=(const TUnitOfWork &) = delete;

    void Commit()
    {
        m_open = false; // the level ends also when the commit fails
        m_db.Commit();
    }

private:
    TDatabase &m_db;
    bool m_open = true;
};
