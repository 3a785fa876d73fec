#pragma once

#include "data/CheckLists.h"

class TdmC;
class TField;

// The record checks of a bank statement line (the current record of the module's lines table under the
// current statement): errors stop its save, warnings let the user choose. Field null checks the whole
// record, a field what concerns that field as it is typed; without Full only the VAT rows run (the VAT
// return's use). True when an entry was added.
bool CheckBankaPErrors(TdmC &dm, TCheckList &list, TField *field, bool full);
bool CheckBankaPWarnings(TdmC &dm, bool foreign, TCheckList &list, TField *field, bool full);
