/*
 * Keeps a tree of warehouses and restricts the window's table to the selected one through a
 * master-detail link. A node change first passes through changing, which can refuse it and which
 * switches the link on or off, and then through the nodeChanged handler, which positions the
 * navigator table. Fill rebuilds the tree with m_filling set, so that neither handler acts on the
 * intermediate selections. m_linked remembers which of the two states the table is in.
 */
#include "stock/forms/WarehouseNavigator.h"

#include "stock/DataModS.h"

#include "app/dataforms/QFAbsDbNvg.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/MarkedKeyTexts.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/RecordKeys.h"
#include "platform/db/TDataSource.h"

namespace {

const QString kWarehouseField = QStringLiteral("Sklad");

} // namespace

// Both handlers capture this object, so it has to live as long as the form's tree can call them.
TWarehouseNavigator::TWarehouseNavigator(TfmAbsDbNvg &form, TdmS &dm, TFTable &table, const QString &index)
    : m_form(form)
    , m_table(table)
    , m_index(index)
{
    FollowCompany(dm);
    form.twNavig->OnChanging = [this](QTreeWidgetItem *node) { return changing(node); };
    QObject::connect(form.twNavig, &TObjectTree::nodeChanged, &form, [this](QTreeWidgetItem *node) {
        const QString sklad = Selected();
        // The root has an empty key and needs no master record, so the navigator table stays where
        // it is.
        if (m_filling || sklad.isEmpty() || !node)
            return;
        TTable &sklady = *m_form.NavigatorTable();
        if (!sklady.Active())
            sklady.Open();
        sklady.Locate(kWarehouseField, sklad);
    });
}

void TWarehouseNavigator::FollowCompany(TdmS &dm)
{
    TTable &sklady = *m_form.NavigatorTable();
    // With nothing changed the table is left open on its current record.
    if (sklady.Database() == dm.taSklady->Database() && sklady.TableName() == dm.taSklady->TableName())
        return;
    // Closed before its database and name change; the next node selection opens it again.
    sklady.Close();
    sklady.SetDatabase(dm.taSklady->Database());
    sklady.SetTableName(dm.taSklady->TableName());
}

QString TWarehouseNavigator::Selected() const
{
    const QTreeWidgetItem *node = m_form.twNavig->currentItem();
    // The root is added without an object, so it gives the same empty text as no selection.
    const auto *aux = node ? dynamic_cast<const TAuxSklad *>(m_form.twNavig->NodeObject(node)) : nullptr;
    return aux ? aux->Sklad : QString();
}

// An empty key selects the root, which carries no TAuxSklad. The result is read back from the tree
// because changing can refuse the move when a pending edit cannot be posted.
bool TWarehouseNavigator::Select(const QString &sklad)
{
    for (QTreeWidgetItem *node : m_form.twNavig->AllNodes()) {
        const auto *aux = dynamic_cast<const TAuxSklad *>(m_form.twNavig->NodeObject(node));
        if ((aux ? aux->Sklad : QString()) == sklad) {
            m_form.twNavig->setCurrentItem(node);
            return m_form.twNavig->currentItem() == node;
        }
    }
    return false;
}

void TWarehouseNavigator::Fill()
{
    TObjectTree &tree = *m_form.twNavig;
    m_filling = true;
    tree.setUpdatesEnabled(false);
    QTreeWidgetItem *selected = nullptr;
    QTreeWidgetItem *root = nullptr;
    try {
        // Reading through a clone leaves the navigator table on its record, which the linked table
        // follows.
        std::unique_ptr<TTable> clone = CreateTableClone(*m_form.NavigatorTable());
        clone->Open();
        // Read before the tree is cleared, as the selection goes with the nodes.
        const QString remembered = Selected();
        m_form.ClearNavigator();
        root = tree.AddNode(nullptr, QStringLiteral("Vše"));
        for (clone->First(); !clone->Eof(); clone->Next()) {
            const QString sklad = clone->FieldByName(kWarehouseField)->AsString();
            QTreeWidgetItem *node = tree.AddNode(
                root, QStringLiteral("%1 ... %2").arg(sklad, clone->FieldByName(QStringLiteral("Nazev"))->AsString()),
                std::make_unique<TAuxSklad>(sklad));
            if (!selected && !remembered.isEmpty() && sklad == remembered)
                selected = node;
        }
        root->setExpanded(true);
        if (selected)
            tree.setCurrentItem(selected);
    } catch (...) {
        // The flag has to be reset on failure too, or changing would go on accepting nodes without
        // switching the link.
        tree.setUpdatesEnabled(true);
        m_filling = false;
        throw;
    }
    tree.setUpdatesEnabled(true);
    m_filling = false;
    // a warehouse that went away leaves the root: every warehouse's records are shown again
    if (!selected && root) {
        // With m_filling off again, this selection runs through changing, which normally removes
        // the link; the test below removes it if that did not happen.
        tree.setCurrentItem(root);
        if (m_linked)
            link(false);
    }
}

bool TWarehouseNavigator::changing(QTreeWidgetItem *node)
{
    if (m_filling)
        return true;
    TTable &sklady = *m_form.NavigatorTable();
    if (!sklady.Active())
        sklady.Open();
    // A pending edit is posted before the link or the master record moves under it; if that fails,
    // the old node stays selected.
    if ((m_table.State() == dsEdit || m_table.State() == dsInsert) && !TryPostDataSet(m_table))
        return false;
    const auto *aux = node ? dynamic_cast<const TAuxSklad *>(m_form.twNavig->NodeObject(node)) : nullptr;
    if (aux)
        sklady.Locate(kWarehouseField, aux->Sklad);
    // The link is rebuilt only between the root and a warehouse. Going from the root to A calls
    // link(true); from A to B, m_linked is already true and the Locate above is enough.
    if (bool(aux) != m_linked)
        link(aux != nullptr);
    return true;
}

// Switches between every warehouse and one, keeping the marked and the current record.
void TWarehouseNavigator::link(bool oneWarehouse)
{
    QStringList marked;
    GetMarkedKeyTexts(m_table, marked);
    // the current record by its primary key, whatever order the table shows next
    QList<TField *> keyFields;
    // An empty table has no current record; the key list then stays empty and the Locate at the
    // end is skipped.
    if (!m_table.IsEmpty())
        GetPrimaryKeyFields(m_table, keyFields);
    QStringList keyNames;
    QVariantList keyValues;
    for (const TField *field : keyFields) {
        keyNames << field->FieldName();
        keyValues << field->Value();
    }
    m_table.DisableControls();
    try {
        m_table.MarkedRows().Clear();
        // The old link comes off before the index changes and the new source is set last, so the
        // link is not active while the index and the master fields do not yet fit together.
        m_table.SetMasterSource(nullptr);
        m_table.SetMasterFields(QString());
        m_table.SetIndexName(oneWarehouse ? m_index : QString());
        if (oneWarehouse) {
            m_table.SetMasterFields(kWarehouseField);
            m_table.SetMasterSource(m_form.NavigatorSource());
        }
        m_table.First();
        MarkRecordsByKeyTexts(m_table, marked);
    } catch (...) {
        m_table.EnableControls();
        throw;
    }
    m_table.EnableControls();
    // A record of another warehouse is not found once the link is on, so the position then stays
    // as it is.
    if (!keyNames.isEmpty() && !m_table.IsEmpty())
        m_table.Locate(keyNames.join(u';'), keyValues);
    // Set last, so a switch that threw keeps the former state here.
    m_linked = oneWarehouse;
}
