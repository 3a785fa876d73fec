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
// A stored item as the totals read it, with the stored values a rebuild of the item writes again.
struct TStoredInvoiceItem
{
    QVariant klic, typSazby, zakladDPH, celkemDPH, celkemDPHC, typPolozky;
    std::optional<double> jednCena, jednCenaC;
    TInvoiceTotalsItem totals;
};
// The stored items of the invoice (series and number) in their order, their amounts computed by the item
// rules' own routines from their stored prices under the header's settings.
std::vector<TStoredInvoiceItem> StoredInvoiceItems(TdmS &dm, TInvoiceSide side, const TInvoiceTotalsInput &header,
                                                   const QString &rada, const QString &cislo);
// The header in edit takes the totals of these items.
void WriteInvoiceTotals(TdmS &dm, TInvoiceSide side, const TInvoiceTotalsInput &header,
                        const std::vector<TStoredInvoiceItem> &items);
