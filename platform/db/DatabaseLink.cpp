#include "platform/db/DatabaseLink.h"

#include "platform/db/TDatabase.h"

TDatabaseLink::TDatabaseLink(std::function<void()> onLost)
    : m_onLost(std::move(onLost))
{}

TDatabaseLink::~TDatabaseLink()
{
    *this = nullptr;
}

TDatabaseLink &TDatabaseLink::operator=(TDatabase *database)
{
    if (database == m_database)
        return *this;
    if (m_database)
        m_database->m_links.erase(this);
    m_database = database;
    if (m_database)
        m_database->m_links.insert(this);
    return *this;
}

void TDatabaseLink::lost()
{
    if (m_onLost)
        m_onLost();
    *this = nullptr;
}
