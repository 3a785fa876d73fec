#pragma once

#include <functional>

#include <QString>

class TDatabase;

// The receivables and payables of invoices refreshed from their invoice headers: every issued and then
// every received invoice writes its row of CPZ anew (or makes it), with nothing paid, so that the paying
// records the run applies next add up to what is paid, once. The invoice tables belong to the stock
// module; a company without them has no invoice rows to refresh.

// How many invoice headers the refresh passes (its progress total).
int CountInvoiceHeaders(TDatabase &db);

// Step names each invoice before its work, with the caption of its pass ("Vydané faktury", "Přijaté
// faktury"); it may throw to stop.
void RefreshReceivablesFromInvoices(TDatabase &db, const std::function<void(const QString &caption, const QString &document)> &step);
