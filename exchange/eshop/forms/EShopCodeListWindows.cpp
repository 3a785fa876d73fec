#include "exchange/eshop/forms/EShopCodeListWindows.h"

#include "stock/DataModS.h"

#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "data/PostingRoutines.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TTable.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TGridColumns.h"

#include <QBoxLayout>
#include <QDropEvent>
#include <QSet>
#include <QSplitter>
#include <QTreeWidget>

namespace {

const QString kKlic = QStringLiteral("Klic");
const QString kRodicID = QStringLiteral("RodicID");

// A tree whose drop hands the dragged node and the node it fell on (null: the empty space, the top)
// to the window, which stores the new parent and builds the tree again.
class TDepartmentTree : public QTreeWidget
{
public:
    std::function<void(QTreeWidgetItem *dragged, QTreeWidgetItem *target)> OnDropped;

    explicit TDepartmentTree(QWidget *parent)
        : QTreeWidget(parent)
    {
        setHeaderHidden(true);
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::InternalMove);
    }

protected:
    void dropEvent(QDropEvent *event) override
    {
        QTreeWidgetItem *dragged = currentItem();
        QTreeWidgetItem *target = itemAt(event->position().toPoint());
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        if (dragged && dragged != target && OnDropped)
            OnDropped(dragged, target);
    }
};

int klicOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, Qt::UserRole).toInt() : -1;
}

} // namespace

TfmESkupiny::TfmESkupiny(const TCodeListDescription &description, TDataSource *source)
    : TfmCodeList(description, source)
{
    auto *tree = new TDepartmentTree(paGrid);
    tree->setObjectName(QStringLiteral("tvOddeleni"));
    // the move runs after the drop has ended: the drag is over before anything is stored or asked
    tree->OnDropped = [this](QTreeWidgetItem *dragged, QTreeWidgetItem *target) {
        const int klic = klicOf(dragged);
        const int parent = target ? klicOf(target) : -1;
        QMetaObject::invokeMethod(
            this,
            [this, klic, parent] {
                try {
                    MoveDepartment(klic, parent);
                } catch (const Exception &e) {
                    Messages().Show({MessageKind::Error, Caption(), e.Message(), MB_OK | MB_ICONERROR});
                }
            },
            Qt::QueuedConnection);
    };
    m_tree = tree;
    auto *splitter = new QSplitter(Qt::Horizontal, paGrid);
    splitter->setObjectName(QStringLiteral("SplitterOddeleni"));
    auto *layout = static_cast<QBoxLayout *>(paGrid->layout());
    layout->removeWidget(FDBGrid1);
    splitter->addWidget(m_tree);
    splitter->addWidget(FDBGrid1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 400});
    layout->insertWidget(0, splitter, 1);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) {
        if (m_syncing || !node)
            return;
        TDataSet *table = MainDataSource()->DataSet();
        if (table && table->Active() && table->State() == dsBrowse)
            table->Locate(kKlic, klicOf(node));
    });
}

TfmESkupiny::~TfmESkupiny() = default;

void TfmESkupiny::OnDbFormCreate()
{
    TfmCodeList::OnDbFormCreate();
    RebuildTree();
}

void TfmESkupiny::RebuildTree()
{
    auto *table = dynamic_cast<TTable *>(MainDataSource()->DataSet());
    if (!table || !table->Active())
        return;
    struct TDepartment
    {
        int Klic;
        QString Name;
        int Parent;
    };
    std::vector<TDepartment> departments;
    std::unique_ptr<TTable> clone = CreateTableClone(*table);
    clone->Open();
    for (clone->First(); !clone->Eof(); clone->Next())
        departments.push_back({clone->FieldByName(kKlic)->AsInteger(),
                               clone->FieldByName(QStringLiteral("Oddeleni"))->AsString(),
                               clone->FieldByName(kRodicID)->IsNull() ? -1 : clone->FieldByName(kRodicID)->AsInteger()});
    std::sort(departments.begin(), departments.end(), [](const TDepartment &a, const TDepartment &b) {
        return QString::localeAwareCompare(a.Name, b.Name) < 0;
    });
    m_parents.clear();
    for (const TDepartment &d : departments)
        m_parents.insert(d.Klic, d.Parent);
    // a parent that is gone, or a chain of parents that comes back, puts the department at the top
    const auto treeParent = [this](int klic) {
        const int parent = m_parents.value(klic, -1);
        if (!m_parents.contains(parent))
            return -1;
        QSet<int> seen{klic};
        for (int up = parent; m_parents.contains(up); up = m_parents.value(up)) {
            if (seen.contains(up))
                return -1;
            seen.insert(up);
        }
        return parent;
    };
    m_syncing = true;
    const QSet<int> expanded = [this] {
        QSet<int> open;
        for (auto it = m_nodes.cbegin(); it != m_nodes.cend(); ++it)
            if (it.value()->isExpanded())
                open.insert(it.key());
        return open;
    }();
    const bool first = m_nodes.isEmpty();
    m_tree->clear();
    m_nodes.clear();
    for (const TDepartment &d : departments) {
        auto *node = new QTreeWidgetItem(QStringList{d.Name});
        node->setData(0, Qt::UserRole, d.Klic);
        m_nodes.insert(d.Klic, node);
    }
    for (const TDepartment &d : departments) {
        QTreeWidgetItem *node = m_nodes.value(d.Klic);
        const int parent = treeParent(d.Klic);
        if (parent < 0 || !m_nodes.contains(parent)) {
            // a cycle is broken where it was entered: a member is placed at the top once
            if (!node->parent() && m_tree->indexOfTopLevelItem(node) < 0)
                m_tree->addTopLevelItem(node);
        } else {
            m_nodes.value(parent)->addChild(node);
        }
    }
    for (auto it = m_nodes.cbegin(); it != m_nodes.cend(); ++it)
        it.value()->setExpanded(first || expanded.contains(it.key()));
    m_syncing = false;
    selectCurrent();
}

bool TfmESkupiny::MoveDepartment(int klic, int parent)
{
    QSet<int> seen;
    for (int up = parent; up >= 0 && m_parents.contains(up) && !seen.contains(up); up = m_parents.value(up)) {
        if (up == klic) {
            Messages().Show({MessageKind::Error, Caption(),
                             QStringLiteral("Oddělení nelze zařadit pod sebe ani pod oddělení, které je pod ním."),
                             MB_OK | MB_ICONERROR});
            return false;
        }
        seen.insert(up);
    }
    TDataSet *table = MainDataSource()->DataSet();
    if ((table->State() == dsEdit || table->State() == dsInsert) && !TryPostDataSet(*table))
        return false;
    if (!table->Locate(kKlic, klic))
        return false;
    // the drag was the user's decision: it is stored without a second question
    auto *confirmed = dynamic_cast<TFTable *>(table);
    const bool ask = confirmed && confirmed->ConfirmUsrPost;
    if (confirmed)
        confirmed->ConfirmUsrPost = false;
    try {
        table->Edit();
        table->FieldByName(kRodicID)->SetAsInteger(parent < 0 ? -1 : parent);
        table->Post();
    } catch (...) {
        if (table->State() == dsEdit)
            table->Cancel();
        if (confirmed)
            confirmed->ConfirmUsrPost = ask;
        throw;
    }
    if (confirmed)
        confirmed->ConfirmUsrPost = ask;
    RebuildTree();
    return true;
}

void TfmESkupiny::NotifyStateChange(TDataSource &sender)
{
    TfmCodeList::NotifyStateChange(sender);
    if (sender.DataSet() && sender.DataSet()->State() == dsBrowse && !IsLoadingOrDestroying())
        RebuildTree();
}

void TfmESkupiny::NotifyAfterDelete(TDataSet &dataSet)
{
    TfmCodeList::NotifyAfterDelete(dataSet);
    if (!IsLoadingOrDestroying())
        RebuildTree();
}

void TfmESkupiny::NotifyAfterScroll(TDataSet &dataSet)
{
    TfmCodeList::NotifyAfterScroll(dataSet);
    selectCurrent();
}

void TfmESkupiny::selectCurrent()
{
    TDataSet *table = MainDataSource() ? MainDataSource()->DataSet() : nullptr;
    if (!m_tree || !table || !table->Active() || table->IsEmpty())
        return;
    if (QTreeWidgetItem *node = m_nodes.value(table->FieldByName(kKlic)->AsInteger())) {
        m_syncing = true;
        m_tree->setCurrentItem(node);
        m_syncing = false;
    }
}

namespace {

std::function<QString()> eshopCaption(const char *text)
{
    return [text] { return QString::fromUtf8(text); };
}

} // namespace

FormPtr<TfmCodeList> CreateEShopCodeList(const QString &className, TdmS &dm)
{
    if (className.compare(u"TfmEVyrobci", Qt::CaseInsensitive) == 0) {
        static const TCodeListDescription vyrobci{"TfmEVyrobci",
                                                  "fmEVyrobci",
                                                  eshopCaption("Výrobci"),
                                                  kEntitySklady,
                                                  "",
                                                  2,
                                                  {{"Vyrobce", "Výrobce", 260}},
                                                  {{"Vyrobce", "&Výrobce"}}};
        return FormPtr<TfmCodeList>(TForm::Create<TfmEVyrobci>(vyrobci, dm.DataSourceOf(dm.taEVyrobci)).release());
    }
    if (className.compare(u"TfmESkupiny", Qt::CaseInsensitive) == 0) {
        static const TCodeListDescription oddeleni{
            "TfmESkupiny",
            "fmESkupiny",
            eshopCaption("Oddělení E-obchodu"),
            kEntitySklady,
            "",
            2,
            {{"Oddeleni", "Oddělení", 220}, {"Klic", "Číslo", 50}, {"RodicID", "Nadřazené", 70}},
            {{"Oddeleni", "&Oddělení"}, {"RodicID", "&Nadřazené oddělení (číslo)"}}};
        return FormPtr<TfmCodeList>(TForm::Create<TfmESkupiny>(oddeleni, dm.DataSourceOf(dm.taEOddeleni)).release());
    }
    return {};
}
