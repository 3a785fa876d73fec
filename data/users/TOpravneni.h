#pragma once

#include <map>
#include <memory>
#include <utility>

// One user's rights in one company (1: the common rights): the state of each right by entity and right
// id. A right without an entry is not granted.
class TOpravneni
{
public:
    using TKey = std::pair<int, int>; // entity id, right id

    int FirmaId = 0;
    // The set differs from what was last loaded and must be saved.
    bool Modified = false;

    std::unique_ptr<TOpravneni> Clone(bool modified) const;

    // Only the low seven bits of a state are kept.
    void SetState(int entityId, int rightId, int state);
    void RemoveRight(int entityId, int rightId);
    // The stored state and true, or the state "not granted" and false.
    bool GetState(int entityId, int rightId, int &state) const;

    const std::map<TKey, int> &Items() const { return m_states; }

private:
    std::map<TKey, int> m_states;
};
