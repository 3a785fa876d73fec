#include "stock/invoices/forms/InvoiceFlowCommands.h"

#include "stock/invoices/forms/InvoiceAdvanceCommands.h"

void AddInvoiceFlowCommands(TfmSFaktury &form, const TAddInvoiceCommand &add)
{
    AddInvoiceAdvanceCommands(form, add);
}
