/*
 * Carries a dataset's state and events to the controls bound to it, and their edits back. A data
 * source caches the dataset's state, counted as inactive while it is disabled or has no dataset,
 * and passes events to its links before its own handlers. Each link derives its active and editing
 * flags from that cached state and turns events into overridable steps. The field link adds the
 * field pointer and the mark of unsaved typing. Source and link point at each other, so whichever
 * goes first clears the other's pointer.
 */
#include "platform/db/TDataSource.h"

#include "platform/db/TField.h"

TDataLink::TDataLink() = default;

TDataLink::~TDataLink()
{
    if (m_source)
        m_source->m_links.removeAll(this);
}

void TDataLink::SetDataSource(TDataSource *source)
{
    if (source == m_source)
        return;
    if (m_source)
        m_source->m_links.removeAll(this);
    m_source = source;
    if (m_source)
        m_source->m_links << this;
    updateState();
}

TDataSet *TDataLink::DataSet() const
{
    return m_source ? m_source->DataSet() : nullptr;
}

bool TDataLink::Edit()
{
    if (!ReadOnly && m_source)
        m_source->Edit();
    // Tells the link's own flag, which updateState sets when the source's state changes, so it is
    // also true if the dataset was already in insert or set-key state.
    return m_editing;
}

void TDataLink::UpdateRecord()
{
    // While UpdateData stores the control's value, field and record changes coming back are held
    // off in dataEvent; otherwise they would reload the control in the middle of its own write.
    // The flag is cleared on a throw too, or the link would stay deaf to them.
    m_updating = true;
    try {
        UpdateData();
    } catch (...) {
        m_updating = false;
        throw;
    }
    m_updating = false;
}

void TDataLink::updateState()
{
    const bool active = m_source && m_source->State() != dsInactive;
    if (active != m_active) {
        // Stored before the call, because overrides such as updateField read Active().
        m_active = active;
        ActiveChanged();
    }
    const bool editing =
        m_source && !ReadOnly &&
        (m_source->State() == dsEdit || m_source->State() == dsInsert || m_source->State() == dsSetKey);
    if (editing != m_editing) {
        m_editing = editing;
        EditingChanged();
    }
}

void TDataLink::dataEvent(TDataEvent event, TField *field)
{
    switch (event) {
    case deUpdateState:
        updateState();
        break;
    case deFieldChange:
    case deRecordChange:
        if (!m_updating)
            RecordChanged(field);
        break;
    case deDataSetChange:
        DataSetChanged();
        break;
    case deDataSetScroll:
        DataSetScrolled(0);
        break;
    case deLayoutChange:
        LayoutChanged();
        break;
    case deUpdateRecord:
        UpdateRecord();
        break;
    case deCheckBrowseMode:
        CheckBrowseMode();
        break;
    }
}

void TFieldDataLink::SetFieldName(const QString &name)
{
    if (name == m_fieldName)
        return;
    m_fieldName = name;
    updateField();
}

bool TFieldDataLink::CanModify() const
{
    return !ReadOnly && m_field && m_field->CanModify();
}

void TFieldDataLink::Reset()
{
    RecordChanged(nullptr);
}

void TFieldDataLink::updateField()
{
    // Active() is tested first, since an inactive link may have no dataset to ask.
    m_field = Active() && !m_fieldName.isEmpty() ? DataSet()->FindField(m_fieldName) : nullptr;
    RecordChanged(nullptr);
}

void TFieldDataLink::ActiveChanged()
{
    updateField();
    if (OnActiveChange)
        OnActiveChange();
}

void TFieldDataLink::EditingChanged()
{
    if (OnEditingChange)
        OnEditingChange();
}

void TFieldDataLink::LayoutChanged()
{
    updateField();
}

void TFieldDataLink::RecordChanged(TField *field)
{
    // A calculated field may be computed from the field that changed: its control shows the new value at
    // once, not only when the record is stored or left. A stored field's control keeps what is typed in it.
    if (field && field != m_field && !(m_field && m_field->FieldKind() == fkCalculated))
        return;
    m_modified = false;
    if (OnDataChange)
        OnDataChange();
}

void TFieldDataLink::UpdateData()
{
    if (!m_modified || !m_field)
        return;
    if (OnUpdateData)
        OnUpdateData();
    // Cleared only after the handler returns: if it throws, the typed text still counts as
    // unsaved.
    m_modified = false;
}

TDataSource::TDataSource(TDataSet *dataSet)
{
    SetDataSet(dataSet);
}

TDataSource::~TDataSource()
{
    OnDataChange = nullptr; // a dying source tells its links, not its owner
    OnStateChange = nullptr;
    OnUpdateData = nullptr;
    // The links hear of the closing while their source pointer still works; only then is it
    // cleared.
    SetDataSet(nullptr);
    for (TDataLink *link : m_links)
        link->m_source = nullptr;
}

void TDataSource::SetDataSet(TDataSet *dataSet)
{
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->removeDataSource(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->addDataSource(this);
    updateState();
}

void TDataSource::dataSetDestroyed()
{
    m_dataSet = nullptr;
    updateState();
}

void TDataSource::SetEnabled(bool value)
{
    if (value == m_enabled)
        return;
    m_enabled = value;
    updateState();
}

void TDataSource::Edit()
{
    if (AutoEdit && m_dataSet && m_state == dsBrowse)
        m_dataSet->Edit();
}

void TDataSource::updateState()
{
    const TDataSetState state = m_enabled && m_dataSet ? m_dataSet->State() : dsInactive;
    if (state == m_state)
        return;
    // From dsInactive to dsBrowse this is true and OnDataChange runs as well; from dsBrowse to
    // dsEdit only the state notices go out.
    const bool activeChanged = (state == dsInactive) != (m_state == dsInactive);
    m_state = state;
    notifyLinks(deUpdateState, nullptr);
    if (OnStateChange)
        OnStateChange(*this);
    if (activeChanged && state != dsInactive && OnDataChange)
        OnDataChange(*this, nullptr);
}

void TDataSource::notifyLinks(TDataEvent event, TField *field)
{
    // Handlers may unbind or destroy links, so the loop walks a copy and calls only those still
    // registered.
    const QList<TDataLink *> links = m_links;
    for (TDataLink *link : links)
        if (m_links.contains(link))
            link->dataEvent(event, field);
}

void TDataSource::DataEvent(TDataEvent event, TField *field)
{
    if (event == deUpdateState) {
        updateState();
        return;
    }
    if (m_state == dsInactive)
        return;
    notifyLinks(event, field);
    switch (event) {
    case deFieldChange:
        if (OnDataChange)
            OnDataChange(*this, field);
        break;
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
        if (OnDataChange)
            OnDataChange(*this, nullptr);
        break;
    case deUpdateRecord:
        if (OnUpdateData)
            OnUpdateData(*this);
        break;
    default:
        break;
    }
}
