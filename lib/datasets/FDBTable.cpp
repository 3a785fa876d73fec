#include "lib/datasets/FDBTable.h"

#include "lib/datasets/StoreEvents.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/SysErrors.h"
#include "platform/ui/MessageService.h"

#include <QDebug>

namespace {
const QString kFDBTableUnit = QStringLiteral("FDBTable");
}

TFTable::TFTable(TDatabase *database)
    : TTable(database)
    , m_markedRows(std::make_unique<TMarkedRows>(*this))
{
    SetFlushAfterPost(true);
}

TFTable::~TFTable()
{
    if (m_storeEvents) {
        // A destructor must not throw: the open batch is reported and its keeper given back.
        qCritical().noquote()
            << EAssertionFailed(QStringLiteral("FStoreEvent neni nil v Destroy"), kFDBTableUnit).Message();
        try {
            m_storeEvents->AttachAll();
        } catch (...) {
        }
        m_storeEvents.reset();
    }
    m_markedRows.reset();
}

void TFTable::SetTableName(const QString &name)
{
    TTable::SetTableName(name.toUpper());
}

// --- settings

void TFTable::SetFlushAfterPost(bool value)
{
    if (value == m_flushAfterPost)
        return;
    m_flushAfterPost = value;
    if (Active())
        SaveChanges();
}

void TFTable::SetAppendMode(bool value)
{
    if (value == m_appendMode) {
        Assert(false, QStringLiteral("Nasobne volani AppendMode:=... (just for your info:)"), kFDBTableUnit);
        return;
    }
    if (State() != dsEdit && State() != dsInsert) {
        Assert(!m_appendMode, QStringLiteral("AppendMode by mel byt FALSE"), kFDBTableUnit);
        m_appendMode = true;
        try {
            Append();
        } catch (...) {
            m_appendMode = State() == dsInsert;
        }
    } else if (m_appendMode) {
        m_appendMode = false;
        if (Modified())
            Post();
        else
            Cancel();
    } else {
        if (Modified())
            Post();
        else
            Refresh();
        m_appendMode = true;
        Append();
    }
}

bool TFTable::IsInDTInterval()
{
    bool isIn = true;
    if (OnIsInDTInterval)
        OnIsInDTInterval(*this, isIn);
    return isIn;
}

// --- the steps of the record operations

void TFTable::DoAfterCancel()
{
    m_lastBookmarkRow = BookmarkRow();
    TTable::DoAfterCancel();
    // A grid duplicating a record cancels inside the mode and marks that with the tag.
    if (m_appendMode && Tag != 100)
        m_appendMode = false;
}

void TFTable::DoAfterOpen()
{
    m_lastBookmarkRow = BookmarkRow();
    fire(OnSysAfterOpen);
    TTable::DoAfterOpen();
}

void TFTable::DoAfterPost()
{
    if (m_flushAfterPost)
        SaveChanges();
    m_lastBookmarkRow = BookmarkRow();
    TTable::DoAfterPost();
    if (m_appendMode) {
        Append();
        Abort();
    }
}

void TFTable::DoAfterScroll()
{
    m_editBookmark.clear();
    m_lastBookmarkRow = BookmarkRow();
    TTable::DoAfterScroll();
}

void TFTable::DoBeforeDelete()
{
    try {
        if (ExMode.testFlag(emNoDelete))
            Abort();
        fire(OnSysBeforeDelete);
        if (ConfirmUsrDelete && ShowQuestionMsg(DisplayLabel, QStringLiteral("Smazat záznam?"), MB_YESNO) != IDYES)
            Abort();
        TTable::DoBeforeDelete();
    } catch (...) {
        RollbackUnit();
        throw;
    }
}

void TFTable::DoBeforeEdit()
{
    m_editBookmark = GetBookmark();
    TTable::DoBeforeEdit();
    fire(OnSysBeforeEdit);
}

void TFTable::DoBeforeInsert()
{
    if (ExMode.testFlag(emNoInsert))
        Abort();
    TTable::DoBeforeInsert();
}

void TFTable::DoBeforePost()
{
    try {
        if (ConfirmUsrPost && ShowQuestionMsg(DisplayLabel,
                                              QStringLiteral("Chcete uložit rozpracovaný záznam?\n\n"
                                                             "Ano - uložit záznam\nNe - pokračovat v editaci"),
                                              MB_YESNO) != IDYES)
            Abort();
        TTable::DoBeforePost();
        if (InitNullValues)
            fillNullFields();
        fire(OnSysBeforePost);
    } catch (...) {
        RollbackUnit();
        throw;
    }
}

void TFTable::fillNullFields()
{
    // A BeforePost handler may have stored or cancelled the record itself: then there is nothing to fill.
    if (State() != dsEdit && State() != dsInsert)
        return;
    for (int i = 0; i < FieldCount(); ++i) {
        TField *f = Fields(i);
        if (!f->IsNull())
            continue;
        switch (f->DataType()) {
        case ftSmallint:
        case ftInteger:
        case ftFloat:
        case ftCurrency:
            f->SetAsInteger(0);
            break;
        case ftString:
            f->SetAsString(QString());
            break;
        case ftBoolean:
            f->SetAsBoolean(false);
            break;
        default:
            break;
        }
    }
}

void TFTable::DoOnNewRecord()
{
    TTable::DoOnNewRecord();
    fire(OnSysNewRecord);
}

void TFTable::InternalOpen()
{
    ++m_orderVersion;
    TTable::InternalOpen();
}

// The post-error handlers never retry a write that carried a unit: the unit is gone, and the user
// saves again.
void TFTable::InternalPost()
{
    try {
        // A before-post handler may have stored or cancelled the record itself.
        if (State() != dsBrowse) {
            TTable::InternalPost();
            ++m_orderVersion;
        }
        commitWithWrite();
    } catch (...) {
        RollbackUnit();
        throw;
    }
}

void TFTable::InternalDelete()
{
    const TBookmark record = GetBookmark();
    bool written = false;
    try {
        TTable::InternalDelete();
        written = true;
        commitWithWrite();
    } catch (...) {
        RollbackUnit();
        // The unit that failed after the delete's write took the delete back: the record is stored
        // still, so the table shows it again and stands on it, and a delete tried again deletes it, not
        // the record that had moved under the cursor.
        if (written)
            try {
                InternalRefresh();
                const int position = InternalBookmarkPosition(record);
                if (position >= 0)
                    SetCursorPosition(position);
                Resync();
            } catch (...) {
                // the failure that got here is the one reported
            }
        throw;
    }
}

void TFTable::DoBeforeCancel()
{
    RollbackUnit();
    TTable::DoBeforeCancel();
}

// --- unit of work

void TFTable::BeginUnit()
{
    RollbackUnit();
    if (!Database())
        throw EDatabaseError(QStringLiteral("Tabulka '%1' nemá databázi").arg(TableName()));
    m_unit = std::make_unique<TUnitOfWork>(*Database());
}

void TFTable::RollbackUnit()
{
    m_unit.reset();
}

void TFTable::commitWithWrite()
{
    if (!m_unit)
        return;
    if (BeforeCommit)
        BeforeCommit();
    // a before-commit step that undid the unit must fail the write, not let it look stored
    Assert(m_unit != nullptr, QStringLiteral("Jednotka prace zrusena pred potvrzenim"), kFDBTableUnit);
    const std::unique_ptr<TUnitOfWork> unit = std::move(m_unit);
    unit->Commit();
}

void TFTable::InternalRefresh()
{
    ++m_orderVersion;
    TTable::InternalRefresh();
}

// --- exclusive open and batch mode

bool TFTable::OpenExclusive()
{
    if (Active() && Exclusive())
        return true;
    const bool wasActive = Active();
    const bool wasExclusive = Exclusive();
    Close();
    for (;;) {
        try {
            SetExclusive(true);
            Open();
            break;
        } catch (const EDatabaseError &e) {
            const QString text = e.Message() + QStringLiteral("\nZkusit znovu ?");
            if (ShowInfoMsg(QString(), text, MB_OKCANCEL) != IDOK) {
                SetExclusive(wasExclusive);
                SetActive(wasActive);
                break;
            }
        }
    }
    return Active();
}

bool TFTable::OpenForBatch(bool exclusive)
{
    Assert(!m_storeEvents, QStringLiteral("FStoreEvents neni nil v OpenForBatch"), kFDBTableUnit);
    m_batch = {Filtered(), Active(), Exclusive(), ConfirmUsrPost, AutoCalcFields, m_flushAfterPost};
    bool ok = false;
    try {
        DisableControls();
        SetFiltered(false);
        ConfirmUsrPost = false;
        AutoCalcFields = false;
        SetFlushAfterPost(false);
        m_storeEvents = std::make_unique<TStoreEvents>(*this);
        m_storeEvents->DetachAll();
        ok = !exclusive || OpenExclusive();
    } catch (...) {
        // A batch that cannot start is the caller's answer; it is not reported.
    }
    if (!ok)
        restoreAfterFailedBatch();
    return ok;
}

void TFTable::restoreAfterFailedBatch()
{
    EnableControls();
    SetFiltered(m_batch.filtered);
    ConfirmUsrPost = m_batch.confirmUsrPost;
    AutoCalcFields = m_batch.autoCalcFields;
    SetFlushAfterPost(m_batch.flushAfterPost);
    if (m_storeEvents) {
        m_storeEvents->AttachAll();
        m_storeEvents.reset();
    }
}

void TFTable::CloseForBatch()
{
    Assert(m_storeEvents != nullptr, QStringLiteral("FStoreEvents je nil v OpenForBatch"), kFDBTableUnit);
    if (Exclusive() && !m_batch.exclusive) {
        Close();
        SetExclusive(false);
    }
    SetFiltered(m_batch.filtered);
    SetActive(m_batch.active);
    ConfirmUsrPost = m_batch.confirmUsrPost;
    AutoCalcFields = m_batch.autoCalcFields;
    SetFlushAfterPost(m_batch.flushAfterPost);
    m_storeEvents->AttachAll();
    m_storeEvents.reset();
    EnableControls();
}

// --- the marked records or all

int TFTable::MarkedOrAllCount()
{
    return m_markedRows->Count() > 0 ? m_markedRows->Count() : RecordCount();
}

void TFTable::MarkedOrAllFirst()
{
    if (m_markedRows->Count() > 0)
        m_markedRows->First();
    else
        First();
}

void TFTable::MarkedOrAllNext()
{
    if (m_markedRows->Count() > 0)
        m_markedRows->Next();
    else
        Next();
}

bool TFTable::MarkedOrAllEof()
{
    return m_markedRows->Count() > 0 ? m_markedRows->Eof() : Eof();
}
