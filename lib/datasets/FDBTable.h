#pragma once

#include "lib/datasets/MarkedRows.h"
#include "platform/db/TTable.h"

#include <QFlags>

#include <functional>
#include <memory>

class TStoreEvents;
class TUnitOfWork;

enum TTableExtendedModes
{
    emNoDelete = 1,
    emNoInsert = 2
};
Q_DECLARE_FLAGS(TTableExtendedMode, TTableExtendedModes)
Q_DECLARE_OPERATORS_FOR_FLAGS(TTableExtendedMode)

// The table of the data modules and forms: the user's confirmations before a delete and a post, modes
// that forbid deleting or inserting, the system events the program-wide module hooks in beside the
// module's own events, empty fields filled before a post, a continuous append mode for grid entry, the
// marked records, a batch mode that switches all of this off while a routine works through records, and
// the unit of work a save carries (below).
class TFTable : public TTable
{
public:
    using TIsInDTIntervalEvent = std::function<void(TFTable &, bool &isIn)>;
    using TOnAskCanDuplicateEvent = std::function<void(TFTable &, TField &, bool &canDuplicate)>;

    explicit TFTable(TDatabase *database = nullptr);
    ~TFTable() override;

    void SetTableName(const QString &name) override; // kept in upper case

    QString DisplayLabel; // caption of the confirmations; the table's readable name in messages
    bool InitNullValues = true;
    bool ConfirmUsrDelete = true;
    bool ConfirmUsrPost = true;
    TTableExtendedMode ExMode;
    QString AdvFilterDfmText; // kept for the filter facility that writes it

    bool FlushAfterPost() const { return m_flushAfterPost; }
    void SetFlushAfterPost(bool value);
    bool AppendMode() const { return m_appendMode; }
    void SetAppendMode(bool value);
    const TBookmark &EditBookmark() const { return m_editBookmark; }
    // The bookmark of the record at the last move, opening, post or cancel (empty on a new record).
    TBookmark LastBookmark() const { return BookmarkOfRow(m_lastBookmarkRow); }

    TMarkedRows &MarkedRows() { return *m_markedRows; }
    const QColor &MarkColor() const { return m_markedRows->MarkColor(); }
    void SetMarkColor(const QColor &color) { m_markedRows->SetMarkColor(color); }
    // Grows whenever the order of the records may have changed (open, re-sort, refresh, a write).
    quint64 OrderVersion() const { return m_orderVersion; }

    // The system events, set by the program-wide data module on every table of every module.
    TDataSetNotifyEvent OnSysNewRecord;
    TDataSetNotifyEvent OnSysBeforePost;
    TDataSetNotifyEvent OnSysBeforeEdit;
    TDataSetNotifyEvent OnSysBeforeDelete;
    // Runs when the table has opened, before its own after-open event: the fields it made take their
    // display labels from the field catalogue and their module's look (display formats).
    TDataSetNotifyEvent OnSysAfterOpen;
    TIsInDTIntervalEvent OnIsInDTInterval;
    TOnAskCanDuplicateEvent OnAskCanDuplicate;

    bool IsInDTInterval();

    bool OpenForBatch(bool exclusive);
    void CloseForBatch();
    bool OpenExclusive();

    // The marked records when at least one is marked, else all records.
    int MarkedOrAllCount();
    void MarkedOrAllFirst();
    void MarkedOrAllNext();
    bool MarkedOrAllEof();

    // The unit of work of a save or delete: the rules open it before they change what follows the
    // record (totals, journal lines), and the record's own write joins it and commits it, so that the
    // record and all that follows it are stored together or not at all. Any failure on the way, a
    // cancel, or a failed write or commit undoes it; a failed commit leaves the record in edit.
    // An open unit is undone first.
    void BeginUnit();
    void RollbackUnit();
    bool InUnit() const { return m_unit != nullptr; }
    // Runs inside the open unit after the record's own write and before the commit: what must follow
    // the stored record (the header of an item, saved with the sums of its stored items) joins the
    // unit there.
    std::function<void()> BeforeCommit;

protected:
    void DoAfterCancel() override;
    void DoAfterOpen() override;
    void DoAfterPost() override;
    void DoAfterScroll() override;
    void DoBeforeCancel() override;
    void DoBeforeDelete() override;
    void DoBeforeEdit() override;
    void DoBeforeInsert() override;
    void DoBeforePost() override;
    void DoOnNewRecord() override;
    void InternalOpen() override;
    void InternalDelete() override;
    void InternalPost() override;
    void InternalRefresh() override;
    // Makes the table's stored changes durable. A write of our engine is committed when it returns
    // (or with the transaction that holds it), so nothing is left in the cursor to write.
    virtual void SaveChanges() {}

private:
    struct BatchSettings
    {
        bool filtered = false;
        bool active = false;
        bool exclusive = false;
        bool confirmUsrPost = false;
        bool autoCalcFields = false;
        bool flushAfterPost = false;
    };
    void fillNullFields();
    void restoreAfterFailedBatch();
    void commitWithWrite();

    bool m_flushAfterPost = false;
    bool m_appendMode = false;
    std::unique_ptr<TMarkedRows> m_markedRows;
    TBookmark m_editBookmark;
    BatchSettings m_batch;
    std::unique_ptr<TStoreEvents> m_storeEvents;
    qint64 m_lastBookmarkRow = -1; // made into a bookmark only when asked
    quint64 m_orderVersion = 0;
    std::unique_ptr<TUnitOfWork> m_unit;
};
