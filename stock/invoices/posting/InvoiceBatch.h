#pragma once

#include "stock/invoices/InvoiceTotals.h"

class TdmS;
class TUdrzbaItem;

// The header in edit is rebuilt from its stored items: each item's VAT, base, rate letter and empty
// flags are written again from its prices under the header's settings, then the header takes the totals
// of the items so written. The items are written here, the header is not saved.
void RebuildInvoiceHeader(TdmS &dm, TInvoiceSide side);

// The maintenance step of the invoices: every issued, then every received invoice is rebuilt from its
// items and saved through its own save, each invoice in its own unit of work. With repost (and books
// kept in double entry) the save posts the automatically posted invoices again; without it their journal
// lines stay. A stop request ends a pass between two invoices; a failing invoice stays as it was, is
// named in the pass's errors and ends its pass. So every invoice is either done or as it was.
void RecalcAndRepostInvoices(TdmS &dm, TUdrzbaItem &item, bool repost);
