#pragma once

#include "platform/db/DbStatement.h"

#include <QString>

#include <memory>

class TDatabase;

// A statement of a text run through the database itself (a rule's look-up, a total moved by SQL): the
// one kept from the text's last run, or a new one; put back, reset, when done, so that the next run of
// the text prepares nothing. Local files only (the server shares the statements of one text anyway).
// One taken before a change of the schema is not put back: its columns would be those of before until
// its next run.
class TKeptStatement
{
public:
    TKeptStatement(const TDatabase &db, const QString &sql);
    ~TKeptStatement();
    TKeptStatement(const TKeptStatement &) = delete;
    TKeptStatement &operator=(const TKeptStatement &) = delete;

    DbStatement &operator*() const { return *m_statement; }
    DbStatement *operator->() const { return m_statement.get(); }

private:
    const TDatabase &m_db;
    QString m_sql;
    std::unique_ptr<DbStatement> m_statement;
    quint64 m_version; // of the database's tables when it was taken
};
