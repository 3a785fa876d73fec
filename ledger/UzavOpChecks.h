#pragma once

#include "data/CheckLists.h"

class TdmC;
class TField;

// The record checks of a closing operation (the current record of the module's closing-operations
// table) and of an opening balance of the subledger. Every entry is an error, so each blocks the save.
// Field null checks the whole record, a field what concerns that field as it is typed. True when an
// entry was added. FormOpen: the closing-operations window is open, whose series the designation must
// belong to.
bool CheckUzavOp(TdmC &dm, TCheckList &list, TField *field, bool formOpen);
bool CheckPSSaldo(TdmC &dm, TCheckList &list, TField *field);
