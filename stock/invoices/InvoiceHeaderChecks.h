#pragma once

#include "data/CheckLists.h"
#include "stock/invoices/InvoiceTotals.h"

class TdmS;
class TField;

// The record errors of the current received or issued invoice header. They append their messages with
// the field they concern and answer whether they appended one. Field null checks the whole record,
// else only what concerns that field; without AllChecks only the VAT checks run.
bool CheckInvoiceHeaderErrors(TdmS &dm, TInvoiceSide side, TCheckList &errors, TField *field, bool allChecks);
