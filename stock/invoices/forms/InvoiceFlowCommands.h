#pragma once

#include "stock/invoices/forms/InvoiceStockCommands.h"

class TfmSFaktury;

// The invoice window's commands that make or settle other records from its invoices: advances deducted
// and searched, final invoices and credit notes generated, a cash voucher and address-book entries made
// from an invoice.
void AddInvoiceFlowCommands(TfmSFaktury &form, const TAddInvoiceCommand &add);
