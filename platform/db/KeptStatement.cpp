#include "platform/db/KeptStatement.h"

#include "platform/db/EngineAccess.h"
#include "platform/db/TDatabase.h"

TKeptStatement::TKeptStatement(const TDatabase &db, const QString &sql)
    : m_db(db)
    , m_sql(sql)
    , m_version(db.m_globalVersion)
{
    auto &kept = db.m_engine->kept;
    if (db.m_engine->keptVersion != m_version) {
        kept.clear();
        db.m_engine->keptVersion = m_version;
    }
    if (const auto it = kept.find(sql); it != kept.end()) {
        m_statement = std::move(it->second);
        kept.erase(it);
    } else {
        m_statement = PrepareStatement(db, sql);
    }
}

TKeptStatement::~TKeptStatement()
{
    if (m_db.m_engine->server || m_version != m_db.m_globalVersion)
        return;
    try {
        m_statement->reset();
    } catch (...) {
        return; // not kept: the next run of the text prepares anew
    }
    auto &kept = m_db.m_engine->kept;
    if (m_db.m_engine->keptVersion != m_version) {
        kept.clear();
        m_db.m_engine->keptVersion = m_version;
    }
    if (kept.size() >= 256)
        kept.clear(); // a bound, not a policy: a program runs far fewer texts
    kept[m_sql] = std::move(m_statement);
}
