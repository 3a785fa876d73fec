/*
 * Keeps a single database pointer as its whole state: set while a unit is open, null otherwise.
 * Data set events end the unit through it.
 */
#include "ledger/SpanningUnitOfWork.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"

#include <utility>

void TSpanningUnitOfWork::Begin(TDatabase &db)
{
    Rollback();
    db.StartTransaction();
    // Stored only after the start succeeded, so a start that throws leaves the unit closed.
    m_db = &db;
}

void TSpanningUnitOfWork::Commit()
{
    // The pointer is emptied first, so ending a unit twice, or one never begun, does nothing.
    if (TDatabase *db = std::exchange(m_db, nullptr))
        db->Commit();
}

void TSpanningUnitOfWork::Rollback()
{
    if (TDatabase *db = std::exchange(m_db, nullptr))
        db->Rollback();
}

void TSpanningUnitOfWork::BindPost(TDataSet &dataSet, std::function<void(TDataSet &)> after)
{
    dataSet.AfterPost = [this, after](TDataSet &ds) {
        Commit();
        if (after)
            after(ds);
    };
    dataSet.OnPostError = [this](TDataSet &, EDatabaseError &, TDataAction &) { Rollback(); };
    dataSet.AfterCancel = [this](TDataSet &) { Rollback(); };
}

void TSpanningUnitOfWork::BindDelete(TDataSet &dataSet)
{
    dataSet.AfterDelete = [this](TDataSet &) { Commit(); };
    dataSet.OnDeleteError = [this](TDataSet &, EDatabaseError &, TDataAction &) { Rollback(); };
}
