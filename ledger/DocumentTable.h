#pragma once

#include "lib/datasets/FDBTable.h"

#include <functional>
#include <memory>

class TUnitOfWork;

// A table of accounting documents whose save can carry a unit of work: the rules open it before they
// move the related totals and post, and the record's own write joins it. The unit is stored with the
// write and undone when anything on the way fails, so that the document, its totals and its journal
// lines change together or not at all.
class TDocumentTable : public TFTable
{
public:
    explicit TDocumentTable(TDatabase *database = nullptr);
    ~TDocumentTable() override;

    // Opens the unit that the current save or delete joins; an open one is undone first.
    void BeginUnit();
    // Undoes the open unit, if any.
    void RollbackUnit();
    bool InUnit() const { return m_unit != nullptr; }

    // Runs inside the open unit after the record's own write and before the commit: what must follow
    // the stored record (a header's totals summed from its stored lines) joins the unit there.
    std::function<void()> BeforeCommit;

protected:
    void DoBeforePost() override;
    void InternalPost() override;
    void DoBeforeDelete() override;
    void InternalDelete() override;
    void DoBeforeCancel() override;

private:
    void commitUnit();

    std::unique_ptr<TUnitOfWork> m_unit;
};
