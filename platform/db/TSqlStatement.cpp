/*
 * Passes each call on to one kept statement, made from the database and the SQL at construction,
 * so bindings and the current row live there and not here.
 */
#include "platform/db/TSqlStatement.h"

#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"

TSqlStatement::TSqlStatement(TDatabase &db, const QString &sql)
    : m_statement(db, sql)
{}

TSqlStatement::~TSqlStatement() = default;

void TSqlStatement::bind(int index, const QVariant &value)
{
    m_statement->bind(index, value);
}

void TSqlStatement::bindAll(const QVariantList &values)
{
    // Parameters count from 1 and the list from 0, so values[0] goes to parameter 1; an empty list
    // binds nothing.
    for (int i = 0; i < values.size(); ++i)
        m_statement->bind(i + 1, values[i]);
}

bool TSqlStatement::step()
{
    return m_statement->step();
}

void TSqlStatement::reset()
{
    m_statement->reset();
}

int TSqlStatement::changes() const
{
    return m_statement->changes();
}

int TSqlStatement::columnCount() const
{
    return m_statement->columnCount();
}

QString TSqlStatement::columnName(int index) const
{
    return m_statement->columnName(index);
}

QVariant TSqlStatement::column(int index) const
{
    return m_statement->column(index);
}

qint64 TSqlStatement::columnInt64(int index) const
{
    return m_statement->columnInt64(index);
}

TFieldDef TSqlStatement::columnDef(int index) const
{
    QString declared = m_statement->columnDeclType(index);
    // An expression such as count(*) has no declared type, so its field is defined as REAL
    // whatever kind of value the rows hold.
    if (declared.isEmpty())
        declared = QStringLiteral("REAL"); // computed
    return TFieldDef::fromColumn(m_statement->columnName(index), declared);
}
