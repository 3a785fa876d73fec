#include "office/OfficeDocuments.h"

#include "office/DataModK.h"

TDocumentModule OfficeDocuments(TdmK &dm, TdmL &ledger)
{
    return TDocumentModule{
        .Ledger = ledger,
        .Company = dm.Company(),
        // the log's window and the repeated trips ask their questions before the unit
        .Interactive = [] { return true; },
        .RefuseUnsavedLists = [&dm](const TFTable *) { return dm.CheckUnsavedLists(); },
        .Posting = []() -> TPostingService * { return nullptr; },
        .Journal = []() -> TFTable * { return nullptr; },
        .ChangedLists = [&dm] { return QList<TFTable *>{dm.taAuta}; },
    };
}
