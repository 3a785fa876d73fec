#pragma once

#include "stock/invoices/InvoiceTotals.h"

class TdmS;
class TUdrzbaItem;

// What a rebuild does with a header that has no stored items: its totals zeroed, or kept as they are.
enum class TWithoutItems
{
    Zeroed,
    Kept
};

// The header in edit is rebuilt from its stored items: each item's VAT, base, rate letter and empty
// flags are written again from its prices under the header's settings, then the header takes the totals
// of the items so written. The items are written here, the header is not saved.
void RebuildInvoiceHeader(TdmS &dm, TInvoiceSide side, TWithoutItems withoutItems = TWithoutItems::Zeroed);

// The maintenance step of the invoices: every issued, then every received invoice is rebuilt from its
// items and saved through its own save, the whole run one unit of work. With repost (and books kept in
// double entry) the save posts the automatically posted invoices again; without it their journal lines
// stay. A stop request or a failing invoice (named in the pass's errors) ends the run and undoes it: the
// invoices stay exactly as they were.
void RecalcAndRepostInvoices(TdmS &dm, TUdrzbaItem &item, bool repost);
