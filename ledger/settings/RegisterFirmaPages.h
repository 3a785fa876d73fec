#pragma once

// The ledger's pages of the company settings beyond the basic ones, and the opening-balances wizard.
void RegisterFirmaPages();
void UnregisterFirmaPages();
