#include "data/schema/SessionDataSets.h"

#include "platform/db/TDataSet.h"
#include "platform/sys/Exception.h"

namespace {
TSessionDataSetsProvider &provider()
{
    static TSessionDataSetsProvider sessionDataSets;
    return sessionDataSets;
}
} // namespace

void SetSessionDataSets(TSessionDataSetsProvider sessionDataSets)
{
    provider() = std::move(sessionDataSets);
}

TClosedSessionDataSets::TClosedSessionDataSets()
{
    if (!provider())
        return;
    try {
        for (TDataSet *dataSet : provider()()) {
            if (!dataSet->Active())
                continue;
            m_closed << dataSet;
            dataSet->DisableControls();
            dataSet->Close();
        }
    } catch (...) {
        // What was closed so far comes back before the error goes on.
        reopen();
        throw;
    }
}

TClosedSessionDataSets::~TClosedSessionDataSets()
{
    reopen();
}

void TClosedSessionDataSets::reopen()
{
    for (auto it = m_closed.crbegin(); it != m_closed.crend(); ++it) {
        try {
            (*it)->Open();
            (*it)->EnableControls();
        } catch (const std::exception &) {
            // The dataset stays closed; its window shows no data rather than stopping the others.
        }
    }
    m_closed.clear();
}
