#pragma once

#include "platform/db/TDatabase.h"

// A unit of work for the length of a scope: started at construction, stored by Commit, and undone as a
// whole when the scope is left without it, also by an exception.
//
// Started inside an open unit it joins that unit by default: a failure then undoes the caller's whole
// unit, so that a save is all or nothing. As a savepoint it undoes only its own part and the caller's
// unit goes on (a record stored with a new id that may fail alone). Outside a unit both open a write
// transaction at once, so that what the unit reads to compute a new id stays its own until the commit.
class TUnitOfWork
{
public:
    enum TNesting
    {
        Join,
        Savepoint
    };

    explicit TUnitOfWork(TDatabase &db, TNesting nesting = Join)
        : m_db(db)
        , m_savepoint(nesting == Savepoint && db.InTransaction())
    {
        if (m_savepoint)
            m_db.ExecSQL(QStringLiteral("SAVEPOINT tovrel_unit"));
        else
            m_db.StartTransaction();
    }
    ~TUnitOfWork()
    {
        if (m_open)
            try {
                if (m_savepoint) {
                    m_db.ExecSQL(QStringLiteral("ROLLBACK TO tovrel_unit"));
                    m_db.ExecSQL(QStringLiteral("RELEASE tovrel_unit"));
                } else {
                    m_db.Rollback();
                }
            } catch (...) {
                // leaving the scope: the failure that got here is the one reported
            }
    }
    TUnitOfWork(const TUnitOfWork &) = delete;
    TUnitOfWork &operator=(const TUnitOfWork &) = delete;

    void Commit()
    {
        m_open = false; // the level ends also when the commit fails
        if (m_savepoint)
            m_db.ExecSQL(QStringLiteral("RELEASE tovrel_unit"));
        else
            m_db.Commit();
    }

private:
    TDatabase &m_db;
    bool m_savepoint;
    bool m_open = true;
};
