#pragma once

#include <QStringList>
#include <QtGlobal>

class TDatabase;

// Counts the statements the engine of a database runs while it lives: on a local file those started,
// on a server its round trips.
class StatementCount
{
public:
    explicit StatementCount(TDatabase &db);
    ~StatementCount();
    StatementCount(const StatementCount &) = delete;
    StatementCount &operator=(const StatementCount &) = delete;
    quint64 operator()() const;
    // The texts of the statements run, on a local file (a server's are not seen: empty).
    const QStringList &texts() const { return m_texts; }

private:
    TDatabase &m_db;
    quint64 m_start = 0;
    quint64 m_local = 0;
    QStringList m_texts;
};
