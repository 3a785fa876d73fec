#pragma once

#include "data/CheckLists.h"
#include "stock/invoices/InvoiceTotals.h"

class TdmS;
class TField;

// The record checks of the current received or issued invoice item under its current header. Each
// appends its messages with the field they concern and answers whether it appended one. Field null
// checks the whole record, else only what concerns that field; without AllChecks only the VAT checks
// run.
bool CheckInvoiceItemErrors(TdmS &dm, TInvoiceSide side, TCheckList &errors, TField *field, bool allChecks);
bool CheckInvoiceItemWarnings(TdmS &dm, TInvoiceSide side, TCheckList &warnings, TField *field);

// The check of an item's save: the errors, and only when there are none the warnings, into lists the
// caller has cleared.
bool CheckInvoiceItem(TdmS &dm, TInvoiceSide side, TCheckLists &lists, TField *field);
