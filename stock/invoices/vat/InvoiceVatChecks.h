#pragma once

#include "ledger/vat/VatRecordChecks.h"

#include <vector>

class TdmS;

// The received and the issued invoices' walks of the VAT record checks: each invoice of the period that
// counts for VAT with its header checks, then each of its items that counts, with the item's checks.
std::vector<TVatCheckAgenda> InvoiceVatCheckAgendas(TdmS &dm);
