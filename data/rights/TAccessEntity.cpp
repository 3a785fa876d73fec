/*
 * Builds the tree of access entities and answers lookups and applicability questions on it. The
 * right ids of a definition are resolved by Fill into pointers to the rights of the supplied list,
 * which therefore has to outlive the tree. AddChild hangs further entities below an existing one,
 * and FindById searches the result.
 */
#include "data/rights/TAccessEntity.h"

#include "platform/sys/Exception.h"

namespace {

void Fill(TAccessRights &list, const TAccessRights &rights, const QList<int> &ids, int entityId)
{
    for (const int id : ids) {
        const TAccessRight *right = rights.FindById(id);
        // An unknown id stops the construction of the entity, so no null pointer gets into its
        // lists.
        if (!right)
            throw Exception(QStringLiteral("TAccessEntity: entity %1 names unknown right %2").arg(entityId).arg(id));
        list.Append(right);
    }
}

} // namespace

TAccessEntity::TAccessEntity(const TAccessRights &rights, const TAccessEntityDef &def)
    : AccountingKinds(def.AccountingKinds)
    , Name(def.Name)
    , Id(def.Id)
    , Common(def.Common)
{
    Fill(OfferedLevels, rights, def.OfferedLevels, Id);
    Fill(UserDefaultLevels, rights, def.UserDefaultLevels, Id);
    Fill(AdminDefaultLevels, rights, def.AdminDefaultLevels, Id);
    Fill(OfferedFunctions, rights, def.OfferedFunctions, Id);
    Fill(UserDefaultFunctions, rights, def.UserDefaultFunctions, Id);
    Fill(AdminDefaultFunctions, rights, def.AdminDefaultFunctions, Id);
}

TAccessEntity &TAccessEntity::AddChild(const TAccessRights &rights, const TAccessEntityDef &def)
{
    // Each child has its own heap allocation, so the returned reference stays valid when the
    // vector grows.
    Entities.push_back(std::make_unique<TAccessEntity>(rights, def));
    return *Entities.back();
}

const TAccessEntity *TAccessEntity::FindById(int id) const
{
    if (Id == id)
        return this;
    for (const auto &child : Entities) {
        if (const TAccessEntity *found = child->FindById(id))
            return found;
    }
    return nullptr;
}

TAccessEntity *TAccessEntity::FindById(int id)
{
    return const_cast<TAccessEntity *>(std::as_const(*this).FindById(id));
}

bool TAccessEntity::IsApplicable(const std::optional<TRightsCompany> &company) const
{
    if (!company || company->Id == 1)
        return true;
    // A common entity thus applies to company 1 but not to company 5, whatever the accounting kind
    // of that company.
    return !Common && AccountingKinds.Contains(company->AccountingKind);
}

bool TAccessEntity::IsGroup() const
{
    return OfferedLevels.Count() == 2 && OfferedLevels.Contains(rlGroupNone) && OfferedLevels.Contains(rlGroupAll) &&
           OfferedFunctions.Count() == 0;
}
