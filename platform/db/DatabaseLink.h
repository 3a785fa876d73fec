#pragma once

#include <functional>

class TDatabase;

// The database a table or a query works on. A database goes with its company (a company change or a
// restore makes another one) while the windows' own tables and queries stay: the database tells each of
// its links before it goes, the holder closes its dataset, and the link is null from then on.
class TDatabaseLink
{
public:
    explicit TDatabaseLink(std::function<void()> onLost);
    ~TDatabaseLink();
    TDatabaseLink(const TDatabaseLink &) = delete;
    TDatabaseLink &operator=(const TDatabaseLink &) = delete;

    TDatabaseLink &operator=(TDatabase *database);
    operator TDatabase *() const { return m_database; }
    TDatabase *operator->() const { return m_database; }

private:
    friend class TDatabase;
    void lost();

    TDatabase *m_database = nullptr;
    std::function<void()> m_onLost;
};
