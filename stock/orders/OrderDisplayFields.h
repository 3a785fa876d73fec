#pragma once

class TdmS;

// The calculated fields of orders: the header's rate marks, VAT-table sums, state, kind and partner
// label, the company's currency, payment and origin names; an item's totals in both currencies, its VAT
// and state name (the all-items view also its order's designation). Added when the tables open and
// computed as their rows are read.
void HookOrderDisplayFields(TdmS &dm);
