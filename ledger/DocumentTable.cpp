#include "ledger/DocumentTable.h"

#include "platform/db/TUnitOfWork.h"

TDocumentTable::TDocumentTable(TDatabase *database)
    : TFTable(database)
{}

TDocumentTable::~TDocumentTable() = default;

void TDocumentTable::BeginUnit()
{
    RollbackUnit();
    if (!Database())
        throw EDatabaseError(QStringLiteral("Tabulka '%1' nemá databázi").arg(TableName()));
    m_unit = std::make_unique<TUnitOfWork>(*Database());
}

void TDocumentTable::RollbackUnit()
{
    m_unit.reset();
}

void TDocumentTable::commitUnit()
{
    if (!m_unit)
        return;
    const std::unique_ptr<TUnitOfWork> unit = std::move(m_unit);
    unit->Commit();
}

// Every step of a save or delete that may still fail after the rules opened the unit undoes it; the
// commit comes with the record's write, so a failed commit leaves the record in edit.
void TDocumentTable::DoBeforePost()
{
    try {
        TFTable::DoBeforePost();
    } catch (...) {
        RollbackUnit();
        throw;
    }
}

// The post-error handlers of the document tables never retry a write: after a failed write the unit
// is gone, and the user saves again.
void TDocumentTable::InternalPost()
{
    try {
        TFTable::InternalPost();
        if (m_unit && BeforeCommit)
            BeforeCommit();
        commitUnit();
    } catch (...) {
        RollbackUnit();
        throw;
    }
}

void TDocumentTable::DoBeforeDelete()
{
    try {
        TFTable::DoBeforeDelete();
    } catch (...) {
        RollbackUnit();
        throw;
    }
}

void TDocumentTable::InternalDelete()
{
    try {
        TFTable::InternalDelete();
        if (m_unit && BeforeCommit)
            BeforeCommit();
        commitUnit();
    } catch (...) {
        RollbackUnit();
        throw;
    }
}

void TDocumentTable::DoBeforeCancel()
{
    RollbackUnit();
    TFTable::DoBeforeCancel();
}
