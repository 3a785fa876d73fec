#pragma once

#include <QList>

#include <cstdint>

class TUdrzbaItem;

// The items of one maintenance run, with their summed results. It does not own its items unless the
// builder turns ownership on.
class TUdrzbaItems
{
public:
    TUdrzbaItems() = default;
    ~TUdrzbaItems();
    TUdrzbaItems(const TUdrzbaItems &) = delete;
    TUdrzbaItems &operator=(const TUdrzbaItems &) = delete;

    bool OwnsObjects = false;
    void Add(TUdrzbaItem *item) { m_items.append(item); }
    int Count() const { return int(m_items.size()); }
    TUdrzbaItem *GetItem(int index) const { return m_items.at(index); }

    std::uint8_t GetStatus() const;
    std::uint8_t GetRebuildResult() const;
    std::uint8_t GetCheckResult() const;
    int GetWarningCount() const;
    int GetErrorCount() const;
    int GetCriticalCount() const;

private:
    QList<TUdrzbaItem *> m_items;
};
