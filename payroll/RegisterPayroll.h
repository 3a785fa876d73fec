#pragma once

// The payroll module's data module, its company settings pages, its windows and its answers where a ledger code
// is used.
void RegisterPayroll();
void UnregisterPayroll();
