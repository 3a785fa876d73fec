#pragma once

#include "stock/invoices/InvoiceTotals.h"

class TdmS;

// Closing an invoice ("Ukončit doklad"): its stock lines become a stock receipt (a received invoice) or an
// issue (an issued invoice), or the prices of the stock document it already names follow the invoice; the
// invoice is marked closed (Ukonceno) and names its stock document (DokladSkladu), and an issued invoice's
// reservations end. All of it is one unit of work: a failure anywhere leaves the invoice, the stock
// document, its movements, the cards and the reservations as they were, and an invoice another station has
// closed meanwhile is not closed again, so its goods move once.

// Closes the current invoice of the side; true when it is closed now. A refusal or failure has been shown.
bool CloseFaktura(TdmS &dm, TInvoiceSide side);

// The unit price of the stock item made from an invoice line: the line's base (with its VAT when the stock
// keeps prices with VAT) per piece of its unit; a received line also takes its share of the costs the
// invoice spreads over its stock lines (Rozpustit over Odepsat).
double SklOperJednCena(TInvoiceSide side, double zaklad, double mnozstvi, double celkemRozpustit,
                       double celkemOdepsat);
