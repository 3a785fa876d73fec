/*
 * Defines the two slots, each constructed with its own qualified name as text.
 */
#include "stock/invoices/forms/InvoiceExchangeServices.h"

TSlot<void(TfmSFaktury &)> TInvoiceExchangeServices::SendPack{"TInvoiceExchangeServices::SendPack"};
TSlot<void(TfmSFaktury &)> TInvoiceExchangeServices::ImportPack{"TInvoiceExchangeServices::ImportPack"};
