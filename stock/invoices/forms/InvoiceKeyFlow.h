#pragma once

#include "stock/invoices/InvoiceTotals.h"

#include <QStringList>

class TDataSet;
class TdmS;

// The path of Enter through an invoice's header: after some fields the focus skips what the entry made
// needless. Each returns the fields whose edits may take the focus, the first that can take it wins;
// none: the next edit in order.

// Enter in the header field: a partner found in the address book brings its address along, so the
// entry goes on past it; a partner typed without name and person goes on past the address; an empty VAT
// date skips the VAT columns.
QStringList InvoiceEnterTargets(TdmS &dm, TInvoiceSide side, const QString &field, const TDataSet &header);
// A choice from a code list into the header field that had the focus.
QStringList InvoiceLookupTargets(TdmS &dm, TInvoiceSide side, const QString &field, const TDataSet &header);
