#pragma once

class TdmS;

// The rules of the two lists of serial numbers (all of them, and those of the current price-list card):
// a new serial number takes its key from the table's key generator and, in a company with one warehouse,
// that warehouse; a typed receipt or issue designation is split into its series and number.
void HookSerialLists(TdmS &dm);
