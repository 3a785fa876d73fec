#pragma once

#include "ledger/PostingService.h"

// The posting engine serving the accounting data module's document rules; registered as the module's
// posting service while the ledger is registered.
std::unique_ptr<TPostingService> MakePostingEngineService(TdmC &dm);
