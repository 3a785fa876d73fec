#pragma once

class TdmC;

// Gives the cash vouchers and their items their calculated fields (names, texts of codes, the totals a
// voucher moves, the signed paid amounts) and computes them for every record shown.
void HookPokladnaCalcFields(TdmC &dm);

// The same for bank statements and their lines, which share the money documents' code names and the
// signed paid amounts.
void HookBankaCalcFields(TdmC &dm);
