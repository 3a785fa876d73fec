#pragma once

#include "stock/invoices/forms/InvoiceStockCommands.h"

class TfmSFaktury;

// The issued-invoice window's generation commands: final invoices from the current or marked advance and
// pro-forma invoices, credit notes from invoices, into a series the user chooses.
void AddInvoiceGenerationCommands(TfmSFaktury &form, const TAddInvoiceCommand &add);
