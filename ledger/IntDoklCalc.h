#pragma once

class TdmC;

// Gives the internal documents and their items their calculated fields (names of the kind, the column
// and the VAT type, the partner from the address book, the posting texts, the rate texts) and computes
// them for every record shown.
void HookIntDoklCalcFields(TdmC &dm);
