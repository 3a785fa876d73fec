#pragma once

#include "data/CheckLists.h"

class TdmC;
class TField;

// The record checks of a cash voucher (the current record of the module's voucher table): errors stop
// its save, warnings let the user choose. Field null checks the whole record, a field checks what
// concerns that field as it is typed; Full adds the checks that only a whole save needs. True when an
// entry was added. While the cash form is open the designation is also checked against its series.
bool CheckPokladnaErrors(TdmC &dm, TCheckList &list, TField *field, bool full, bool formOpen);
bool CheckPokladnaWarnings(TdmC &dm, TCheckList &list, TField *field, bool full);

// The same for the current item of a summary voucher; its VAT is judged against the voucher's direction.
bool CheckPokladnaSDErrors(TdmC &dm, TCheckList &list, TField *field, bool full);
bool CheckPokladnaSDWarnings(TdmC &dm, TCheckList &list, TField *field, bool full);
// Both checks of the item with Full into the lists as they are; true when either added an entry.
bool CheckPokladnaSD(TdmC &dm, TCheckLists &lists, TField *field);
// Clears the lists first, under the hourglass.
bool RunPokladnaSDChecks(TdmC &dm, TCheckLists &lists, TField *field);
