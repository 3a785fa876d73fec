/*
 * Reports the rights handed out by default as calls to the grant callback, a parent's before its
 * children's, and stores nothing itself.
 */
#include "data/rights/DefaultRights.h"

void ForEachDefaultRight(const TAccessEntity &entity, TDefaultsFor who,
                         const std::function<void(int entityId, int rightId)> &grant)
{
    const bool admin = who == TDefaultsFor::Administrator;
    const TAccessRights &levels = admin ? entity.AdminDefaultLevels : entity.UserDefaultLevels;
    const TAccessRights &functions = admin ? entity.AdminDefaultFunctions : entity.UserDefaultFunctions;
    // Looping over the offered list gives the reported order and drops a default that the entity
    // does not offer.
    for (const TAccessRight *level : entity.OfferedLevels) {
        if (levels.Contains(level->Id))
            grant(entity.Id, level->Id);
    }
    for (const TAccessRight *function : entity.OfferedFunctions) {
        if (functions.Contains(function->Id))
            grant(entity.Id, function->Id);
    }
    for (const auto &child : entity.Entities)
        ForEachDefaultRight(*child, who, grant);
}
