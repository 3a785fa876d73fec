#pragma once

#include "data/rights/TRightsCompany.h"

#include <QString>

#include <optional>

class QTreeWidgetItem;
class TAccessEntity;
class TBoFirma;
class TBoUser;

// What a node of the rights tree stands for: one access entity in the branch of one company (1: the
// common rights). It changes the rights of the branch when a right is clicked and keeps the pictures of
// the nodes in step.
class TTreeNodeInfo
{
public:
    static constexpr int ImageRole = 0x0101; // the node's picture index, beside its icon

    TTreeNodeInfo(const TAccessEntity *entity, int firmaId, TBoFirma *company, QTreeWidgetItem *node);

    const TAccessEntity *Entity; // not owned
    int FirmaId;
    TBoFirma *Company; // not owned; none in the common branch
    QTreeWidgetItem *Node;

    // The info attached to a node, nullptr for none.
    static TTreeNodeInfo *Of(const QTreeWidgetItem *node);

    int GetImage(const TBoUser &user) const;
    void UpdateImage(const TBoUser &user);
    TTreeNodeInfo *GetParentInfo() const;
    QString GetKey() const;
    QString GetPath() const;
    QString GetRootText() const;
    // The company as the rights checks see it; none for the common branch.
    std::optional<TRightsCompany> RightsCompany() const;

    // Sets the right on this entity and every node below it.
    void ApplyRight(TBoUser &user, int rightId, bool checked);
    // Recomputes this node's summary rights from its children, then those of every node above.
    void Recalc(TBoUser &user);

private:
    void RecalcGroup(TBoUser &user);
    void RecalcParent(TBoUser &user);
};
