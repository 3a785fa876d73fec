#pragma once

#include "ledger/forms/TfmCodeList.h"

// The list of the cash-book columns (in a household the groups of incomes and expenses). Double-entry
// books have no columns: there the window closes.
class TfmLSloupce : public TfmCodeList
{
    Q_OBJECT
public:
    using TfmCodeList::TfmCodeList;

    void OnFirmaChanged() override;

protected:
    void OnDbFormCreate() override;
};
