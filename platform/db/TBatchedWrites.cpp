#include "platform/db/TBatchedWrites.h"

#include "platform/db/DbErrors.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/TDatabase.h"

namespace {
void execLocal(TDatabase &db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(EngineHandle(db), sql, nullptr, nullptr, &error) == SQLITE_OK)
        return;
    const QString text = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    throw EDBEngineError(DbErrorCode::EngineFailure, EngineFailureText(text, QString::fromLatin1(sql)));
}
} // namespace

TBatchedWrites::TBatchedWrites(TDatabase &db, TBatchFailure failure)
    : m_db(db)
{
    if (!m_db.InTransaction())
        return;
    if (ServerConnection *server = TDatabaseEngine::serverOf(m_db)) {
        server->beginBatch(failure == TBatchFailure::UndoesTheBatch);
        m_open = true; // a batch begun is ended, also one the server joined or could not make
        return;
    }
    // A local file answers each write at once: only a batch that undoes itself needs its savepoint (which
    // costs the engine a copy of every page the batch changes).
    if (failure == TBatchFailure::EndsTheUnit)
        return;
    execLocal(m_db, "SAVEPOINT tovrel_batch");
    m_open = m_savepoint = true;
}

TBatchedWrites::~TBatchedWrites()
{
    if (!m_open)
        return;
    try {
        end(false);
    } catch (...) {
        // leaving the scope: the failure that got here is the one reported
    }
}

void TBatchedWrites::Finish()
{
    if (m_open)
        end(true);
}

void TBatchedWrites::end(bool keep)
{
    m_open = false;
    if (ServerConnection *server = TDatabaseEngine::serverOf(m_db)) {
        server->endBatch(keep);
        return;
    }
    if (keep) {
        execLocal(m_db, "RELEASE SAVEPOINT tovrel_batch");
        return;
    }
    execLocal(m_db, "ROLLBACK TO SAVEPOINT tovrel_batch");
    execLocal(m_db, "RELEASE SAVEPOINT tovrel_batch");
}
