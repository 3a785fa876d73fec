#pragma once

#include "stock/invoices/forms/InvoiceStockCommands.h"

class TfmSFaktury;

// The invoice window's commands on the items: the serial numbers of the current item's pieces and a
// price-list card made from it, offered while the items grid has the focus on an item that can take them;
// on issued invoices the items of a received invoice loaded into the current invoice, offered while the
// items grid has the focus.
void AddInvoiceItemCommands(TfmSFaktury &form, const TAddInvoiceCommand &add);

// The serial numbers of the current item, entered in their dialog and stored with the invoice's side of
// each piece: a received invoice brings the pieces in, an issued one takes them out.
void ZadaniVyrobnichCiselFaktury(TfmSFaktury &form);
// A price-list card made from the current item, unless its fields are missing or the card exists.
void KartaCenikuZPolozky(TfmSFaktury &form);
// The items of a received invoice the user picks, by its series and then itself, added to the current
// issued invoice.
void NacteniPolozekPrijateFaktury(TfmSFaktury &form);
