/*
 * Runs a dataset's states (inactive, browse, edit, insert, key, calculation, filter) over a cursor
 * reached through the Internal methods. Navigation sets m_position and the two end flags,
 * LoadCurrentRecord fetches the stored row, and fieldStored makes a column's value or a calculated
 * field when it is read. SetFieldData writes into the buffer that m_state selects, and DataEvent
 * then marks the calculated fields as pending and tells the data sources. CheckBrowseMode settles
 * an open edit before the cursor moves. Calculations and filter tests swap m_state and
 * m_tempBuffer for their duration and must put both back, also when they throw.
 */
#include "platform/db/TDataSet.h"

#include "platform/db/CzechCollation.h"
#include "platform/db/ReadSnapshot.h"
#include "platform/db/TDataSource.h"

#include <QScopeGuard>

#include <algorithm>
#include <atomic>

namespace {
[[noreturn]] void notEditing()
{
    throw EDatabaseError(QStringLiteral("Datová sada není v režimu úprav"));
}

bool isTextValue(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}
} // namespace

TDataSet::TDataSet() = default;

quint64 TDataSet::NewFieldsVersion()
{
    // Unique across datasets, so that a dataset made where another one was is never taken for it.
    static std::atomic<quint64> last{0};
    return ++last;
}

TDataSet::~TDataSet()
{
    for (TDataSource *source : m_sources)
        source->dataSetDestroyed();
}

// --- fields

// Rules read fields by name many times a record: the names are looked up in a hash, the exact
// spelling first, then without case. Of fields of the same name the first one counts (filled from the
// last, so that the first one stays).
TField *TDataSet::FindField(QAnyStringView name) const
{
    if (m_fieldsByName.isEmpty() && !m_fields.empty()) {
        for (auto f = m_fields.crbegin(); f != m_fields.crend(); ++f) {
            m_fieldsByName.insert((*f)->FieldName(), f->get());
            m_fieldsByFoldedName.insert((*f)->FieldName().toCaseFolded(), f->get());
        }
    }
    // The rules name their fields by literals, on every record: a name met before at the same place,
    // still the same text, is the field found for it then, without making a QString of it.
    if (TField *f = m_fieldsByView.value(name.data()); f && QAnyStringView::equal(name, f->FieldName()))
        return f;
    const QString key = name.toString();
    if (TField *f = m_fieldsByName.value(key)) {
        // Only a name found by its exact spelling is remembered by address: the check above
        // compares exactly, so one found without case would fail it each time.
        m_fieldsByView.insert(name.data(), f);
        return f;
    }
    return m_fieldsByFoldedName.value(key.toCaseFolded());
}

TField *TDataSet::FieldByName(QAnyStringView name) const
{
    TField *f = FindField(name);
    if (!f)
        throw EDatabaseError(QStringLiteral("Pole '%1' nenalezeno").arg(name.toString()));
    return f;
}

TField *TDataSet::AddField(std::unique_ptr<TField> field)
{
    if (Active())
        throw EDatabaseError(QStringLiteral("Pole nelze přidat do otevřené datové sady"));
    // Generated and added fields do not mix: those still left from the definitions go before the
    // first added one comes.
    if (m_defaultFields) {
        m_fields.clear();
        m_defaultFields = false;
    }
    field->m_dataSet = this;
    // The index is also the field's place in every record buffer, so it has to equal the position
    // in m_fields.
    field->m_index = int(m_fields.size());
    m_fields.push_back(std::move(field));
    fieldsChanged();
    return m_fields.back().get();
}

QList<TField *> TDataSet::FieldList(const QString &names) const
{
    QList<TField *> list;
    for (const QString &name : splitFieldNames(names))
        list << FieldByName(name);
    return list;
}

QVariantList TDataSet::GetValues() const
{
    QVariantList values;
    for (const auto &f : m_fields)
        values << f->Value();
    return values;
}

void TDataSet::SetValues(const QVariantList &values)
{
    // Values pair with fields by index and the shorter list ends the loop. A calculated field is
    // skipped but still takes its place, so a list from GetValues fits.
    for (int i = 0; i < values.size() && i < FieldCount(); ++i)
        if (!Fields(i)->Calculated())
            Fields(i)->SetValue(values[i]);
}

void TDataSet::bindFields()
{
    // Generated fields are made anew from the current definitions at each binding; fields added by
    // hand are kept and only matched to columns by name.
    if (m_fields.empty() || m_defaultFields) {
        m_fields.clear();
        for (const TFieldDef &def : m_fieldDefs.list()) {
            auto field = createField(def);
            field->m_dataSet = this;
            field->m_index = int(m_fields.size());
            m_fields.push_back(std::move(field));
        }
        m_defaultFields = true;
        fieldsChanged();
    }
    for (const auto &f : m_fields) {
        // FieldNo counts columns from one and zero means no column: a field matching definition 2
        // gets 3, and the readers subtract one again. Calculated fields keep the zero, which the
        // loading code uses to pass them over.
        f->m_fieldNo = 0;
        if (f->FieldKind() != fkData)
            continue;
        const int column = m_fieldDefs.IndexOf(f->FieldName());
        if (column < 0)
            throw EDatabaseError(QStringLiteral("Pole '%1' nenalezeno").arg(f->FieldName()));
        f->m_fieldNo = column + 1;
    }
}

// --- opening and closing

void TDataSet::SetActive(bool value)
{
    if (value == Active())
        return;
    if (value) {
        DoBeforeOpen();
        // The first record is loaded before the state changes, so the sources that hear of
        // dsBrowse already find values to show.
        openDataSet();
        SetState(dsBrowse);
        DoAfterOpen();
    } else {
        DoBeforeClose();
        // The state goes inactive before the buffers are emptied; from then on fieldStored answers
        // with an empty value and does not look into them.
        SetState(dsInactive);
        closeDataSet();
        DoAfterClose();
    }
}

void TDataSet::openDataSet()
{
    try {
        InternalOpen();
        bindFields();
        checkFilterFields();
        // Set before the filter is asked about, because HasFilterCondition answers false while the
        // cursor is not marked open.
        m_cursorOpen = true;
        // The cursor was made before the fields were bound: the filter narrows it now.
        if (HasFilterCondition())
            InternalFilterChanged();
    } catch (...) {
        m_cursorOpen = false;
        InternalClose();
        throw;
    }
    setCurrent(BlankBuffer());
    m_old = m_current;
    m_modified = false;
    // An empty dataset stands at -1 with both end flags set.
    m_position = InternalHasRecord(0) ? 0 : -1;
    m_bof = true;
    m_eof = m_position < 0;
    LoadCurrentRecord();
}

void TDataSet::closeDataSet()
{
    m_cursorOpen = false;
    m_currentCalcPending = false;
    InternalClose();
    m_position = -1;
    m_bof = m_eof = true;
    setCurrent({});
    m_old.clear();
    m_readCache.clear();
    // Generated fields end with the opening that made them, so the next one follows the
    // definitions it finds. Added fields stay for it.
    if (m_defaultFields) {
        m_fields.clear();
        fieldsChanged();
    }
    m_defaultFields = false;
}

void TDataSet::DoAfterOpen()
{
    fire(AfterOpen);
    if (!IsEmpty())
        DoAfterScroll();
}

void TDataSet::CheckActive() const
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("Nelze provést operaci na zavřené datové sadě"));
}

void TDataSet::SetState(TDataSetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    // Each change of state starts unmodified. Entering an edit therefore needs no reset of its
    // own, and a return to browse forgets the changes of the edit just ended.
    m_modified = false;
    DataEvent(deUpdateState);
}

// --- the record buffer

QVariantList &TDataSet::ActiveBuffer()
{
    switch (m_state) {
    case dsSetKey:
        return *m_keyBuffer;
    case dsCalcFields:
    case dsFilter:
        return *m_tempBuffer;
    default:
        // The caller gets the whole list and may write to it, so the values not yet made from the
        // stored row must be there first.
        makeCurrent();
        return m_current;
    }
}

const QVariantList &TDataSet::ActiveBuffer() const
{
    return const_cast<TDataSet *>(this)->ActiveBuffer();
}

// Chooses the same buffer as ActiveBuffer but makes no values, so reading one field does not
// convert the others. A caller that gets m_current has to see to the value it wants, as
// fieldStored does.
const QVariantList &TDataSet::readBuffer() const
{
    switch (m_state) {
    case dsSetKey:
        return *m_keyBuffer;
    case dsCalcFields:
    case dsFilter:
        return *m_tempBuffer;
    default:
        return m_current;
    }
}

// The value of a field of the current record, made from its stored row when first read.
void TDataSet::makeCurrentValue(int index) const
{
    // An empty row means there is nothing left to convert: the buffer is blank or makeCurrent has
    // completed it already.
    if (m_currentRow.isEmpty() || m_currentMade[size_t(index)])
        return;
    // Marked also for a field without a column, so that LoadCurrentRecord clears its place for the
    // next record.
    m_currentMade[size_t(index)] = 1;
    m_currentMadeList.push_back(index);
    const TField &f = *m_fields[size_t(index)];
    if (f.FieldNo() <= 0)
        return;
    auto *self = const_cast<TDataSet *>(this);
    const int column = f.FieldNo() - 1;
    // Notes which columns were really read since the last TakeColumnsRead.
    std::vector<char> &read = m_columnsRead.columns;
    if (size_t(column) >= read.size())
        read.resize(size_t(std::max(column + 1, m_fieldDefs.Count())), 0);
    read[size_t(column)] = 1;
    // The row was read with some columns left out and this is one of them. The whole record is
    // read in its place, so further missing columns of it cost no other read; if that fails, the
    // value stays null.
    if (!m_currentRow.has(column)) {
        TStoredRow whole;
        if (self->InternalReadWhole(m_position, whole) && !whole.isEmpty())
            self->m_currentRow = std::move(whole);
    }
    self->m_current[index] = m_currentRow.value(column);
}

TDataSet::TColumnsRead TDataSet::TakeColumnsRead()
{
    TColumnsRead taken = std::move(m_columnsRead);
    // Loads since the previous call: with 120 loads in all and 100 at the last taking, the answer
    // is 20.
    taken.records = m_recordLoads - m_recordLoadsTaken;
    m_columnsRead = TColumnsRead();
    m_recordLoadsTaken = m_recordLoads;
    return taken;
}

// Every value of the current record made: the buffer is about to be read or changed as a whole.
void TDataSet::makeCurrent()
{
    m_currentUnboundSet = true; // the buffer is handed out whole
    if (m_currentRow.isEmpty())
        return;
    for (int i = 0; i < int(m_fields.size()) && i < m_current.size(); ++i)
        makeCurrentValue(i);
    // With the row gone the buffer alone counts, and later reads cannot overwrite a changed value
    // with the stored one.
    m_currentRow = TStoredRow();
}

void TDataSet::setCurrent(QVariantList buffer)
{
    newRecordLoaded();
    m_currentRow = TStoredRow();
    // The marks of made values do not describe the new buffer, so the next load starts from a
    // blank one instead of clearing by the list.
    m_currentMadeKept = false;
    m_current = std::move(buffer);
}

// The reference points into a live buffer. It holds until the next load or write, so a caller that
// moves the cursor in between must copy the value first.
const QVariant &TDataSet::fieldStored(const TField &field) const
{
    static const QVariant none;
    if (m_state == dsInactive)
        return none;
    // Comes before the buffer is chosen, since the computation writes its result there and may
    // even load another record.
    if (field.Calculated())
        ensureCalcField(field);
    const QVariantList &buffer = readBuffer();
    if (field.Index() >= buffer.size())
        return none;
    if (&buffer == &m_current)
        makeCurrentValue(field.Index());
    return buffer[field.Index()];
}

QVariant TDataSet::fieldOldStored(const TField &field) const
{
    // During an edit the old value is the copy Edit took once the record was complete; a new
    // record has none, and otherwise old and current are the same.
    if (m_state == dsEdit)
        return field.Index() < m_old.size() ? m_old[field.Index()] : QVariant();
    if (m_state == dsInsert)
        return QVariant();
    return fieldStored(field);
}

void TDataSet::SetFieldData(TField &field, const QVariant &stored)
{
    switch (m_state) {
    case dsEdit:
    case dsInsert:
    case dsSetKey:
    case dsFilter:
        break;
    case dsCalcFields:
        // A calculation may fill calculated and lookup fields but not change the stored ones it
        // works from.
        if (field.FieldKind() == fkData)
            notEditing();
        break;
    default:
        notEditing();
    }
    // Read-only guards the stored record, so search keys, filter buffers and calculated results
    // may still be written.
    if (field.ReadOnly() && m_state != dsSetKey && m_state != dsFilter && m_state != dsCalcFields)
        throw EDatabaseError(QStringLiteral("Pole '%1' nelze měnit").arg(field.DisplayName()));
    // Validated before the buffer is touched: a refused value leaves the field as it was.
    if (field.FieldKind() == fkData && m_state != dsSetKey)
        field.validate(stored);
    QVariantList &buffer = ActiveBuffer();
    if (buffer.size() < FieldCount())
        buffer = BlankBuffer();
    buffer[field.Index()] = stored;
    if (&buffer == &m_current)
        m_currentUnboundSet = true;
    // Writes of a calculation or a filter test stay silent. An event for them would mark the
    // calculated fields as pending again and have controls redraw for a record that is not the
    // user's edit.
    if (m_state != dsCalcFields && m_state != dsFilter)
        DataEvent(deFieldChange, &field);
}

bool TDataSet::ReadRecord(int position, QVariantList &values)
{
    return readRecord(position, values, true);
}

// Reads a record into the caller's list without moving the cursor or touching m_current. False
// means that the cursor is closed or has no such record; the list is then left as it was.
bool TDataSet::readRecord(int position, QVariantList &values, bool withCalcFields)
{
    QVariantList columns;
    if (!m_cursorOpen || !InternalReadRecord(position, columns))
        return false;
    // The full record was fetched, so there is no telling which of its columns were needed.
    m_columnsRead.all = true;
    values = BlankBuffer();
    // Goes from the cursor's column order to the order of fields; a field without a column stays
    // blank.
    for (const auto &f : m_fields)
        if (f->FieldNo() > 0)
            values[f->Index()] = columns.value(f->FieldNo() - 1);
    if (withCalcFields)
        GetCalcFields(values);
    return true;
}

bool TDataSet::InternalReadStored(int position, TStoredRow &row)
{
    QVariantList columns;
    if (!InternalReadRecord(position, columns))
        return false;
    row = TStoredRow(std::move(columns));
    return true;
}

// A walk reads a few fields of each record: their values are made from the row when read, the others
// never.
void TDataSet::LoadCurrentRecord()
{
    // Must run while m_current still holds the record before: it clears the calculated values that
    // were computed there one by one.
    newRecordLoaded();
    m_currentCalcPending = false;
    TStoredRow row;
    if (m_position < 0 || !m_cursorOpen || !InternalReadStored(m_position, row)) {
        setCurrent(BlankBuffer());
        return;
    }
    // The buffer is used again when it still fits the fields. A walk that read three of thirty
    // fields clears three places here and allocates nothing.
    if (m_currentMadeKept && m_current.size() == FieldCount()) {
        // Only the values made for the record before, and those of fields without a column, are cleared:
        // most of a walk's are never made.
        for (const int i : m_currentMadeList) {
            m_current[i] = QVariant();
            m_currentMade[size_t(i)] = 0;
        }
        if (m_currentUnboundSet)
            for (size_t i = 0; i < m_fields.size(); ++i)
                if (m_fields[i]->FieldNo() <= 0)
                    m_current[qsizetype(i)] = QVariant();
    } else {
        m_current = BlankBuffer();
        m_currentMade.assign(m_fields.size(), 0);
    }
    m_currentMadeList.clear();
    m_currentMadeKept = true;
    m_currentUnboundSet = false;
    m_currentRow = std::move(row);
    // Calculated fields are only announced here; the first read of one computes them, and a walk
    // that reads none never pays for them.
    m_currentCalcPending = HasCalcFields();
}

// The calculated fields of the buffer the fields read now, unless they are there already.
void TDataSet::ensureCalcFields() const
{
    auto *self = const_cast<TDataSet *>(this);
    if (m_state == dsFilter) {
        if (m_tempCalcPending && m_tempBuffer) {
            // Cleared before the call, because computeCalcFields saves this flag and puts it back
            // at its end; set, it would come back set and the fields would be computed at every
            // read.
            self->m_tempCalcPending = false;
            self->GetCalcFields(*m_tempBuffer);
        }
    } else if (m_currentCalcPending && (m_state == dsBrowse || m_state == dsEdit || m_state == dsInsert)) {
        self->m_currentCalcPending = false;
        self->computeCalcFields(self->m_current, true);
    }
}

// Another record in the buffer: no calculated field of it is computed yet.
void TDataSet::newRecordLoaded()
{
    // The count serves as the identity of the loaded record: ensureCalcField compares it to find
    // out whether its computation moved the cursor.
    ++m_recordLoads;
    if (m_anyCalcMadeAlone) {
        for (const int i : m_calcMadeAloneList) {
            m_calcMadeAlone[size_t(i)] = 0;
            if (i < m_current.size())
                m_current[i] = QVariant();
        }
        m_calcMadeAloneList.clear();
        m_anyCalcMadeAlone = false;
    }
}

// A field that computes its own value is computed alone for a record reached by navigation; any other
// calculated field, or another state, computes them all.
void TDataSet::ensureCalcField(const TField &field) const
{
    // Outside browse the fields depend on values being changed, so they are computed together. The
    // same goes for a field without a function of its own, which OnCalcFields or a lookup fills.
    if (!field.OnCalcValue || !m_currentCalcPending || m_state != dsBrowse) {
        ensureCalcFields();
        return;
    }
    const auto index = size_t(field.Index());
    // The marks are by field index, so a changed number of fields makes the old ones useless.
    if (m_calcMadeAlone.size() != m_fields.size()) {
        m_calcMadeAlone.assign(m_fields.size(), 0);
        m_calcMadeAloneList.clear();
    }
    if (m_calcMadeAlone[index] || field.Index() >= m_current.size())
        return;
    // Taken before the field's own function runs, since that may read other fields, search or
    // navigate.
    const quint64 record = m_recordLoads;
    const QVariant value = field.toStorage(field.OnCalcValue(*const_cast<TDataSet *>(this)));
    // The computation may have moved the cursor or computed everything: the value belongs only to the
    // record it read, and only while that record's calculated fields are pending.
    if (record != m_recordLoads || !m_currentCalcPending || m_state != dsBrowse || field.Index() >= m_current.size())
        return;
    const_cast<TDataSet *>(this)->m_current[field.Index()] = value; // cleared by the next record
    m_calcMadeAlone[index] = 1;
    m_calcMadeAloneList.push_back(int(index));
    m_anyCalcMadeAlone = true;
}

bool TDataSet::HasCalcFields() const
{
    // Asked at every record loaded; calculated fields are mostly added after the stored ones.
    return std::any_of(m_fields.rbegin(), m_fields.rend(), [](const auto &f) { return f->Calculated(); });
}

void TDataSet::Resync()
{
    // A cursor standing on a record needs no count of them (a cursor reading in pages would ask for it).
    if (m_position >= 0 && InternalHasRecord(m_position)) {
        m_bof = m_eof = false;
    } else {
        const int count = InternalRecordCount();
        // After a delete or under a tighter filter the old place may lie past the end: of five
        // records with the last one (position 4) deleted, four remain and the position becomes 3.
        if (m_position >= count)
            m_position = count - 1;
        if (m_position < 0 && count > 0)
            m_position = 0;
        // Both flags are set only when nothing is left; otherwise a reload does not count as
        // standing at an end.
        m_bof = m_eof = count == 0;
    }
    LoadCurrentRecord();
    DataEvent(deDataSetChange);
}

void TDataSet::GetCalcFields(QVariantList &buffer)
{
    computeCalcFields(buffer, false);
}

// keepMadeAlone: the values of the current record's fields computed alone stay (the rest is computed
// for the first time); a recalculation computes every one again.
void TDataSet::computeCalcFields(QVariantList &buffer, bool keepMadeAlone)
{
    keepMadeAlone = keepMadeAlone && &buffer == &m_current && m_anyCalcMadeAlone;
    if (&buffer == &m_current) {
        m_currentCalcPending = false;
        m_currentUnboundSet = true;
    }
    if (!HasCalcFields())
        return;
    // The surrounding state, buffer and flag are kept because a calculation can start inside a
    // filter test, and the test has to go on with its own buffer.
    const TDataSetState saved = m_state;
    QVariantList *savedTemp = m_tempBuffer;
    const bool savedTempPending = m_tempCalcPending;
    m_tempBuffer = &buffer;
    m_tempCalcPending = false;
    m_state = dsCalcFields;
    try {
        for (const auto &f : m_fields) {
            if (!f->Calculated() || (keepMadeAlone && m_calcMadeAlone[size_t(f->Index())]))
                continue;
            // Emptied first, so a lookup whose dataset is missing or closed gives null and not the
            // result from before.
            buffer[f->Index()] = QVariant();
            if (f->OnCalcValue)
                buffer[f->Index()] = f->toStorage(f->OnCalcValue(*this));
            else if (f->FieldKind() == fkLookup && f->LookupDataSet && f->LookupDataSet->Active()) {
                QVariantList keys;
                for (TField *k : FieldList(f->KeyFields))
                    keys << k->Value();
                // A single key goes bare and several go as a list, the two forms KeyValueList
                // takes apart again.
                const QVariant key = keys.size() == 1 ? keys.first() : QVariant(keys);
                buffer[f->Index()] =
                    f->toStorage(f->LookupDataSet->Lookup(f->LookupKeyFields, key, f->LookupResultField));
            }
        }
        // Runs last, so the handler finds the fields computed above and may replace their values.
        DoOnCalcFields();
    } catch (...) {
        // Without this the dataset would stay in dsCalcFields, with m_tempBuffer pointing at a
        // list that may already be gone.
        m_state = saved;
        m_tempBuffer = savedTemp;
        m_tempCalcPending = savedTempPending;
        throw;
    }
    m_state = saved;
    m_tempBuffer = savedTemp;
    m_tempCalcPending = savedTempPending;
}

void TDataSet::CalcFields()
{
    if (Active())
        GetCalcFields(m_current);
}

// --- navigation

bool TDataSet::IsEmpty() const
{
    // Whether there is a first record, not their number: a cursor reading in pages counts nothing for it.
    return !Active() || (!const_cast<TDataSet *>(this)->InternalHasRecord(0) && m_state != dsInsert);
}

int TDataSet::RecordCount() const
{
    return Active() ? const_cast<TDataSet *>(this)->InternalRecordCount() : 0;
}

int TDataSet::RecNo() const
{
    if (!Active() || m_state == dsInsert || m_position < 0)
        return -1;
    const_cast<TDataSet *>(this)->InternalPlaceFromStart();
    return m_position + 1;
}

void TDataSet::SetRecNo(int recNo)
{
    CheckBrowseMode();
    const int count = InternalRecordCount();
    // A number out of range is ignored, and the current one causes no scroll events.
    if (recNo >= 1 && recNo <= count && recNo != RecNo())
        ScrollTo(recNo - 1);
}

void TDataSet::First()
{
    // Settling the edit comes first: when its save fails, the exception leaves the position and
    // the flags untouched.
    CheckBrowseMode();
    DoBeforeScroll();
    const bool any = InternalHasRecord(0);
    m_position = any ? 0 : -1;
    m_bof = true;
    m_eof = !any;
    LoadCurrentRecord();
    DataEvent(deDataSetChange);
    DoAfterScroll();
}

void TDataSet::Last()
{
    CheckBrowseMode();
    DoBeforeScroll();
    // The last record needs no count of those before it.
    m_position = InternalLastPosition();
    m_eof = true;
    m_bof = m_position < 0;
    LoadCurrentRecord();
    DataEvent(deDataSetChange);
    DoAfterScroll();
}

int TDataSet::MoveBy(int distance)
{
    CheckBrowseMode();
    DoBeforeScroll();
    // Once a flag says the cursor is at that end, a further move the same way is refused without
    // asking the cursor.
    if (!((distance > 0 && !m_eof) || (distance < 0 && !m_bof)))
        return 0;
    m_bof = m_eof = false;
    InternalFollowWrites();
    const int old = m_position;
    int target = m_position + distance;
    // Past the end the move stops at the last record: from position 8 of ten records, a move by 5
    // aims at 13, lands on 9, sets m_eof and returns 1.
    if (distance > 0 && !InternalHasRecord(target)) {
        target = InternalLastPosition();
        m_eof = true;
    }
    // Before the first record; a cursor numbering from the end knows the first one's place only when
    // it reaches it.
    if (target < 0 || (distance < 0 && !InternalHasRecord(target))) {
        target = InternalFirstPosition();
        m_bof = true;
        // No first record either means that the dataset is empty, so both ends are true.
        m_eof = m_eof || target < 0;
    }
    m_position = target;
    LoadCurrentRecord();
    DataEvent(deDataSetScroll);
    DoAfterScroll();
    // The distance really travelled, which is shorter than the one asked for when an end stopped
    // the move.
    return target - old;
}

// Takes the position as given; one without a record shows a blank buffer. The searches and
// GotoBookmark settle an open edit before they look for the position, because a save made here
// could shift the records and make it point elsewhere.
void TDataSet::ScrollTo(int position)
{
    CheckBrowseMode();
    DoBeforeScroll();
    m_position = position;
    m_bof = m_eof = false;
    LoadCurrentRecord();
    DataEvent(deDataSetChange);
    DoAfterScroll();
}

void TDataSet::Refresh()
{
    CheckBrowseMode();
    DoBeforeRefresh();
    TReadSnapshot::ForgetReads(); // a refresh shows what others changed, look-ups included
    InternalRefresh();
    // The position is kept if a record still stands there; otherwise it moves to the nearest end.
    Resync();
    DoAfterRefresh();
}

// --- record operations

void TDataSet::CheckOperation(const std::function<void()> &operation, const TDataSetErrorEvent &onError)
{
    for (;;) {
        try {
            operation();
            return;
        } catch (EDatabaseError &e) {
            // Failing is the default, so without a handler, or with one that sets nothing, the
            // error goes on to the caller. The handler may also repair the cause and choose
            // another action, and the loop then runs the operation again.
            TDataAction action = daFail;
            if (onError)
                onError(*this, e, action);
            if (action == daFail)
                throw;
            if (action == daAbort)
                Abort();
        }
    }
}

void TDataSet::beginInsertAppend(bool append)
{
    CheckBrowseMode();
    if (!CanModify())
        throw EDatabaseError(QStringLiteral("Datovou sadu nelze měnit"));
    DoBeforeInsert();
    DoBeforeScroll();
    InternalFirstOnInsert(append);
    InternalInsert();
    setCurrent(BlankBuffer());
    InternalInitRecord(m_current);
    // Taken before the rules for a new record run, so m_old holds only the initial values.
    m_old = m_current;
    // Kept for a refused record: the insert then leaves the dataset at the end or beginning where
    // it stood.
    const bool bof = m_bof;
    const bool eof = m_eof;
    if (append) {
        // The class library's append stands after the last record, already when the links hear of it.
        m_bof = false;
        m_eof = true;
    }
    SetState(dsInsert);
    try {
        DoOnNewRecord();
        if (AutoCalcFields)
            GetCalcFields(m_current);
    } catch (...) {
        // A rule that throws here ends the insert. The record at the old position is loaded again
        // over the half-filled buffer.
        SetState(dsBrowse);
        m_bof = bof;
        m_eof = eof;
        LoadCurrentRecord();
        // The controls showed the refused record's values as its rules set them: they show what stays.
        DataEvent(deDataSetChange);
        throw;
    }
    // Values set by the rules for a new record do not count as the user's changes. A new record
    // left untouched is therefore cancelled by CheckBrowseMode and not saved.
    m_modified = false;
    DataEvent(deDataSetChange);
    DoAfterInsert();
    DoAfterScroll();
}

void TDataSet::Append()
{
    beginInsertAppend(true);
}

namespace {
// Two reads of a record that give every column the same value.
bool sameRow(const TStoredRow &a, const TStoredRow &b)
{
    // A row with columns left out cannot prove equality, and an empty one, as makeCurrent leaves
    // behind, has nothing to compare; both count as different, and the calculated fields are
    // computed again.
    return !a.isEmpty() && a.complete() && b.complete() && a.values() == b.values();
}
} // namespace

void TDataSet::Insert()
{
    beginInsertAppend(false);
}

void TDataSet::Edit()
{
    if (m_state == dsEdit || m_state == dsInsert)
        return;
    CheckActive();
    // There is no record to edit, so the edit becomes an insert.
    if (InternalRecordCount() == 0) {
        Insert();
        return;
    }
    CheckBrowseMode();
    if (!CanModify())
        throw EDatabaseError(QStringLiteral("Datovou sadu nelze měnit"));
    DoBeforeEdit();
    // Runs before the reload below, so what the user edits is the record as it reads after
    // InternalEdit. An error goes to OnEditError, which may have it tried again.
    CheckOperation([this] { InternalEdit(); }, OnEditError);
    // The record is read again under its lock; the calculated fields computed for it before (a rule
    // keeping the record as it was, say) stay while it reads the same, so that an edit computes them once.
    const bool calculated = HasCalcFields() && !m_currentCalcPending;
    const TStoredRow shown = m_currentRow;
    const QVariantList values = calculated ? m_current : QVariantList();
    LoadCurrentRecord();
    // The same stored values give no reason to compute again; the old results are put into the
    // freshly loaded buffer and the pending flag is dropped, or the next read would compute them
    // anyway.
    if (calculated && values.size() == FieldCount() && sameRow(shown, m_currentRow)) {
        for (const auto &f : m_fields)
            if (f->Calculated())
                m_current[f->Index()] = values[f->Index()];
        m_currentUnboundSet = true;
        m_currentCalcPending = false;
    }
    // Done while the state is still browse, and before the copy below, so that m_old holds the
    // calculated fields and the stored columns complete.
    ensureCalcFields();
    makeCurrent();
    m_old = m_current;
    SetState(dsEdit);
    DataEvent(deRecordChange);
    DoAfterEdit();
}

void TDataSet::InternalPost()
{
    // The common part of a save: the first stored field that is required and null stops it with an
    // error, before anything of the record is written by this method.
    for (const auto &f : m_fields)
        if (f->FieldKind() == fkData && f->Required() && f->IsNull())
            throw EDatabaseError(QStringLiteral("Pole '%1' musí mít hodnotu").arg(f->DisplayName()));
}

void TDataSet::Post()
{
    // Lets the controls hand over what is typed but not yet in the fields, before the record is
    // checked and stored.
    UpdateRecord();
    if (m_state == dsSetKey) {
        // Leaving the key state only ends the filling of the key; nothing is stored.
        SetState(dsBrowse);
        return;
    }
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    DataEvent(deCheckBrowseMode);
    // A detail's line settled just now may have stored this record with it (an item's save writes its
    // header); its save is done then, and a second one would run on a stored record.
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    DoBeforePost();
    CheckOperation([this] { InternalPost(); }, OnPostError);
    // Values remembered from earlier reads may come from the record just stored.
    TReadSnapshot::ForgetReads();
    // Reached only after a successful save: an error leaves by exception above, so the record
    // stays in edit with the user's values.
    SetState(dsBrowse);
    Resync();
    DoAfterPost();
}

void TDataSet::Cancel()
{
    if (m_state == dsSetKey) {
        SetState(dsBrowse);
        return;
    }
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    DataEvent(deCheckBrowseMode);
    DoBeforeCancel();
    // Only an edit has something to take back in the cursor; a new record exists just in the
    // buffer.
    if (m_state == dsEdit)
        InternalCancel();
    SetState(dsBrowse);
    // Loads the stored record again, which drops the changed values.
    Resync();
    DoAfterCancel();
}

void TDataSet::Delete()
{
    CheckActive();
    // A record not stored yet is deleted by giving it up, and a key being filled in is dropped the
    // same way.
    if (m_state == dsInsert || m_state == dsSetKey) {
        Cancel();
        return;
    }
    if (InternalRecordCount() == 0)
        throw EDatabaseError(QStringLiteral("Nelze provést operaci na prázdné datové sadě"));
    DataEvent(deCheckBrowseMode);
    DoBeforeDelete();
    DoBeforeScroll();
    CheckOperation([this] { InternalDelete(); }, OnDeleteError);
    TReadSnapshot::ForgetReads();
    // The record may have been in edit when it was deleted; that edit ends here, and Resync then
    // shows the record that took its place.
    SetState(dsBrowse);
    Resync();
    DoAfterDelete();
    DoAfterScroll();
}

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    // Listeners may store or cancel the record themselves, which is why m_state is read only after
    // this.
    DataEvent(deCheckBrowseMode);
    switch (m_state) {
    case dsEdit:
    case dsInsert:
        UpdateRecord();
        // Asked after UpdateRecord, so that text still waiting in a control counts as a change. An
        // edit without changes is cancelled and causes no write.
        if (m_modified)
            Post();
        else
            Cancel();
        break;
    case dsSetKey:
        Post();
        break;
    default:
        break;
    }
}

void TDataSet::UpdateRecord()
{
    if (m_state != dsEdit && m_state != dsInsert && m_state != dsSetKey)
        return;
    DataEvent(deUpdateRecord);
}

// --- controls and notifications

void TDataSet::DisableControls()
{
    // Calls nest: only the outermost one clears the notes of what happened in the meantime, and
    // only its matching EnableControls tells the sources.
    if (m_disableCount++ == 0) {
        m_stateChangedWhileDisabled = false;
        m_closedWhileDisabled = false;
    }
}

void TDataSet::EnableControls()
{
    // A call without a matching DisableControls does nothing. After two disables, the first enable
    // lowers the count to 1 and returns here.
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    if (m_stateChangedWhileDisabled)
        notifySources(deUpdateState, nullptr);
    // A dataset closed and opened again in between may have other fields, so the controls are told
    // of a new layout and not just of new data.
    notifySources(m_closedWhileDisabled && m_state != dsInactive ? deLayoutChange : deDataSetChange, nullptr);
}

void TDataSet::DataEvent(TDataEvent event, TField *field)
{
    if (event == deFieldChange && field) {
        if (field->FieldKind() == fkData)
            m_modified = true;
        // The current record's calculated fields are computed again when one of them is read, once
        // for all the changes before that read: a rule writing twenty totals computes them once, not
        // twenty times with the look-ups they make.
        if (m_state != dsSetKey && AutoCalcFields && HasCalcFields()) {
            // Values computed alone come from before this change. Left marked, they would be kept
            // by computeCalcFields and shown stale beside the new ones.
            for (const int i : m_calcMadeAloneList)
                m_calcMadeAlone[size_t(i)] = 0;
            m_calcMadeAloneList.clear();
            m_anyCalcMadeAlone = false;
            m_currentCalcPending = true;
        }
        // The field's own change handling runs even while controls are disabled, and before the
        // sources hear of the change.
        field->change();
    }
    if (m_disableCount == 0)
        notifySources(event, field);
    else if (event == deUpdateState) {
        // Other events need no note: EnableControls ends with one that has everything shown anew.
        m_stateChangedWhileDisabled = true;
        m_closedWhileDisabled = m_closedWhileDisabled || m_state == dsInactive;
    }
}

void TDataSet::notifySources(TDataEvent event, TField *field)
{
    // Walks a copy, because a source told of an event may add or remove sources. One removed
    // meanwhile is no longer in m_sources and is skipped, since it may not exist any more.
    const QList<TDataSource *> sources = m_sources;
    for (TDataSource *source : sources)
        if (m_sources.contains(source))
            source->DataEvent(event, field);
}

void TDataSet::addDataSource(TDataSource *source)
{
    if (!m_sources.contains(source))
        m_sources << source;
}

void TDataSet::removeDataSource(TDataSource *source)
{
    m_sources.removeAll(source);
}

// --- bookmarks

TBookmark TDataSet::BookmarkAt(int position)
{
    return m_cursorOpen ? InternalBookmark(position) : TBookmark();
}

TBookmark TDataSet::GetBookmark() const
{
    if (!Active() || m_state == dsInsert || m_position < 0)
        return TBookmark();
    return const_cast<TDataSet *>(this)->InternalBookmark(m_position);
}

void TDataSet::GotoBookmark(const TBookmark &bookmark)
{
    CheckActive();
    // An open edit is settled before the bookmark is turned into a position, as the save can move
    // records.
    CheckBrowseMode();
    const int position = bookmark.isEmpty() ? -1 : InternalBookmarkPosition(bookmark);
    if (position < 0)
        throw EDatabaseError(QStringLiteral("Záznam nenalezen"));
    ScrollTo(position);
}

bool TDataSet::BookmarkValid(const TBookmark &bookmark) const
{
    return Active() && !bookmark.isEmpty() && const_cast<TDataSet *>(this)->InternalBookmarkPosition(bookmark) >= 0;
}

int TDataSet::CompareBookmarks(const TBookmark &a, const TBookmark &b) const
{
    // An empty bookmark sorts before one that is set, and two empty ones are equal; the cursor is
    // asked only about two real ones.
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() ? (b.isEmpty() ? 0 : -1) : 1;
    return const_cast<TDataSet *>(this)->InternalCompareBookmarks(a, b);
}

// --- searching

QVariantList TDataSet::KeyValueList(const QVariant &keyValues, int count) const
{
    QVariantList values;
    // A single field takes its value as it is; several fields need a list with exactly one value
    // for each.
    if (count == 1)
        values << keyValues;
    else
        values = keyValues.toList();
    if (values.size() != count)
        throw EDatabaseError(QStringLiteral("Počet hodnot neodpovídá počtu polí"));
    return values;
}

bool TDataSet::ValuesMatch(const QList<TField *> &fields, const QVariantList &stored, const QVariantList &wanted,
                           TLocateOptions options)
{
    for (int i = 0; i < fields.size(); ++i) {
        // The record is indexed by field, while the wanted values follow the order of the key
        // fields.
        const QVariant &have = stored[fields[i]->Index()];
        const QVariant want = fields[i]->toStorage(wanted[i]);
        const bool haveNull = !have.isValid() || have.isNull();
        const bool wantNull = !want.isValid() || want.isNull();
        // Here null equals null and differs from everything else, an empty text or zero included.
        if (haveNull || wantNull) {
            if (haveNull != wantNull)
                return false;
            continue;
        }
        if (isTextValue(have) && isTextValue(want)) {
            const bool ci = options.testFlag(loCaseInsensitive);
            QString h = have.toString();
            const QString w = want.toString();
            // A partial match is allowed only in the last key field: wanted "Nov" shortens the
            // stored "Novák" to "Nov", which then matches.
            if (options.testFlag(loPartialKey) && i == fields.size() - 1)
                h.truncate(w.size());
            if (ci ? CzechCollation::compare(h, w, true) != 0 : h != w)
                return false;
        } else if (have.typeId() == QMetaType::QByteArray || want.typeId() == QMetaType::QByteArray) {
            if (have.toByteArray() != want.toByteArray())
                return false;
        } else if (have.toDouble() != want.toDouble()) {
            // What is neither two texts nor bytes is compared as a number, so the integer 5
            // matches the real 5.0.
            return false;
        }
    }
    return true;
}

// Reads the records from the first one until one matches, without moving the cursor, and returns
// -1 when none does. Unknown field names and a wrong number of values throw before anything is
// read.
int TDataSet::LocatePosition(const QString &keyFields, const QVariant &keyValues, TLocateOptions options)
{
    const QList<TField *> fields = FieldList(keyFields);
    const QVariantList wanted = KeyValueList(keyValues, int(fields.size()));
    // Calculated fields may cost a look-up for each record, so they are computed only when the key
    // contains one.
    bool calculated = false;
    for (const TField *f : fields)
        calculated = calculated || f->Calculated();
    const int count = InternalRecordCount();
    QVariantList record;
    for (int pos = 0; pos < count; ++pos)
        if (readRecord(pos, record, calculated) && ValuesMatch(fields, record, wanted, options))
            return pos;
    return -1;
}

bool TDataSet::Locate(const QString &keyFields, const QVariant &keyValues, TLocateOptions options)
{
    CheckBrowseMode();
    const int position = LocatePosition(keyFields, keyValues, options);
    // Nothing found leaves the cursor on the record it was on.
    if (position < 0)
        return false;
    ScrollTo(position);
    return true;
}

// Unlike Locate it neither moves the cursor nor settles an open edit, so a calculation may use it
// in the middle of other work. One result field gives its value, several give a list, and no match
// gives null.
QVariant TDataSet::Lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultFields)
{
    CheckActive();
    const int position = LocatePosition(keyFields, keyValues, {});
    const QList<TField *> fields = FieldList(resultFields);
    bool calculated = false;
    for (const TField *f : fields)
        calculated = calculated || f->Calculated();
    QVariantList record;
    if (position < 0 || !readRecord(position, record, calculated))
        return QVariant();
    QVariantList results;
    for (TField *f : fields) {
        const QVariant &stored = record[f->Index()];
        results << (stored.isNull() ? QVariant() : f->fromStorage(stored));
    }
    return results.size() == 1 ? results.first() : QVariant(results);
}

quint64 TDataSet::readCacheEpoch()
{
    const quint64 epoch = TReadSnapshot::ReadEpoch();
    // Values from another epoch are dropped at the first use in the new one. An epoch of zero
    // leaves the cache as it is.
    if (epoch != 0 && epoch != m_readCacheEpoch) {
        m_readCache.clear();
        m_readCacheEpoch = epoch;
    }
    return epoch;
}

void TDataSet::keepRead(const TReadKey &key, const QVariant &value, quint64 epoch)
{
    // The computation may have read anew (another epoch): keep the value only for the epoch it ran in.
    if (TReadSnapshot::ReadEpoch() == epoch)
        m_readCache.insert(key, value);
}

// --- filtering

void TDataSet::filterChanged()
{
    if (Active() && m_filtered) {
        // The edit is settled under the old filter, then the cursor is narrowed, and only then is
        // a record shown. Positions from before mean other records now, so it starts from the
        // first.
        CheckBrowseMode();
        InternalFilterChanged();
        First();
    }
}

// The text names fields only the open dataset knows; a name it does not have makes the text bad.
void TDataSet::checkFilterFields() const
{
    for (const QString &name : m_filterExpression.fieldNames())
        if (!FindField(name))
            throw EDatabaseError(
                QStringLiteral("Chybný text filtru \"%1\": pole '%2' nenalezeno.").arg(m_filter, name));
}

void TDataSet::SetFilter(const QString &text)
{
    if (text == m_filter)
        return;
    // Parsed before anything changes: a text that cannot be read throws and leaves the old filter
    // at work.
    TFilterExpression expression = TFilterExpression::parse(text, m_filterOptions.testFlag(foCaseInsensitive),
                                                            m_filterOptions.testFlag(foNoPartialCompare));
    const QString savedText = m_filter;
    // The old expression lands in the local variable, so the same swap in the handler below brings
    // it back.
    std::swap(m_filterExpression, expression);
    m_filter = text;
    // The names can be checked only against open fields; for a closed dataset openDataSet does it
    // later.
    if (m_cursorOpen) {
        try {
            checkFilterFields();
        } catch (...) {
            std::swap(m_filterExpression, expression);
            m_filter = savedText;
            throw;
        }
    }
    m_hasFilterText = !text.trimmed().isEmpty();
    filterChanged();
}

void TDataSet::SetFiltered(bool value)
{
    if (value == m_filtered)
        return;
    m_filtered = value;
    if (Active()) {
        CheckBrowseMode();
        InternalFilterChanged();
        First();
    }
}

void TDataSet::SetFilterOptions(TFilterOptions options)
{
    if (options == m_filterOptions)
        return;
    // The options are built into the parsed expression, so the text has to be parsed again even
    // though it did not change.
    m_filterExpression =
        TFilterExpression::parse(m_filter, options.testFlag(foCaseInsensitive), options.testFlag(foNoPartialCompare));
    m_filterOptions = options;
    filterChanged();
}

void TDataSet::SetOnFilterRecord(TFilterRecordEvent handler)
{
    m_onFilterRecord = std::move(handler);
    filterChanged();
}

bool TDataSet::HasFilterCondition() const
{
    return m_cursorOpen && m_filtered && (m_onFilterRecord || m_hasFilterText);
}

// The filter text first, then the handler for the records that pass it; FindFirst and its kin use
// both whether or not the dataset is filtered.
bool TDataSet::RecordAccepted(const QVariantList &columns)
{
    if (!m_cursorOpen || (!m_onFilterRecord && !m_hasFilterText))
        return true;
    // The test works on a buffer of its own, and the record shown stays as it is.
    QVariantList buffer = recordBuffer(columns);
    return testBuffer(buffer, [this] {
        bool accept = true;
        if (m_hasFilterText)
            accept = m_filterExpression.matches([this](const QString &name) { return FieldByName(name)->Value(); });
        // accept is still true here, so a handler that leaves it alone keeps the record. One
        // refused by the text is not offered to it.
        if (accept && m_onFilterRecord)
            m_onFilterRecord(*this, accept);
        return accept;
    });
}

bool TDataSet::TestRecord(int position, const std::function<bool()> &test)
{
    QVariantList columns;
    // A record that cannot be read fails the test without the test being run.
    if (!m_cursorOpen || !InternalReadRecord(position, columns))
        return false;
    QVariantList buffer = recordBuffer(columns);
    return testBuffer(buffer, test);
}

QVariantList TDataSet::recordBuffer(const QVariantList &columns)
{
    QVariantList buffer = BlankBuffer();
    for (const auto &f : m_fields)
        if (f->FieldNo() > 0)
            buffer[f->Index()] = columns.value(f->FieldNo() - 1);
    return buffer;
}

bool TDataSet::testBuffer(QVariantList &buffer, const std::function<bool()> &test)
{
    const TDataSetState saved = m_state;
    QVariantList *savedTemp = m_tempBuffer;
    const bool savedTempPending = m_tempCalcPending;
    m_tempBuffer = &buffer;
    // Calculated fields are computed only if the test reads one, and then once for this buffer.
    m_tempCalcPending = HasCalcFields();
    m_state = dsFilter;
    // A guard restores on each way out, so a throwing test leaves neither dsFilter nor a pointer
    // to the caller's buffer behind. Saving the old values lets tests nest.
    const auto restore = qScopeGuard([&] {
        m_state = saved;
        m_tempBuffer = savedTemp;
        m_tempCalcPending = savedTempPending;
    });
    return test();
}

int TDataSet::findRecord(bool restart, bool forward)
{
    CheckBrowseMode();
    const int count = InternalRecordCount();
    // With ten records a restart begins at 0 going forward and at 9 going back; otherwise the
    // search begins beside the current record, so that one is not found again.
    int pos = restart ? (forward ? 0 : count - 1) : m_position + (forward ? 1 : -1);
    QVariantList columns;
    for (; pos >= 0 && pos < count; pos += forward ? 1 : -1)
        if (InternalReadRecord(pos, columns) && RecordAccepted(columns))
            return pos;
    return -1;
}

bool TDataSet::FindFirst()
{
    const int pos = findRecord(true, true);
    // Without a match there is no scroll, and the current record stays.
    if (pos >= 0)
        ScrollTo(pos);
    return pos >= 0;
}

bool TDataSet::FindLast()
{
    const int pos = findRecord(true, false);
    if (pos >= 0)
        ScrollTo(pos);
    return pos >= 0;
}

bool TDataSet::FindNext()
{
    const int pos = findRecord(false, true);
    if (pos >= 0)
        ScrollTo(pos);
    return pos >= 0;
}

bool TDataSet::FindPrior()
{
    const int pos = findRecord(false, false);
    if (pos >= 0)
        ScrollTo(pos);
    return pos >= 0;
}
