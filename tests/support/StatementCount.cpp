#include "tests/support/StatementCount.h"

#include "platform/db/EngineAccess.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/TDatabase.h"

StatementCount::StatementCount(TDatabase &db)
    : m_db(db)
{
    if (const ServerConnection *server = TDatabaseEngine::serverOf(db)) {
        m_start = server->roundTrips();
        return;
    }
    // A trigger's program is reported as a comment: the statements alone are counted.
    sqlite3_trace_v2(
        EngineHandle(db), SQLITE_TRACE_STMT,
        [](unsigned, void *self, void *, void *sql) {
            const QByteArray text(static_cast<const char *>(sql));
            if (!text.startsWith("--")) {
                auto *count = static_cast<StatementCount *>(self);
                ++count->m_local;
                count->m_texts << QString::fromUtf8(text);
            }
            return 0;
        },
        this);
}

StatementCount::~StatementCount()
{
    if (!TDatabaseEngine::serverOf(m_db))
        sqlite3_trace_v2(EngineHandle(m_db), 0, nullptr, nullptr);
}

quint64 StatementCount::operator()() const
{
    if (const ServerConnection *server = TDatabaseEngine::serverOf(m_db))
        return server->roundTrips() - m_start;
    return m_local;
}
