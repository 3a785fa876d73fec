/*
 * Pairs nodes with their objects through a map keyed by the node pointer, and filters changes of
 * the current node. currentChanged asks OnChanging, then either lets the change through and emits
 * nodeChanged, or puts the previous node back. m_reverting marks the changes the tree makes
 * itself, which are neither asked about nor announced.
 */
#include "platform/ui/TObjectTree.h"

#include <QHeaderView>

TObjectTree::TObjectTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    ShowWholeCaptions(*this);
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        // The signal comes after the collapse, so the node is opened again; the flag is read at
        // that moment and may change at run time.
        if (!AllowCollapse)
            item->setExpanded(true);
    });
}

TObjectTree::~TObjectTree() = default;

QTreeWidgetItem *TObjectTree::AddNode(QTreeWidgetItem *parent, const QString &text,
                                      std::unique_ptr<TTreeNodeObject> object)
{
    auto *node = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(this, {text});
    if (object)
        m_objects[node] = std::move(object);
    if (!AllowCollapse && parent)
        parent->setExpanded(true);
    return node;
}

TTreeNodeObject *TObjectTree::NodeObject(const QTreeWidgetItem *node) const
{
    auto it = m_objects.find(node);
    return it == m_objects.end() ? nullptr : it->second.get();
}

void TObjectTree::FreeNodeObject(const QTreeWidgetItem *node)
{
    m_objects.erase(node);
}

void TObjectTree::ClearNodes()
{
    m_reverting = true; // clearing is no change the owner could refuse
    clear();
    m_objects.clear();
    m_reverting = false;
}

QList<QTreeWidgetItem *> TObjectTree::AllNodes() const
{
    QList<QTreeWidgetItem *> nodes;
    // A std::function, so that the lambda can call itself by name.
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *node) {
        nodes << node;
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        walk(topLevelItem(i));
    return nodes;
}

void TObjectTree::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (m_reverting) {
        QTreeWidget::currentChanged(current, previous);
        return;
    }
    QTreeWidgetItem *node = itemFromIndex(current);
    // With no valid previous node there is nothing to return to, so OnChanging is not asked, yet
    // nodeChanged is still emitted.
    if (OnChanging && previous.isValid() && !OnChanging(node)) {
        m_reverting = true;
        // This enters currentChanged again, where m_reverting sends it straight to the base class.
        setCurrentIndex(previous);
        m_reverting = false;
        return;
    }
    QTreeWidget::currentChanged(current, previous);
    Q_EMIT nodeChanged(node);
}

void ShowWholeCaptions(QTreeView &tree)
{
    // The single column is also the last one; stretched, it would follow the view's width instead
    // of its captions.
    tree.header()->setStretchLastSection(false);
    tree.header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
}
