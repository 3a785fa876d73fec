/*
 * Narrows a table to the records of the code picked in the form's tree, using the navigator table
 * as the master of a master-detail link. A change of node goes through changing, which posts a
 * pending edit, moves the navigator to the code and calls link when the choice passes between all
 * codes and one. Fill rebuilds the tree from the codes, and Save and Load keep the position of the
 * chosen node. m_linked tells whether the link is on, and m_filling silences the handlers during a
 * rebuild.
 */
#include "office/forms/CodeNavigator.h"

#include "app/dataforms/QFAbsDbNvg.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/MarkedKeyTexts.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/RecordKeys.h"
#include "platform/db/TDataSource.h"

#include <algorithm>

namespace {

const QString kSelectedNode = QStringLiteral("SelectedNode");

} // namespace

TCodeNavigator::TCodeNavigator(TfmAbsDbNvg &form, TFTable &codes, TFTable &table, const QString &keyField)
    : m_form(form)
    , m_table(table)
    , m_keyField(keyField)
{
    FollowCompany(codes);
    // Both handlers capture this object, so it must live as long as the tree can still change its
    // node.
    form.twNavig->OnChanging = [this](QTreeWidgetItem *node) { return changing(node); };
    QObject::connect(form.twNavig, &TObjectTree::nodeChanged, &form, [this](QTreeWidgetItem *node) {
        const QString code = Selected();
        if (m_filling || code.isEmpty() || !node)
            return;
        TTable &navigator = *m_form.NavigatorTable();
        if (!navigator.Active())
            navigator.Open();
        navigator.Locate(m_keyField, code);
    });
}

void TCodeNavigator::FollowCompany(TFTable &codes)
{
    TTable &navigator = *m_form.NavigatorTable();
    if (navigator.Database() == codes.Database() && navigator.TableName() == codes.TableName())
        return;
    // The link is dropped while the navigator still stands on the old table, before it is closed
    // and pointed elsewhere.
    if (m_linked)
        link(false);
    navigator.Close();
    navigator.SetDatabase(codes.Database());
    navigator.SetTableName(codes.TableName());
}

void TCodeNavigator::Release()
{
    // A master source other than this navigator's is left alone, as is a table with no link.
    if (m_table.MasterSource() != m_form.NavigatorSource())
        return;
    m_table.SetMasterSource(nullptr);
    m_table.SetMasterFields(QString());
    m_linked = false;
}

QString TCodeNavigator::Selected() const
{
    const QTreeWidgetItem *node = m_form.twNavig->currentItem();
    const auto *aux = node ? dynamic_cast<const TAuxKeyString *>(m_form.twNavig->NodeObject(node)) : nullptr;
    // The root carries no key object, so an empty string stands for all codes.
    return aux ? aux->Key : QString();
}

bool TCodeNavigator::Select(const QString &code)
{
    for (QTreeWidgetItem *node : m_form.twNavig->AllNodes()) {
        const auto *aux = dynamic_cast<const TAuxKeyString *>(m_form.twNavig->NodeObject(node));
        if ((aux ? aux->Key : QString()) == code) {
            m_form.twNavig->setCurrentItem(node);
            // The change can be refused when a pending edit cannot be posted, so the current node
            // is checked rather than assumed. An empty code matches the root.
            return m_form.twNavig->currentItem() == node;
        }
    }
    return false;
}

void TCodeNavigator::Fill()
{
    TObjectTree &tree = *m_form.twNavig;
    // While this is set, changing accepts a node at once, without posting, locating or relinking.
    m_filling = true;
    tree.setUpdatesEnabled(false);
    QTreeWidgetItem *selected = nullptr;
    QTreeWidgetItem *root = nullptr;
    try {
        // The codes are read through a clone, so that the walk does not move the navigator's own
        // record, which a linked table follows.
        std::unique_ptr<TTable> clone = CreateTableClone(*m_form.NavigatorTable());
        clone->Open();
        // Must be read before the tree is cleared, since the key lives in the node's object.
        const QString remembered = Selected();
        m_form.ClearNavigator();
        root = tree.AddNode(nullptr, QStringLiteral("Vše"));
        for (clone->First(); !clone->Eof(); clone->Next()) {
            const QString code = clone->FieldByName(m_keyField)->AsString();
            QTreeWidgetItem *node = tree.AddNode(
                root, QStringLiteral("%1 ... %2").arg(code, clone->FieldByName(QStringLiteral("Nazev"))->AsString()),
                std::make_unique<TAuxKeyString>(code));
            if (!selected && !remembered.isEmpty() && code == remembered)
                selected = node;
        }
        root->setExpanded(true);
        if (selected)
            tree.setCurrentItem(selected);
    } catch (...) {
        tree.setUpdatesEnabled(true);
        m_filling = false;
        throw;
    }
    tree.setUpdatesEnabled(true);
    // Cleared before the root is selected below, so that this change of node is handled in full by
    // changing. The link is then dropped directly only if it still stands.
    m_filling = false;
    // a code that went away leaves the root: every record is shown again
    if (!selected && root) {
        tree.setCurrentItem(root);
        if (m_linked)
            link(false);
    }
}

void TCodeNavigator::Save(TExIniFile &ini, const QString &section) const
{
    // What is stored is a position among all nodes, not the code; with no current node the earlier
    // entry stays.
    if (QTreeWidgetItem *node = m_form.twNavig->currentItem())
        ini.WriteInteger(section, kSelectedNode, int(m_form.twNavig->AllNodes().indexOf(node)));
}

void TCodeNavigator::Load(const TExIniFile &ini, const QString &section)
{
    const QList<QTreeWidgetItem *> nodes = m_form.twNavig->AllNodes();
    if (nodes.isEmpty())
        return;
    // The default of 1 falls back to 0 when the root is the only node. A stored 9 with four nodes
    // becomes 3, the last one.
    const int index = std::clamp(ini.ReadInteger(section, kSelectedNode, 1), 0, int(nodes.size()) - 1);
    m_form.twNavig->setCurrentItem(nodes.at(index));
}

bool TCodeNavigator::changing(QTreeWidgetItem *node)
{
    if (m_filling)
        return true;
    TTable &navigator = *m_form.NavigatorTable();
    if (!navigator.Active())
        navigator.Open();
    // Posting comes before the navigator moves, as its move changes which records the table shows.
    // If it fails, the tree stays on the old node.
    if ((m_table.State() == dsEdit || m_table.State() == dsInsert) && !TryPostDataSet(m_table))
        return false;
    navigator.Refresh();
    const auto *aux = node ? dynamic_cast<const TAuxKeyString *>(m_form.twNavig->NodeObject(node)) : nullptr;
    if (aux)
        navigator.Locate(m_keyField, aux->Key);
    // Going from one code to another needs no relinking: the master record has moved and the link
    // follows it. Only a change between the root and a code switches it.
    if (bool(aux) != m_linked)
        link(aux != nullptr);
    return true;
}

// Switches between every code and one, keeping the marked and the current record.
void TCodeNavigator::link(bool oneCode)
{
    // Marks and the current key are collected first, because the switch clears the marks and moves
    // to the first record.
    QStringList marked;
    GetMarkedKeyTexts(m_table, marked);
    QList<TField *> keyFields;
    // An empty table gives no key fields, so the search at the end is left out.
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
        // The old link is taken off before its fields and index change. When a new one is made,
        // the fields are set before the source, so that the link has its key from the moment it
        // takes effect.
        m_table.SetMasterSource(nullptr);
        m_table.SetMasterFields(QString());
        m_table.SetIndexName(QString());
        if (oneCode) {
            m_table.SetMasterFields(m_keyField);
            m_table.SetMasterSource(m_form.NavigatorSource());
        }
        m_table.First();
        MarkRecordsByKeyTexts(m_table, marked);
    } catch (...) {
        // Controls are enabled on this path too, to match the earlier call; otherwise the table's
        // views would stay frozen.
        m_table.EnableControls();
        throw;
    }
    m_table.EnableControls();
    if (!keyNames.isEmpty() && !m_table.IsEmpty())
        m_table.Locate(keyNames.join(u';'), keyValues);
    m_linked = oneCode;
}
