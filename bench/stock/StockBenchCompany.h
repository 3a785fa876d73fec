#pragma once

#include <QString>

#include <functional>

class TdmS;

// Runs Body in a new company of a running program, made as the new-company wizard makes it, with the
// ledger and stock modules registered; the company is closed and the program ended afterwards.
void InNewStockCompany(const std::function<void(TdmS &)> &body);

// Count issued invoices <rada>/00001 … of two items each (100 at 21 %, 50 at 12 %, VAT date 2 March 2026),
// posted automatically with two stale journal lines and a receivable each; their header totals and the
// items' VAT are stale.
void AddStaleIssuedInvoices(TdmS &dm, const QString &rada, int count);
