#pragma once

#include "stock/invoices/forms/InvoiceStockCommands.h"

class TfmSFaktury;

// The invoice window's commands on advances: a paid advance of the partner deducted in the current
// invoice, and on issued invoices the paid advance invoices without a final invoice marked.
void AddInvoiceAdvanceCommands(TfmSFaktury &form, const TAddInvoiceCommand &add);
