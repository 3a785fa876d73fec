/*
 * Builds the group by passing the same window and add callback to three adders in turn, for
 * advances, generation and partners.
 */
#include "stock/invoices/forms/InvoiceFlowCommands.h"

#include "stock/invoices/forms/InvoiceAdvanceCommands.h"
#include "stock/invoices/forms/InvoiceGenerationCommands.h"
#include "stock/invoices/forms/InvoicePartnerCommands.h"

void AddInvoiceFlowCommands(TfmSFaktury &form, const TAddInvoiceCommand &add)
{
    AddInvoiceAdvanceCommands(form, add);
    AddInvoiceGenerationCommands(form, add);
    AddInvoicePartnerCommands(form, add);
}
