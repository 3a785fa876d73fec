#pragma once

#include <QTreeWidget>

class QTreeView;

#include <functional>
#include <map>
#include <memory>

// What a tree node carries; the tree owns it.
class TTreeNodeObject
{
public:
    virtual ~TTreeNodeObject() = default;
    // The key of the record the node stands for (a series, a warehouse); empty for one that stands for none.
    virtual QString Key() const { return {}; }
};

// A tree view whose nodes carry objects the tree owns, whose change of the selected node can be
// refused by its owner, and that can be kept from collapsing.
class TObjectTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TObjectTree(QWidget *parent = nullptr);
    ~TObjectTree() override;

    // A node under Parent (top level when null) carrying Object (may be null).
    QTreeWidgetItem *AddNode(QTreeWidgetItem *parent, const QString &text,
                             std::unique_ptr<TTreeNodeObject> object = {});
    TTreeNodeObject *NodeObject(const QTreeWidgetItem *node) const;
    // Frees the node's object and leaves the node without one.
    void FreeNodeObject(const QTreeWidgetItem *node);
    // Removes every node and frees every object.
    void ClearNodes();
    QTreeWidgetItem *FirstNode() const { return topLevelItemCount() > 0 ? topLevelItem(0) : nullptr; }
    // The nodes top to bottom, children after their parent.
    QList<QTreeWidgetItem *> AllNodes() const;

    // Asked before the selected node changes to Node; false keeps the previous node.
    std::function<bool(QTreeWidgetItem *node)> OnChanging;
    bool AllowCollapse = true;

Q_SIGNALS:
    // The selected node changed and the change was allowed.
    void nodeChanged(QTreeWidgetItem *node);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    std::map<const QTreeWidgetItem *, std::unique_ptr<TTreeNodeObject>> m_objects;
    bool m_reverting = false;
};

// A tree's captions shown whole, as a list of choices must show them: its one column is as wide as its
// widest caption and the tree scrolls sideways when it is narrower.
void ShowWholeCaptions(QTreeView &tree);
