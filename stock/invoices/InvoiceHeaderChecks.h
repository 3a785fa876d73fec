#pragma once

#include "data/CheckLists.h"
#include "stock/invoices/InvoiceTotals.h"

class TdmS;
class TField;

// The record errors of the current received or issued invoice header. They append their messages with
// the field they concern and answer whether they appended one. Field null checks the whole record,
// else only what concerns that field; without AllChecks only the VAT checks run.
bool CheckInvoiceHeaderErrors(TdmS &dm, TInvoiceSide side, TCheckList &errors, TField *field, bool allChecks);
bool CheckInvoiceHeaderWarnings(TdmS &dm, TInvoiceSide side, TCheckList &warnings, TField *field, bool allChecks);

// The check of a save or of one field: the errors, and only when there are none the warnings, into
// lists the caller has cleared. True when something was found.
bool CheckInvoiceHeader(TdmS &dm, TInvoiceSide side, TCheckLists &lists, TField *field);
