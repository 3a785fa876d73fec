#pragma once

#include "data/CheckLists.h"

class TdmC;
class TField;

// The record checks of a cash voucher (the current record of the module's voucher table): errors stop
// its save, warnings let the user choose. Field null checks the whole record, a field checks what
// concerns that field as it is typed; Full adds the checks that only a whole save needs. True when an
// entry was added.
bool CheckPokladnaErrors(TdmC &dm, TCheckList &list, TField *field, bool full);
bool CheckPokladnaWarnings(TdmC &dm, TCheckList &list, TField *field, bool full);
