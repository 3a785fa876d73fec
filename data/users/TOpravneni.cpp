#include "data/users/TOpravneni.h"

#include "data/rights/TGrantedRights.h"

std::unique_ptr<TOpravneni> TOpravneni::Clone(bool modified) const
{
    auto clone = std::make_unique<TOpravneni>(*this);
    clone->Modified = modified;
    return clone;
}

void TOpravneni::SetState(int entityId, int rightId, int state)
{
    state &= 0x7F;
    const auto [it, added] = m_states.try_emplace({entityId, rightId}, state);
    if (added || it->second != state) {
        it->second = state;
        Modified = true;
    }
}

void TOpravneni::RemoveRight(int entityId, int rightId)
{
    if (m_states.erase({entityId, rightId}) > 0)
        Modified = true;
}

bool TOpravneni::GetState(int entityId, int rightId, int &state) const
{
    const auto it = m_states.find({entityId, rightId});
    if (it == m_states.end()) {
        state = rsNotGranted;
        return false;
    }
    state = it->second;
    return true;
}
