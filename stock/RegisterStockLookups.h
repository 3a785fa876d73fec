#pragma once

// Fills the ledger's where-used slots of the stock agendas and the VAT record check's invoice agendas
// with the stock rules over the open company's stock module; the second call undoes it.
void RegisterStockLookups();
void UnregisterStockLookups();
