#pragma once

#include "ledger/forms/TfmCodeList.h"

#include <QHash>

class QTreeWidget;
class QTreeWidgetItem;
class TdmS;

// The shop's manufacturers.
class TfmEVyrobci : public TfmCodeList
{
    Q_OBJECT
public:
    using TfmCodeList::TfmCodeList;
};

// The shop's departments, kept as a tree: beside the grid the tree of the departments under their
// parents (RodicID), in which a department is dragged under another or to the top. A department whose
// parent is gone, or whose parents lead back to it, stands at the top.
class TfmESkupiny : public TfmCodeList
{
    Q_OBJECT
public:
    TfmESkupiny(const TCodeListDescription &description, TDataSource *source);
    ~TfmESkupiny() override;

    QTreeWidget *Tree() const { return m_tree; }
    // The node of a department; null when there is none.
    QTreeWidgetItem *NodeOf(int klic) const { return m_nodes.value(klic); }
    void RebuildTree();
    // Puts the department under Parent (-1: at the top). Under itself or a department below it it would
    // leave the tree: that is refused with a message, and false is answered.
    bool MoveDepartment(int klic, int parent);

    void NotifyStateChange(TDataSource &sender) override;
    void NotifyAfterDelete(TDataSet &dataSet) override;
    void NotifyAfterScroll(TDataSet &dataSet) override;

protected:
    void OnDbFormCreate() override;

private:
    void selectCurrent();

    QTreeWidget *m_tree = nullptr;
    QHash<int, QTreeWidgetItem *> m_nodes;
    QHash<int, int> m_parents;
    bool m_syncing = false;
};

// The window of an e-shop code list by class name over the stock module's table; null for another class.
FormPtr<TfmCodeList> CreateEShopCodeList(const QString &className, TdmS &dm);
