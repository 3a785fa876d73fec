#pragma once

#include <functional>

class TdmS;

// Runs Body in a new company of a running program, made as the new-company wizard makes it, with the
// ledger and stock modules registered; the company is closed and the program ended afterwards.
void InNewStockCompany(const std::function<void(TdmS &)> &body);
