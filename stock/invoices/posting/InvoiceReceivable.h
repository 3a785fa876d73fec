#pragma once

#include "stock/invoices/InvoiceTotals.h"

#include <QString>

class TDatabase;
class TDataSet;

// The receivable (issued invoice) or payable (received invoice) every stored invoice keeps in CPZ, with
// its row in CPZZ, written inside the invoice's unit of work.

// Writes the record from the header being saved: every column the header has under the same name, the
// account, dates and rates the receivable names otherwise, the user and time of the change, and the
// payment state from its amounts. The record stored under oldRada/oldCislo (the invoice's key before
// this save; empty for a new invoice) moves to the header's key and keeps its payments; an invoice whose
// record is missing gets a new one without payments. Throws when a write fails.
void WriteInvoiceReceivable(TDatabase &db, TInvoiceSide side, const TDataSet &header, const QString &oldRada, const QString &oldCislo,
                            int userId);
// Removes the record and its CPZZ row; throws when a write fails.
void DeleteInvoiceReceivable(TDatabase &db, const QString &rada, const QString &cislo);
