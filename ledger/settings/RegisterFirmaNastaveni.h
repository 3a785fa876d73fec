#pragma once

// The company settings dialog, its pages that the ledger owns, and the company settings of the ledger
// that the main menus follow.
void RegisterFirmaNastaveni();
void UnregisterFirmaNastaveni();
