/*
 * Keeps one item per dataset field with its tab-stop and duplicate flags and its sort state, and
 * turns the chosen sort order into a table index. Sorted fields stand at the front of the list in
 * sort order, and m_orderCount marks where they end. A caller chooses an order with SetOrder and
 * then calls ReOrderDataSet, which posts a pending edit, has ApplyIndex select or build an index,
 * and reads the order back from the table. The data link rebuilds the list when the dataset opens
 * or closes, or when its index no longer agrees with the list.
 */
#include "lib/controls/FFieldsInfo.h"

#include "lib/util/FSysUtils.h"
#include "platform/db/TTable.h"
#include "platform/sys/SysErrors.h"
#include "platform/ui/Hourglass.h"

namespace {

const QString kFFieldsInfoUnit = QStringLiteral("FFieldsInfo");
const QString WorkIndex = QStringLiteral("PracIndex");

} // namespace

// Passes dataset events on to the owner. It holds a plain reference, which stays valid because the
// owner holds the link in a unique_ptr.
class TFFieldsInfo::Link : public TDataLink
{
public:
    explicit Link(TFFieldsInfo &owner)
        : m_owner(owner)
    {}

protected:
    void ActiveChanged() override
    {
        m_owner.rebuildFieldList();
        m_owner.LayoutChanged();
    }
    void DataSetChanged() override
    {
        // The rebuild destroys every item, so it runs only when the index order differs from the
        // kept one.
        if (!m_owner.orderMatchesIndex()) {
            m_owner.rebuildFieldList();
            m_owner.LayoutChanged();
        }
    }

private:
    TFFieldsInfo &m_owner;
};

TFFieldsInfo::TFFieldsInfo(QObject *owner)
    : QObject(owner)
    , m_link(std::make_unique<Link>(*this))
{}

// Defined here because Link is incomplete in the header and unique_ptr needs the full type to
// delete it.
TFFieldsInfo::~TFFieldsInfo() = default;

TDataSource *TFFieldsInfo::DataSource() const
{
    return m_link->DataSource();
}

void TFFieldsInfo::SetDataSource(TDataSource *source)
{
    if (source == DataSource())
        return;
    m_link->SetDataSource(source);
    // Rebuilt explicitly, so a switch of source does not depend on the link reporting a change of
    // its active state.
    rebuildFieldList();
    LayoutChanged();
}

bool TFFieldsInfo::IsActive() const
{
    return m_link->Active();
}

TDataSet *TFFieldsInfo::DataSet() const
{
    return m_link->DataSet();
}

// Raises an assertion for a missing dataset as well as for one that is not a TTable, since the
// cast gives null in both cases. RefreshOrderFromIndex comes through here, so an active dataset
// must be a TTable.
TTable *TFFieldsInfo::table() const
{
    auto *t = dynamic_cast<TTable *>(DataSet());
    Assert(t != nullptr, objectName() + QStringLiteral(" DataSet neni TTable"), kFFieldsInfoUnit);
    return t;
}

// --- the field list

TFFieldsInfoItem *TFFieldsInfo::item(const QString &fieldName)
{
    int index;
    return const_cast<TFFieldsInfoItem *>(FindItem(fieldName, index));
}

// Linear search that respects case; index becomes -1 when the name is absent. The returned pointer
// survives reordering, because only the owning pointers move within the list, but not
// rebuildFieldList, which destroys the items.
const TFFieldsInfoItem *TFFieldsInfo::FindItem(const QString &fieldName, int &index) const
{
    for (index = 0; index < Count(); ++index)
        if (m_items[size_t(index)]->FieldName == fieldName)
            return m_items[size_t(index)].get();
    index = -1;
    return nullptr;
}

// For callers that need the field to exist: an unknown name raises the given assertion text
// instead of returning null.
TFFieldsInfoItem &TFFieldsInfo::requireItem(const QString &fieldName, const QString &assertion)
{
    TFFieldsInfoItem *found = item(fieldName);
    Assert(found != nullptr, assertion, kFFieldsInfoUnit);
    return *found;
}

void TFFieldsInfo::rebuildFieldList()
{
    // Flags are saved by field name before the items go. On closing, the list ends up empty, so
    // the rebuild on reopening has nothing to save and finds the remembered flags intact. The pair
    // holds the tab stop first, the same order as in the std::tie below.
    for (const auto &old : m_items)
        m_knownFlags.insert(old->FieldName, {old->Tabelator, old->Duplikace});
    m_items.clear();
    if (IsActive()) {
        TDataSet *ds = DataSet();
        for (int i = 0; i < ds->FieldCount(); ++i) {
            auto added = std::make_unique<TFFieldsInfoItem>();
            added->FieldName = ds->Fields(i)->FieldName();
            const auto known = m_knownFlags.constFind(added->FieldName);
            if (known != m_knownFlags.constEnd())
                std::tie(added->Tabelator, added->Duplikace) = *known;
            m_items.push_back(std::move(added));
        }
    }
    // The items were added in dataset order; this moves the fields of the current index to the
    // front.
    RefreshOrderFromIndex();
}

// --- flags

bool TFFieldsInfo::IsTabelator(const QString &fieldName) const
{
    bool duplikace, tabelator;
    GetFieldFlags(fieldName, duplikace, tabelator);
    return tabelator;
}

bool TFFieldsInfo::IsDuplikace(const QString &fieldName) const
{
    bool duplikace, tabelator;
    GetFieldFlags(fieldName, duplikace, tabelator);
    return duplikace;
}

// Gives false for both flags when the dataset is inactive or the field is unknown, so the callers
// need no check of their own.
void TFFieldsInfo::GetFieldFlags(const QString &fieldName, bool &duplikace, bool &tabelator) const
{
    int index;
    const TFFieldsInfoItem *found = IsActive() ? FindItem(fieldName, index) : nullptr;
    duplikace = found && found->Duplikace;
    tabelator = found && found->Tabelator;
}

void TFFieldsInfo::SetTabelator(const QString &fieldName, bool value)
{
    TFFieldsInfoItem &it =
        requireItem(fieldName, QStringLiteral("SetTabelator: udaj ") + fieldName + QStringLiteral(" nenalezen"));
    if (it.Tabelator == value)
        return;
    it.Tabelator = value;
    Q_EMIT tabStopsChanged();
    if (IsActive())
        Q_EMIT fieldFlagsChanged(fieldName);
}

void TFFieldsInfo::SetDuplikace(const QString &fieldName, bool value)
{
    TFFieldsInfoItem &it =
        requireItem(fieldName, QStringLiteral("SetDuplikace: udaj ") + fieldName + QStringLiteral(" nenalezen"));
    if (it.Duplikace == value)
        return;
    it.Duplikace = value;
    if (IsActive())
        Q_EMIT fieldFlagsChanged(fieldName);
}

// Sets the flag without a signal, so that many fields can be changed in a row; RefreshControls
// then notifies the controls once.
void TFFieldsInfo::BatchSetTabelator(const QString &fieldName, bool value)
{
    requireItem(fieldName, QStringLiteral("BatchSetTabelator: udaj ") + fieldName + QStringLiteral(" nenalezen"))
        .Tabelator = value;
}

void TFFieldsInfo::BatchSetDuplikace(const QString &fieldName, bool value)
{
    requireItem(fieldName, QStringLiteral("BatchSetDuplikace: udaj ") + fieldName + QStringLiteral(" nenalezen"))
        .Duplikace = value;
}

// Unlike the batch setters it ignores an unknown field, and it emits no signal either.
void TFFieldsInfo::SetFieldFlags(const QString &fieldName, bool duplikace, bool tabelator)
{
    if (TFFieldsInfoItem *found = item(fieldName)) {
        found->Duplikace = duplikace;
        found->Tabelator = tabelator;
    }
}

int TFFieldsInfo::TabelatorCount() const
{
    return int(std::count_if(m_items.begin(), m_items.end(), [](const auto &i) { return i->Tabelator; }));
}

bool TFFieldsInfo::HasDuplikace() const
{
    return std::any_of(m_items.begin(), m_items.end(), [](const auto &i) { return i->Duplikace; });
}

// Silent while the dataset is inactive, so emptying the list on closing does not emit
// layoutChanged.
void TFFieldsInfo::LayoutChanged()
{
    if (IsActive())
        Q_EMIT layoutChanged();
}

void TFFieldsInfo::RefreshControls()
{
    Q_EMIT tabStopsChanged();
    LayoutChanged();
}

// --- the order

int TFFieldsInfo::GetOrder(const QString &fieldName, int &position) const
{
    const TFFieldsInfoItem *found = FindItem(fieldName, position);
    // Position counts from 0 among the sorted fields only; an unsorted field gives -1 even though
    // it has a place in the list.
    if (!found || position >= m_orderCount)
        position = -1;
    return found ? found->OrderState : 0;
}

// Works out the state that follows the present one, without changing anything. The full cycle is
// 0, 1, 2, 0; appending only switches between 0 and 1.
int TFFieldsInfo::NextOrderState(const QString &fieldName, bool append) const
{
    int index;
    const TFFieldsInfoItem *found = FindItem(fieldName, index);
    if (!found)
        return 0;
    const int state = found->OrderState;
    if (UseWrkQuery)
        return (state + 1) % 3;
    if (append)
        return state == 0 ? 1 : 0;
    // With no sort field or several, the chosen field starts again as ascending. With exactly one,
    // that field goes from 1 to 2 and from 2 to 0, while another field, being at 0, gets 1.
    if (m_orderCount != 1)
        return 1;
    return (state + 1) % 3;
}

void TFFieldsInfo::ClearOrder()
{
    m_orderCount = 0;
    for (auto &i : m_items)
        i->OrderState = 0;
}

// Changes one field's state and keeps the sorted fields together at the front. With A, B, C, D and
// only A sorted, setting C to 1 gives A, C, B, D and a count of 2; setting A to 0 after that gives
// C, B, D, A and a count of 1. A sorted field that only changes direction keeps its place.
void TFFieldsInfo::setOrderItem(const QString &fieldName, int state)
{
    int index;
    FindItem(fieldName, index);
    Assert(index >= 0, QStringLiteral("chyba: neaktualizovany seznam"), kFFieldsInfoUnit);
    TFFieldsInfoItem &it = *m_items[size_t(index)];
    // Also keeps the count right: clearing a field that is not sorted must not lower m_orderCount.
    if (it.OrderState == state)
        return;
    it.OrderState = state;
    if (state == 0) {
        auto moved = std::move(m_items[size_t(index)]);
        m_items.erase(m_items.begin() + index);
        m_items.push_back(std::move(moved));
        --m_orderCount;
    } else if (index >= m_orderCount) {
        auto moved = std::move(m_items[size_t(index)]);
        m_items.erase(m_items.begin() + index);
        m_items.insert(m_items.begin() + m_orderCount, std::move(moved));
        ++m_orderCount;
    }
    for (size_t i = size_t(m_orderCount); i < m_items.size(); ++i)
        m_items[i]->OrderState = 0;
}

// Records the order only; the table is not touched until ReOrderDataSet.
void TFFieldsInfo::SetOrder(const QString &fieldName, int state, bool append)
{
    Assert(IsActive(), QStringLiteral("SetOrder: DataSet neni aktivni"), kFFieldsInfoUnit);
    int index;
    FindItem(fieldName, index);
    Assert(index >= 0, QStringLiteral("chyba: neaktualizovany seznam"), kFFieldsInfoUnit);
    QStringList masterFields;
    if (!append) {
        ClearOrder();
        auto *t = dynamic_cast<TTable *>(DataSet());
        if (t && t->MasterSource()) {
            // A detail table must keep its linking fields at the front of the index. With one
            // master field and the current index on A;B, sorting by C gives A;C. The names come
            // from the table's own index, as the master's fields may be named differently.
            const int count = int(splitFieldNames(t->MasterFields()).size());
            masterFields = t->IndexFieldList().mid(0, count);
            for (const QString &name : masterFields)
                setOrderItem(name, state);
        }
    }
    // A linking field has already been placed by the loop above.
    if (!masterFields.contains(fieldName))
        setOrderItem(fieldName, state);
}

// Replaces the kept order with that of the table's current index, so a choice not yet applied is
// lost. Without a named index the order stays empty.
void TFFieldsInfo::RefreshOrderFromIndex()
{
    ClearOrder();
    if (!IsActive())
        return;
    TTable *t = table();
    t->UpdateIndexDefs();
    const TIndexDef *def = t->IndexDefs().Find(t->IndexName());
    if (!def)
        return;
    // The descending option applies to the index as a whole, so all its fields get the same state.
    const int state = def->Options.testFlag(ixDescending) ? 2 : 1;
    for (const QString &name : def->FieldList()) {
        try {
            setOrderItem(name, state);
        } catch (const EAssertionFailed &) {
            // a field of the index that the dataset does not show
        }
    }
}

// Compares by position: the first index field must be item 0 with the index's direction, and so
// on. A table without a named index counts as matching.
bool TFFieldsInfo::orderMatchesIndex() const
{
    if (!IsActive())
        return true;
    TTable *t = table();
    const TIndexDef *def = t->IndexDefs().Find(t->IndexName());
    if (!def)
        return true;
    const int state = def->Options.testFlag(ixDescending) ? 2 : 1;
    const QStringList fields = def->FieldList();
    for (int i = 0; i < fields.size(); ++i)
        if (i >= Count() || m_items[size_t(i)]->FieldName != fields[i] || m_items[size_t(i)]->OrderState != state)
            return false;
    return true;
}

// Renders the sorted fields for ApplyIndex and for messages. The index gets the direction of the
// first field, while the readable text shows each field's own: A at 1 and B at 2 give "A;B", no
// descending option, and "A ASC,B DESC".
TFFieldsInfo::OrderText TFFieldsInfo::orderText() const
{
    OrderText text;
    if (m_orderCount == 0)
        return text;
    QStringList names, readable;
    for (int i = 0; i < m_orderCount; ++i) {
        const TFFieldsInfoItem &it = *m_items[size_t(i)];
        Assert(it.OrderState != 0, QStringLiteral("FieldsInfo corrupted"), kFFieldsInfoUnit);
        names << it.FieldName;
        readable << it.FieldName + (it.OrderState == 2 ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    text.fields = names.join(u';');
    if (m_items[0]->OrderState == 2)
        text.options = ixDescending;
    text.readable = readable.join(u',');
    return text;
}

// Accepts an index whose field list begins with the wanted text, so A;B is served by an index on
// A;B;C, provided the direction is the same.
static const TIndexDef *findIndexForFields(TTable &table, const QString &fields, TIndexOptions options)
{
    for (const TIndexDef &def : table.IndexDefs().list())
        if (def.Fields.left(fields.size()).compare(fields, Qt::CaseInsensitive) == 0 &&
            def.Options.testFlag(ixDescending) == options.testFlag(ixDescending))
            return &def;
    return nullptr;
}

// Puts the table on an index for the given fields: the primary one for an empty list, a matching
// existing one, or else a newly built work index. A table without a primary index cannot be sorted
// here and gives false unless the list is empty.
bool TFFieldsInfo::ApplyIndex(TTable &table, const QString &fields, bool &changed, TIndexOptions options)
{
    changed = false;
    Assert(table.Active(), QStringLiteral("Table must be opened"), kFFieldsInfoUnit);
    table.UpdateIndexDefs();
    const TIndexDef *primary = table.IndexDefs().Primary();
    if (!primary) {
        if (!fields.isEmpty())
            return false;
        ClearOrder();
        return true;
    }
    if (fields.isEmpty()) {
        table.SetIndexName(primary->Name);
        return true;
    }
    if (const TIndexDef *found = findIndexForFields(table, fields, options)) {
        const QString name = found->Name;
        changed = table.IndexName().compare(name, Qt::CaseInsensitive) != 0;
        table.SetIndexName(name);
        return true;
    }
    bool result = true;
    std::exception_ptr failure;
    // The work index is built with the table closed. The exception is held back until the table is
    // open again and its controls are enabled, and only then passed on.
    table.DisableControls();
    table.Close();
    try {
        // An older work index goes as well when it is not the current one: the table holds one at a time.
        if (table.IndexDefs().Find(WorkIndex))
            table.DeleteIndex(WorkIndex);
        table.AddIndex(WorkIndex, fields, options | ixCaseInsensitive);
        table.SetIndexName(WorkIndex);
    } catch (...) {
        result = false;
        // Drops the index name so that the table does not reopen on a work index that may not
        // exist.
        table.SetIndexName(QString());
        failure = std::current_exception();
    }
    TDataSet *master = table.MasterSource() ? table.MasterSource()->DataSet() : nullptr;
    if (options.testFlag(ixDescending) && master) {
        master->DisableControls();
        master->Close();
        master->Open();
        master->EnableControls();
    }
    table.Open();
    table.EnableControls();
    changed = true;
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

void TFFieldsInfo::ReOrderDataSet()
{
    TDataSet *ds = DataSet();
    Assert(ds != nullptr, QStringLiteral("DataSet je nil"), kFFieldsInfoUnit);
    TTable *t = table();
    // Taken before the post: the post re-reads the kept order from the table's index.
    const OrderText text = orderText();
    if (t->State() == dsEdit || t->State() == dsInsert || t->State() == dsSetKey) {
        try {
            t->Post();
        } catch (...) {
            // the record stays in editing and the table unsorted
        }
    }
    // After a failed post the table is still in an editing state, so the sort is skipped.
    if (t->State() == dsBrowse) {
        HourglassScope hourglass;
        try {
            bool changed = false;
            if (ApplyIndex(*t, text.fields, changed, text.options)) {
                if (changed && OnReOrderDataSet)
                    OnReOrderDataSet(*this);
            } else {
                ShowErrorMsg(QString(),
                             QStringLiteral("Chyba: nepodařilo se setřídit podle \r'%1'").arg(text.readable));
            }
        } catch (const Exception &e) {
            ShowErrorMsg(QString(), QStringLiteral("Chyba: nepodařilo se setřídit podle \r'%1'").arg(text.readable) +
                                        u'\r' + e.Message());
        }
    }
    // Runs after success and failure alike, so the markers show the index really in use; an order
    // that could not be applied disappears from the list.
    RefreshOrderFromIndex();
}
