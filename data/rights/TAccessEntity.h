#pragma once

#include "data/TAccountingKind.h"
#include "data/rights/TAccessRight.h"
#include "data/rights/TRightsCompany.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class TAccessEntity;
using TAccessEntities = std::vector<std::unique_ptr<TAccessEntity>>;

// The description of one entity as the tree is built from it: the rights as ids.
struct TAccessEntityDef
{
    int Id = 0;
    bool Common = false;
    QString Name;
    TAccountingKinds AccountingKinds;
    QList<int> OfferedLevels;
    QList<int> UserDefaultLevels;
    QList<int> AdminDefaultLevels;
    QList<int> OfferedFunctions;
    QList<int> UserDefaultFunctions;
    QList<int> AdminDefaultFunctions;
};

// One agenda, code list or function on which rights are granted, with the rights it offers and those a
// new user or an administrator receives. The right lists refer to rights of the process-wide list.
class TAccessEntity
{
public:
    // Turns the ids of the definition into rights of the given list, keeping their order.
    TAccessEntity(const TAccessRights &rights, const TAccessEntityDef &def);
    TAccessEntity(const TAccessEntity &) = delete;
    TAccessEntity &operator=(const TAccessEntity &) = delete;

    TAccountingKinds AccountingKinds;
    QString Name;
    TAccessEntities Entities;
    int Id = 0;
    bool Common = false;
    TAccessRights OfferedLevels;
    TAccessRights AdminDefaultFunctions;
    TAccessRights UserDefaultFunctions;
    TAccessRights OfferedFunctions;
    TAccessRights AdminDefaultLevels;
    TAccessRights UserDefaultLevels;

    TAccessEntity &AddChild(const TAccessRights &rights, const TAccessEntityDef &def);

    // This entity or the first of its descendants, depth first, with the id; nullptr when none has it.
    const TAccessEntity *FindById(int id) const;
    TAccessEntity *FindById(int id);

    const QString &GetName() const { return Name; }
    bool HasChildren() const { return !Entities.empty(); }

    // Whether the entity takes part in the rights of the company; no company stands for the common
    // rights, which span the whole tree.
    bool IsApplicable(const std::optional<TRightsCompany> &company) const;

    // A group offers exactly the group levels 0 and 1 and no function rights.
    bool IsGroup() const;
};
