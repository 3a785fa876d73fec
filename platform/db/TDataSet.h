#pragma once

#include "platform/db/DbErrors.h"
#include "platform/db/StoredRow.h"
#include "platform/db/TField.h"
#include "platform/db/TFieldDefs.h"
#include "platform/db/TFilterExpression.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TDataSource;

// What a kept read answers: the value asked (a field's name, or a name of the caller's) of the record whose
// key field holds the code. A walk asks it on every row, so it is three shared texts, never joined.
struct TReadKey
{
    QString what;
    QString keyField;
    QString code;
    friend bool operator==(const TReadKey &a, const TReadKey &b)
    {
        return a.code == b.code && a.what == b.what && a.keyField == b.keyField;
    }
    // The code alone: the other two are the same few texts on every read, and equality tells them apart.
    friend size_t qHash(const TReadKey &key, size_t seed = 0) { return qHash(key.code, seed); }
};

enum TDataSetState
{
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsSetKey,
    dsCalcFields,
    dsFilter
};
enum TDataAction
{
    daFail,
    daAbort,
    daRetry
};
enum TDataEvent
{
    deFieldChange,
    deRecordChange,
    deDataSetChange,
    deDataSetScroll,
    deLayoutChange,
    deUpdateRecord,
    deUpdateState,
    deCheckBrowseMode
};

enum TLocateOption
{
    loCaseInsensitive = 1,
    loPartialKey = 2
};
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)
enum TFilterOption
{
    foCaseInsensitive = 1,
    foNoPartialCompare = 2
};
Q_DECLARE_FLAGS(TFilterOptions, TFilterOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFilterOptions)

// A bookmark names one stored record; an empty one names none. Bookmarks of one dataset are ordered by
// CompareBookmarks in the dataset's current order.
using TBookmark = QByteArray;

// The dataset: states, navigation, the record operations with their events in the class library's
// order, fields, calculated fields, bookmarks, filtering and the data-source notifications. A subclass
// supplies the cursor (the Internal… steps) and may insert its own steps by overriding the Do… steps.
class TDataSet
{
public:
    using TDataSetNotifyEvent = std::function<void(TDataSet &)>;
    using TDataSetErrorEvent = std::function<void(TDataSet &, EDatabaseError &, TDataAction &)>;
    using TFilterRecordEvent = std::function<void(TDataSet &, bool &accept)>;

    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet &) = delete;
    TDataSet &operator=(const TDataSet &) = delete;

    // --- fields
    TFieldDefs &FieldDefs() { return m_fieldDefs; }
    const TFieldDefs &FieldDefs() const { return m_fieldDefs; }
    int FieldCount() const { return int(m_fields.size()); }
    TField *Fields(int index) const { return m_fields.at(size_t(index)).get(); }
    // A field by its name in any case. The name is a view: a literal ("Mena"), a Latin-1 view or a QString
    // goes in without a copy.
    TField *FindField(QAnyStringView name) const;
    TField *FieldByName(QAnyStringView name) const; // throws when there is none
    // Another value, never given before in the process, whenever the fields are made, added or dropped:
    // what keeps pointers to fields (a master link, a table's key) looks them up again only then.
    quint64 FieldsVersion() const { return m_fieldsVersion; }
    // Persistent fields: once any is added, the dataset has exactly these (data fields bind by name).
    TField *AddField(std::unique_ptr<TField> field);
    template <class F, class... Args>
    F *CreateField(TFieldKind kind, Args &&...args)
    {
        auto field = std::make_unique<F>(std::forward<Args>(args)...);
        field->SetFieldKind(kind);
        return static_cast<F *>(AddField(std::move(field)));
    }
    QVariantList GetValues() const; // the record's values in field order
    void SetValues(const QVariantList &values);
    QVariant FieldValue(QAnyStringView name) const { return FieldByName(name)->Value(); }

    // --- state and navigation
    TDataSetState State() const { return m_state; }
    bool Active() const { return m_state != dsInactive; }
    void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    bool IsEmpty() const;
    bool Modified() const { return m_modified; }
    int RecordCount() const;
    int RecNo() const; // from 1; -1 when there is no stored current record
    void SetRecNo(int recNo);
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance);
    void Refresh();

    // --- record operations
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode();
    void UpdateRecord();
    virtual bool CanModify() const { return Active(); }
    int Tag = 0;
    QString Name; // the component's name, for messages ("taFirma")

    // --- controls and calculated fields
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }
    bool AutoCalcFields = true;
    void CalcFields(); // recalculates the calculated and lookup fields of the current record
    // A record read by navigation gets its calculated and lookup fields when one of them is first read,
    // so a walk that reads only stored fields runs no OnCalcFields and no look-up.

    // --- bookmarks
    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark &bookmark);
    bool BookmarkValid(const TBookmark &bookmark) const;
    int CompareBookmarks(const TBookmark &a, const TBookmark &b) const;

    // --- searching and filtering
    virtual bool Locate(const QString &keyFields, const QVariant &keyValues, TLocateOptions options = {});
    virtual QVariant Lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultFields);
    // A value derived from this dataset's stored rows (a look-up's answer), kept per key while the read
    // epoch lasts (one turn of the event loop, until this program changes data): a walk that looks up
    // the same code on every row reads it once. Outside an event loop it is computed at every call.
    template <typename Compute>
    QVariant ReadCached(const TReadKey &key, Compute &&compute)
    {
        const quint64 epoch = readCacheEpoch();
        if (epoch == 0)
            return compute();
        if (const auto found = m_readCache.constFind(key); found != m_readCache.constEnd())
            return found.value();
        QVariant value = compute();
        keepRead(key, value, epoch);
        return value;
    }
    const QString &Filter() const { return m_filter; }
    void SetFilter(const QString &text);
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool value);
    TFilterOptions FilterOptions() const { return m_filterOptions; }
    void SetFilterOptions(TFilterOptions options);
    const TFilterRecordEvent &OnFilterRecord() const { return m_onFilterRecord; }
    void SetOnFilterRecord(TFilterRecordEvent handler);
    bool FindFirst();
    bool FindLast();
    bool FindNext();
    bool FindPrior();

    // --- events
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeRefresh, AfterRefresh, OnNewRecord, OnCalcFields;
    TDataSetErrorEvent OnPostError, OnDeleteError, OnEditError;

    // --- for fields and data sources
    const QVariant &fieldStored(const TField &field) const;
    QVariant fieldOldStored(const TField &field) const;
    void SetFieldData(TField &field, const QVariant &stored);
    void DataEvent(TDataEvent event, TField *field = nullptr);
    void addDataSource(TDataSource *source);
    void removeDataSource(TDataSource *source);
    // Reads the record at a position of the cursor (from 0) without moving; for grids.
    bool ReadRecord(int position, QVariantList &values);
    // The bookmark of the record at a position of the cursor (from 0) without moving; for grids.
    TBookmark BookmarkAt(int position);
    // Runs Test with the fields reading the record at a position of the cursor, without moving (as
    // OnFilterRecord sees a record); false when there is no such record. For grids that colour rows.
    bool TestRecord(int position, const std::function<bool()> &test);

protected:
    // The steps a subclass may extend, each running its event where the class library does.
    virtual void DoBeforeOpen() { fire(BeforeOpen); }
    virtual void DoAfterOpen();
    virtual void DoBeforeClose() { fire(BeforeClose); }
    virtual void DoAfterClose() { fire(AfterClose); }
    virtual void DoBeforeInsert() { fire(BeforeInsert); }
    virtual void DoAfterInsert() { fire(AfterInsert); }
    virtual void DoBeforeEdit() { fire(BeforeEdit); }
    virtual void DoAfterEdit() { fire(AfterEdit); }
    virtual void DoBeforePost() { fire(BeforePost); }
    virtual void DoAfterPost() { fire(AfterPost); }
    virtual void DoBeforeCancel() { fire(BeforeCancel); }
    virtual void DoAfterCancel() { fire(AfterCancel); }
    virtual void DoBeforeDelete() { fire(BeforeDelete); }
    virtual void DoAfterDelete() { fire(AfterDelete); }
    virtual void DoBeforeScroll() { fire(BeforeScroll); }
    virtual void DoAfterScroll() { fire(AfterScroll); }
    virtual void DoBeforeRefresh() { fire(BeforeRefresh); }
    virtual void DoAfterRefresh() { fire(AfterRefresh); }
    virtual void DoOnNewRecord() { fire(OnNewRecord); }
    virtual void DoOnCalcFields() { fire(OnCalcFields); }

    // The cursor, supplied by the subclass. Positions count from 0 over the visible records;
    // a record's column values come in the order of FieldDefs.
    virtual void InternalOpen() = 0; // fills FieldDefs and makes the cursor
    virtual void InternalClose() = 0;
    virtual int InternalRecordCount() = 0;
    // Whether a record is at the position: a cursor that counts its records lazily answers without it.
    virtual bool InternalHasRecord(int position) { return position >= 0 && position < InternalRecordCount(); }
    // Puts the cursor on its record again where writes of others moved it, before a move counts from it.
    virtual void InternalFollowWrites() {}
    // The position of the last record, -1 when there is none. A cursor that reads its last records
    // from the end may number them provisionally, without counting the records before them.
    virtual int InternalLastPosition() { return InternalRecordCount() - 1; }
    // The position of the first record, -1 when there is none.
    virtual int InternalFirstPosition() { return InternalHasRecord(0) ? 0 : -1; }
    // Gives the current record its place counted from the start where the cursor numbered it
    // provisionally (RecNo needs it); the cursor moves the dataset's position itself.
    virtual void InternalPlaceFromStart() {}
    virtual bool InternalReadRecord(int position, QVariantList &columns) = 0;
    // The same row as the cursor keeps it: the current record makes a column's value when its field is
    // first read. A cursor that keeps its rows as the engine's bytes gives them so.
    virtual bool InternalReadStored(int position, TStoredRow &row);
    // The whole row at a position, for the current record whose stored row lacks a column a field now
    // reads (a cursor that read only the columns read before reads the rest).
    virtual bool InternalReadWhole(int position, TStoredRow &row) { return InternalReadStored(position, row); }
    // What the fields read of the records loaded since the last call, so that a cursor may read only the
    // columns a walk reads: the columns (of FieldDefs) whose values were made, all of them where whole
    // records were read or made, and the number of records loaded.
    struct TColumnsRead
    {
        std::vector<char> columns;
        bool all = false;
        quint64 records = 0;
    };
    TColumnsRead TakeColumnsRead();
    virtual TBookmark InternalBookmark(int position) = 0;
    virtual int InternalBookmarkPosition(const TBookmark &bookmark) = 0; // -1 when gone
    virtual int InternalCompareBookmarks(const TBookmark &a, const TBookmark &b) = 0;
    virtual void InternalInsert() {}
    virtual void InternalInitRecord(QVariantList &buffer) { (void)buffer; } // a new record's values
    virtual void InternalEdit() {}
    virtual void InternalCancel() {}
    virtual void InternalPost(); // checks required fields; a subclass writes and sets the new position
    virtual void InternalDelete() = 0;
    virtual void InternalRefresh() = 0;
    virtual void InternalFilterChanged() { InternalRefresh(); }
    virtual void InternalFirstOnInsert(bool append) { (void)append; }

    // Whether a record passes OnFilterRecord and the filter text; for subclasses that build their
    // cursor. The condition applies once the fields are bound (after InternalOpen).
    bool RecordAccepted(const QVariantList &columns);
    // The record buffer of a row as the cursor gives it; its calculated fields are computed when read.
    QVariantList recordBuffer(const QVariantList &columns);
    // Runs Test in the filter state with the fields reading Buffer, whose calculated fields are computed
    // when Test first reads one.
    bool testBuffer(QVariantList &buffer, const std::function<bool()> &test);
    bool HasFilterCondition() const;
    // The parsed filter text while it applies and no OnFilterRecord handler judges records too: a
    // cursor may then select its records by the filter's SQL form.
    const TFilterExpression *FilterTextOnly() const
    {
        return HasFilterCondition() && m_hasFilterText && !m_onFilterRecord ? &m_filterExpression : nullptr;
    }
    void fire(const TDataSetNotifyEvent &handler)
    {
        if (handler)
            handler(*this);
    }
    void SetState(TDataSetState state);
    void SetCursorPosition(int position) { m_position = position; }
    int CursorPosition() const { return m_position; }
    void LoadCurrentRecord(); // the record at the cursor position, its fields' values made when read
    void Resync();            // clamps the position after the cursor changed and reads the record
    QVariantList &ActiveBuffer();
    const QVariantList &ActiveBuffer() const;
    QVariantList &RecordBuffer()
    {
        makeCurrent();
        return m_current;
    }
    // The key buffer used in the set-key state (a table's key or range values).
    void SetKeyBuffer(QVariantList *buffer) { m_keyBuffer = buffer; }
    QVariantList BlankBuffer() const { return QVariantList(FieldCount()); }
    void GetCalcFields(QVariantList &buffer);
    bool HasCalcFields() const;
    void CheckActive() const;
    void CheckOperation(const std::function<void()> &operation, const TDataSetErrorEvent &onError);
    QList<TField *> FieldList(const QString &names) const; // names separated by ';'
    static bool ValuesMatch(const QList<TField *> &fields, const QVariantList &stored, const QVariantList &wanted,
                            TLocateOptions options);
    QVariantList KeyValueList(const QVariant &keyValues, int count) const;
    virtual int LocatePosition(const QString &keyFields, const QVariant &keyValues, TLocateOptions options);
    void ScrollTo(int position); // a scroll with its events

private:
    void openDataSet();
    void closeDataSet();
    void bindFields();
    void beginInsertAppend(bool append);
    int findRecord(bool restart, bool forward);
    void filterChanged();
    void checkFilterFields() const;
    void notifySources(TDataEvent event, TField *field);
    bool readRecord(int position, QVariantList &values, bool withCalcFields);
    void ensureCalcFields() const;
    void ensureCalcField(const TField &field) const;
    void newRecordLoaded();
    void computeCalcFields(QVariantList &buffer, bool keepMadeAlone);
    // The buffer the fields read in the present state, its stored values not all made yet.
    const QVariantList &readBuffer() const;
    void makeCurrentValue(int index) const;
    void makeCurrent();
    void setCurrent(QVariantList buffer);

    std::vector<std::unique_ptr<TField>> m_fields;
    bool m_defaultFields = false;
    TFieldDefs m_fieldDefs;
    TDataSetState m_state = dsInactive;
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;
    bool m_cursorOpen = false;
    int m_position = -1;
    QVariantList m_current;
    // The row of the current record while some of its fields' values are still to be made from it
    // (made[i] set once the value of field i is in m_current).
    TStoredRow m_currentRow;
    mutable std::vector<char> m_currentMade;
    mutable std::vector<int> m_currentMadeList; // the fields set in m_currentMade: a move clears only these
    // m_current differs from a blank buffer only where m_currentMade is set and in the fields without a
    // column: the next record clears those alone.
    bool m_currentMadeKept = false;
    // Some field without a column (calculated) may hold a value in m_current: the next record clears them.
    mutable bool m_currentUnboundSet = true;
    QVariantList m_old;
    QVariantList *m_keyBuffer = nullptr;
    QVariantList *m_tempBuffer = nullptr; // the buffer of the calc-fields and filter states
    // The calculated fields of the current record, and of the filter state's buffer, are still to compute.
    bool m_currentCalcPending = false;
    bool m_tempCalcPending = false;
    // While the current record's calculated fields are pending: those computed alone (OnCalcValue).
    mutable std::vector<char> m_calcMadeAlone;
    mutable std::vector<int> m_calcMadeAloneList; // the fields set in m_calcMadeAlone
    mutable bool m_anyCalcMadeAlone = false;
    quint64 m_recordLoads = 0; // counts the records loaded, so a value computed alone lands on its own
    mutable TColumnsRead m_columnsRead; // since TakeColumnsRead; records counted from m_recordLoadsTaken
    quint64 m_recordLoadsTaken = 0;
    QString m_filter;
    bool m_filtered = false;
    TFilterOptions m_filterOptions;
    TFilterExpression m_filterExpression; // the filter text, parsed when it or its options change
    bool m_hasFilterText = false;
    TFilterRecordEvent m_onFilterRecord;
    int m_disableCount = 0;
    bool m_stateChangedWhileDisabled = false;
    bool m_closedWhileDisabled = false; // the fields were made anew: the links must look them up again
    QList<TDataSource *> m_sources;
    // The fields by name, as given and case-folded, for FindField; made when first asked.
    mutable QHash<QString, TField *> m_fieldsByName;
    mutable QHash<QString, TField *> m_fieldsByFoldedName;
    // The field found by exactly its name for the place of a name's text (a literal): see FindField.
    mutable QHash<const void *, TField *> m_fieldsByView;
    quint64 m_fieldsVersion = NewFieldsVersion();
    static quint64 NewFieldsVersion();
    void fieldsChanged()
    {
        m_fieldsByName.clear(), m_fieldsByFoldedName.clear(), m_fieldsByView.clear();
        m_fieldsVersion = NewFieldsVersion();
    }
    // The read epoch now (0 outside an event loop), the kept reads of an earlier one dropped.
    quint64 readCacheEpoch();
    void keepRead(const TReadKey &key, const QVariant &value, quint64 epoch);
    QHash<TReadKey, QVariant> m_readCache;
    quint64 m_readCacheEpoch = 0;
};
