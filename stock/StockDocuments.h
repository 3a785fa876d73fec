#pragma once

#include "ledger/DocumentModule.h"

class TdmS;

// The stock module's documents on the shared document save: the ledger module and company it was made
// with, its unsaved-lists guard and the accounting module's posting while one is open. The stock
// documents hold nothing back for the journal, and a failed unit leaves no list of theirs changed.
TDocumentModule StockDocuments(TdmS &dm);
