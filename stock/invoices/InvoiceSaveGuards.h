#pragma once

#include "stock/invoices/InvoiceTotals.h"

#include <QString>

class TDatabase;
class TDataSet;

// Parts of an invoice header's save that read more than the header's own fields.

// With a VAT date, the header's VAT bases, VAT amounts and amount without VAT that are filled are kept to
// the haléř; without one they stay as typed.
void RoundInvoiceVatColumns(TDataSet &header);

// Whether a stored item of the invoice has a posting kind without both of its accounts: such an invoice
// cannot be posted automatically.
bool InvoiceItemsLackAccounts(TDatabase &db, TInvoiceSide side, const QString &rada, const QString &cislo);

// The other invoices of the side with this variable symbol, a line each under a heading; empty when
// there is none.
QString InvoiceVarSymDuplicates(TDatabase &db, TInvoiceSide side, const QString &varSym, const QString &dokladS);
