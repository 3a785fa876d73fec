#pragma once

#include "stock/invoices/forms/InvoiceStockCommands.h"

class TfmSFaktury;

// The invoice window's commands on the current item: the serial numbers of its pieces and a price-list
// card made from it. Both are offered while the items grid has the focus on an item that can take them.
void AddInvoiceItemCommands(TfmSFaktury &form, const TAddInvoiceCommand &add);

// The serial numbers of the current item, entered in their dialog and stored with the invoice's side of
// each piece: a received invoice brings the pieces in, an issued one takes them out.
void ZadaniVyrobnichCiselFaktury(TfmSFaktury &form);
// A price-list card made from the current item, unless its fields are missing or the card exists.
void KartaCenikuZPolozky(TfmSFaktury &form);
