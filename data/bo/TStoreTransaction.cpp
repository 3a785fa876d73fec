#include "data/bo/TStoreTransaction.h"

#include "platform/db/TDatabase.h"

TStoreTransaction::TStoreTransaction(TDatabase &db)
    : m_db(db)
    , m_nested(db.InTransaction())
{
    if (m_nested)
        m_db.ExecSQL(QStringLiteral("SAVEPOINT tovrel_store"));
    else
        m_db.StartTransaction();
}

TStoreTransaction::~TStoreTransaction()
{
    if (m_done)
        return;
    try {
        if (m_nested) {
            m_db.ExecSQL(QStringLiteral("ROLLBACK TO tovrel_store"));
            m_db.ExecSQL(QStringLiteral("RELEASE tovrel_store"));
        } else if (m_db.InTransaction())
            m_db.Rollback();
    } catch (...) {
        // the write is already reported failed
    }
}

void TStoreTransaction::Commit()
{
    if (m_nested)
        m_db.ExecSQL(QStringLiteral("RELEASE tovrel_store"));
    else
        m_db.Commit();
    m_done = true;
}
