#pragma once

class TdmC;

// Gives the cash vouchers and their items their calculated fields (names, texts of codes, the totals a
// voucher moves, the signed paid amounts) and computes them for every record shown.
void HookPokladnaCalcFields(TdmC &dm);
