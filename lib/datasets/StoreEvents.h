#pragma once

#include "platform/db/TDataSet.h"

#include <QFlags>

#include <functional>
#include <optional>
#include <vector>

// One bit per event group or event that a keeper parks; the values are fixed.
enum TStoreEventsMember : unsigned
{
    seAllFields = 1,
    seOnGetText = 2,
    seOnValidate = 4,
    seOnSetText = 8,
    seOnChange = 16,
    seAllTable = 32,
    seBeforeOpen = 64,
    seAfterOpen = 128,
    seBeforeClose = 256,
    seAfterClose = 512,
    seBeforeInsert = 1024,
    seAfterInsert = 2048,
    seBeforeEdit = 4096,
    seAfterEdit = 8192,
    seBeforePost = 16384,
    seAfterPost = 32768,
    seBeforeCancel = 65536,
    seAfterCancel = 131072,
    seBeforeDelete = 262144,
    seAfterDelete = 524288,
    seBeforeScroll = 1048576,
    seAfterScroll = 2097152,
    seOnNewRecord = 4194304,
    seOnCalcFields = 8388608,
    seOnEditError = 16777216,
    seOnPostError = 33554432,
    seOnDeleteError = 67108864,
    seOnFilterRecord = 134217728,
};
Q_DECLARE_FLAGS(TStoreEventsSet, TStoreEventsMember)
Q_DECLARE_OPERATORS_FOR_FLAGS(TStoreEventsSet)

// Parks the event handlers of a dataset and of its fields while a routine works through many records,
// so that the business rules wired to them do not run per record. Detach and Attach pair for the
// fields, DetachTable and AttachTable for the dataset; a keeper is freed only when both are attached.
class TStoreEvents
{
public:
    explicit TStoreEvents(TDataSet &dataSet);
    ~TStoreEvents();
    TStoreEvents(const TStoreEvents &) = delete;
    TStoreEvents &operator=(const TStoreEvents &) = delete;

    void Detach(TStoreEventsSet selection);
    void Attach();
    void DetachTable(TStoreEventsSet selection);
    void AttachTable();
    void DetachAll();
    void AttachAll();
    void RestoreAll() { AttachAll(); }

private:
    template <class Handler>
    using Saved = std::optional<std::vector<Handler>>;
    struct TableHandlers
    {
        std::vector<TDataSet::TDataSetNotifyEvent> notify; // in the order of the keeper's bits
        TDataSet::TDataSetErrorEvent onEditError, onPostError, onDeleteError;
        TDataSet::TFilterRecordEvent onFilterRecord;
    };

    TDataSet &m_dataSet;
    Saved<TField::TFieldGetTextEvent> m_onGetText;
    Saved<TField::TFieldNotifyEvent> m_onValidate;
    Saved<TField::TFieldSetTextEvent> m_onSetText;
    Saved<TField::TFieldNotifyEvent> m_onChange;
    TableHandlers m_table;
    bool m_detached = false;
};

// Runs Body with the change reactions of the dataset's fields parked, so that the fields a routine
// derives itself do not run the reactions bound to them; they are back afterwards, also after an
// exception.
void WithoutFieldChanges(TDataSet &dataSet, const std::function<void()> &body);
