#pragma once

#include "stock/invoices/InvoiceTotals.h"

class TdmS;

// The VAT amounts the partner's document shows in place of the computed ones, at the standard and the
// reduced rate.
struct TActualVat
{
    double Zakladni = 0;
    double Snizena = 0;
};

// Whether the current invoice's VAT table may be corrected: it has items and is kept in the company's
// currency.
bool CanCorrectInvoiceVat(TdmS &dm, TInvoiceSide side);

// The current invoice header takes the actual VAT: a rate whose VAT differs keeps the difference from the
// computed VAT as its adjustment (UpravDPHz, UpravDPHs), which every later re-totalling adds. With a
// change the header is re-totalled from its items and saved through the invoice's checks, so the user
// sees their errors and may accept their warnings (the VAT that no longer matches its base among them);
// a refused save leaves the header in edit. Without a change the header is left in edit. True when a
// rate changed.
bool CorrectInvoiceVat(TdmS &dm, TInvoiceSide side, const TActualVat &actual);
