#include "stock/StockDocuments.h"

#include "stock/DataModS.h"

#include "ledger/LedgerLists.h"

TDocumentModule StockDocuments(TdmS &dm)
{
    return TDocumentModule{
        .Ledger = dm.dmL(),
        .Company = dm.Company(),
        // the stock windows and the programs that fill stock documents ask their questions before the unit
        .Interactive = [] { return true; },
        .RefuseUnsavedLists = [&dm](const TFTable *) { return CheckUnsavedLists(dm.dmL()); },
        .Posting = [&dm]() -> TPostingService * { return dm.AccountingPosting ? dm.AccountingPosting() : nullptr; },
        .Journal = []() -> TFTable * { return nullptr; },
        .ChangedLists = [] { return QList<TFTable *>{}; },
    };
}
