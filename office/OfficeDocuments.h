#pragma once

#include "ledger/DocumentModule.h"

class TdmK;
class TdmL;

// The office module's documents (the trips of the vehicle log) on the shared document save: the
// company's ledger module (its processed period), the vehicles, routes and address book held back while
// unsaved, no posting, and the vehicles shown again after an undone unit.
TDocumentModule OfficeDocuments(TdmK &dm, TdmL &ledger);
