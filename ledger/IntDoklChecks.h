#pragma once

#include "data/CheckLists.h"

class TdmC;
class TField;

// The record checks of an internal document (the current record of the module's internal-document
// table) and of the current item of a summary document: errors stop a save, warnings let the user
// choose. Field null checks the whole record, a field what concerns that field as it is typed; Full
// false (the VAT return) keeps only the VAT part. True when an entry was added. While the
// internal-documents form is open the designation is also checked against its series.
bool CheckIntDoklErrors(TdmC &dm, TCheckList &list, TField *field, bool full, bool formOpen);
bool CheckIntDoklWarnings(TdmC &dm, TCheckList &list, TField *field, bool full);
bool CheckIntDoklSDErrors(TdmC &dm, TCheckList &list, TField *field, bool full);
bool CheckIntDoklSDWarnings(TdmC &dm, TCheckList &list, TField *field, bool full);
