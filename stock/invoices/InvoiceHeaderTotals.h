#pragma once

#include "stock/invoices/InvoiceTotals.h"

class TdmS;
class TFTable;

// The invoice header in edit takes its totals from its stored items (the item just written in the
// open unit included): the header's settings and the items are read, ComputeInvoiceTotals runs and its
// columns are written into the header record. The header is not saved here.
void RetotalInvoiceHeader(TdmS &dm, TInvoiceSide side);

// The header's settings and the company's as the totals read them.
TInvoiceTotalsInput InvoiceTotalsInputOf(TdmS &dm, TInvoiceSide side, TFTable &header);
// The stored items of the invoice (series and number), their amounts computed by the item rules' own
// routines from their stored prices under the header's settings.
std::vector<TInvoiceTotalsItem> StoredInvoiceItems(TdmS &dm, TInvoiceSide side, const TInvoiceTotalsInput &header,
                                                   const QString &rada, const QString &cislo);
