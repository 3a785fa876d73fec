#pragma once

class TdmL;

// Binds the rules of the ledger code lists (VAT types and their record groups, posting kinds, currencies,
// the chart of accounts and its classes, the company record) to the module's tables.
void HookCodeListRules(TdmL &dm);
