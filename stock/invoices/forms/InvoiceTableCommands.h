#pragma once

#include "stock/invoices/forms/InvoiceStockCommands.h"

class TfmSFaktury;

// The invoice window's commands on the current invoice's table of items and amounts: the correction of
// its VAT table, and on an issued invoice the order of its items and the rounding of its total.
void AddInvoiceTableCommands(TfmSFaktury &form, const TAddInvoiceCommand &add);
