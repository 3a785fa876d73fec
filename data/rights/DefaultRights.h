#pragma once

#include "data/rights/TAccessEntity.h"

#include <functional>

enum class TDefaultsFor
{
    NewUser,
    Administrator
};

// Walks the tree from the entity, depth first, and reports every right a new user or an administrator
// receives: first the entity's default levels in offered order, then its default function rights in
// offered order. Applicability and the common flag play no part.
void ForEachDefaultRight(const TAccessEntity &entity, TDefaultsFor who,
                         const std::function<void(int entityId, int rightId)> &grant);
