#pragma once

#include "ledger/DocumentModule.h"

class TdmS;

// Which unsaved lists hold a stock document's change back: the ledger's (series, partners, accounts),
// and for the documents whose items move or reserve stock also the stock's own (the stock parameters,
// price list, warehouses, groups and movement types).
enum class TStockListsGuard
{
    Ledger,
    LedgerAndStock
};

// The stock module's documents on the shared document save: the ledger module and company it was made
// with, its unsaved-lists guard and the accounting module's posting while one is open. The stock
// documents hold nothing back for the journal, and a failed unit leaves no list of theirs changed.
// Invoices are guarded by the ledger's lists, stock operations and orders by the stock's too.
TDocumentModule StockDocuments(TdmS &dm, TStockListsGuard lists = TStockListsGuard::Ledger);
