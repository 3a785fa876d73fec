/*
 * Reduces a run's items to one value per question: the highest code for states and results, the
 * sum for message counts, read afresh on each call.
 */
#include "data/maintenance/TUdrzbaItems.h"

#include "data/maintenance/TUdrzbaItem.h"

#include <algorithm>

namespace {

// Relies on the enums' numeric order: crWarnings (1) and crErrors (2) give crErrors; an empty list
// gives 0.
template <class Value>
Value highest(const QList<TUdrzbaItem *> &items, Value (TUdrzbaItem::*get)() const)
{
    Value result = 0;
    for (const TUdrzbaItem *item : items)
        result = std::max(result, (item->*get)());
    return result;
}

int sum(const QList<TUdrzbaItem *> &items, int (TUdrzbaItem::*get)() const)
{
    int result = 0;
    for (const TUdrzbaItem *item : items)
        result += (item->*get)();
    return result;
}

} // namespace

TUdrzbaItems::~TUdrzbaItems()
{
    // Owned items must come from new and be added once each, since a duplicate would be deleted
    // twice.
    if (OwnsObjects)
        qDeleteAll(m_items);
}

std::uint8_t TUdrzbaItems::GetStatus() const
{
    return highest(m_items, &TUdrzbaItem::GetStatus);
}
std::uint8_t TUdrzbaItems::GetRebuildResult() const
{
    return highest(m_items, &TUdrzbaItem::RebuildResult);
}
std::uint8_t TUdrzbaItems::GetCheckResult() const
{
    return highest(m_items, &TUdrzbaItem::CheckResult);
}
int TUdrzbaItems::GetWarningCount() const
{
    return sum(m_items, &TUdrzbaItem::WarningCount);
}
int TUdrzbaItems::GetErrorCount() const
{
    return sum(m_items, &TUdrzbaItem::ErrorCount);
}
int TUdrzbaItems::GetCriticalCount() const
{
    return sum(m_items, &TUdrzbaItem::CriticalCount);
}
