#include "app/users/TTreeNodeInfo.h"

#include "app/users/RightsPictures.h"
#include "data/company/TBoFirma.h"
#include "data/rights/TAccessEntity.h"
#include "data/users/TBoUser.h"

#include <QTreeWidgetItem>

TTreeNodeInfo::TTreeNodeInfo(const TAccessEntity *entity, int firmaId, TBoFirma *company, QTreeWidgetItem *node)
    : Entity(entity)
    , FirmaId(firmaId)
    , Company(company)
    , Node(node)
{
    Node->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
}

TTreeNodeInfo *TTreeNodeInfo::Of(const QTreeWidgetItem *node)
{
    return node ? reinterpret_cast<TTreeNodeInfo *>(node->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

std::optional<TRightsCompany> TTreeNodeInfo::RightsCompany() const
{
    if (!Company)
        return std::nullopt;
    return TRightsCompany{FirmaId, Company->GetAccountingKind()};
}

int TTreeNodeInfo::GetImage(const TBoUser &user) const
{
    return user.GetRightsSummary(RightsCompany(), *Entity).ImageIndex;
}

void TTreeNodeInfo::UpdateImage(const TBoUser &user)
{
    const int image = GetImage(user);
    Node->setData(0, ImageRole, image);
    Node->setIcon(0, RightsPicture(image));
}

TTreeNodeInfo *TTreeNodeInfo::GetParentInfo() const
{
    return Of(Node->parent());
}

QString TTreeNodeInfo::GetKey() const
{
    return QString::number(FirmaId) + QLatin1Char('.') + QString::number(Entity->Id);
}

QString TTreeNodeInfo::GetPath() const
{
    const TTreeNodeInfo *parent = GetParentInfo();
    if (!parent)
        return QStringLiteral(" \\") + Node->text(0);
    return parent->GetPath() + QLatin1Char('\\') + Node->text(0);
}

QString TTreeNodeInfo::GetRootText() const
{
    const QTreeWidgetItem *top = Node;
    while (top->parent())
        top = top->parent();
    return top->text(0);
}

void TTreeNodeInfo::ApplyRight(TBoUser &user, int rightId, bool checked)
{
    for (int i = 0; i < Node->childCount(); ++i)
        Of(Node->child(i))->ApplyRight(user, rightId, checked);

    const int entityId = Entity->Id;
    if (rightId == rlGroupNone || rightId == rlGroupAll) {
        const bool all = rightId == rlGroupAll;
        for (const TAccessRight *level : Entity->OfferedLevels) {
            const bool grant = all ? level->Id == rlGroupAll || level->Id == rlFull
                                   : level->Id == rlGroupNone || level->Id == rlNoAccess;
            user.GrantRight(FirmaId, entityId, grant, level->Id);
        }
        for (const TAccessRight *function : Entity->OfferedFunctions)
            user.GrantRight(FirmaId, entityId, all, function->Id);
    } else if (Entity->OfferedFunctions.Contains(rightId)) {
        user.GrantRight(FirmaId, entityId, checked, rightId);
    } else if (Entity->OfferedLevels.Contains(rightId) && checked) {
        for (const TAccessRight *level : Entity->OfferedLevels)
            user.GrantRight(FirmaId, entityId, level->Id == rightId, level->Id);
    }
    UpdateImage(user);
}

void TTreeNodeInfo::Recalc(TBoUser &user)
{
    for (TTreeNodeInfo *info = this; info; info = info->GetParentInfo()) {
        if (info->Entity->IsGroup())
            info->RecalcGroup(user);
        else if (info->Entity->HasChildren())
            info->RecalcParent(user);
        info->UpdateImage(user);
    }
}

void TTreeNodeInfo::RecalcGroup(TBoUser &user)
{
    // Every child counts here, applicable in the branch or not.
    bool all = true;
    bool none = true;
    for (const auto &child : Entity->Entities) {
        const bool hasAll = user.HasAllRights(FirmaId, *child);
        const bool hasSome = user.HasSomeRight(FirmaId, *child);
        all = all && hasAll && hasSome;
        none = none && !hasAll && !hasSome;
    }
    user.GrantRight(FirmaId, Entity->Id, all, rlGroupAll);
    user.GrantRight(FirmaId, Entity->Id, none, rlGroupNone);
}

void TTreeNodeInfo::RecalcParent(TBoUser &user)
{
    // Function rights follow every child; levels only the children shown in the branch.
    for (const TAccessRight *function : Entity->OfferedFunctions) {
        user.GrantRight(FirmaId, Entity->Id, false, function->Id);
        bool someOff = false;
        bool someOn = false;
        for (const auto &child : Entity->Entities) {
            if (!child->OfferedFunctions.Contains(function->Id))
                continue;
            const int state = user.GetRightState(FirmaId, child->Id, function->Id);
            someOff = someOff || state == rsNotGranted;
            someOn = someOn || state == rsGranted;
        }
        if (!someOff && someOn)
            user.GrantRight(FirmaId, Entity->Id, true, function->Id);
        else if (!(!someOn && someOff))
            user.SetRightState(FirmaId, Entity->Id, rsMixed, function->Id);
    }
    const std::optional<TRightsCompany> company = RightsCompany();
    for (const TAccessRight *level : Entity->OfferedLevels) {
        bool someOff = false;
        for (const auto &child : Entity->Entities) {
            if (child->IsApplicable(company) && child->OfferedLevels.Contains(level->Id) &&
                user.GetRightState(FirmaId, child->Id, level->Id) == rsNotGranted)
                someOff = true;
        }
        user.GrantRight(FirmaId, Entity->Id, !someOff, level->Id);
    }
}
