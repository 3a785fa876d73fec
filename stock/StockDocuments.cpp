/*
 * Binds the shared document save to one stock module through callbacks that ask the module at the
 * moment of the call.
 */
#include "stock/StockDocuments.h"

#include "stock/DataModS.h"
#include "stock/rules/StockLists.h"

#include "ledger/LedgerLists.h"

// The callbacks keep a reference to dm, so it must outlive the returned value; lists is copied.
TDocumentModule StockDocuments(TdmS &dm, TStockListsGuard lists)
{
    return TDocumentModule{
        .Ledger = dm.dmL(),
        .Company = dm.Company(),
        // the stock windows and the programs that fill stock documents ask their questions before the unit
        .Interactive = [] { return true; },
        .RefuseUnsavedLists =
            [&dm, lists](const TFTable *) {
                // The stock's lists are checked only after the ledger's check has answered false.
                return CheckUnsavedLists(dm.dmL()) ||
                       (lists == TStockListsGuard::LedgerAndStock && CheckUnsavedLists(dm));
            },
        .Posting = [&dm]() -> TPostingService * { return dm.AccountingPosting ? dm.AccountingPosting() : nullptr; },
        .Journal = []() -> TFTable * { return nullptr; },
        .ChangedLists = [] { return QList<TFTable *>{}; },
    };
}
