#pragma once

#include "data/CheckLists.h"

class TdmS;
class TField;

// The rules of the one stock parameters record: it is never inserted twice nor deleted, its edit asks
// the stock lists' right, and its check covers the posting kinds of invoice items, the method of double
// entry books, the movement types documents give their items per item type, the picture folder and the
// e-shop's series.

// The errors of the record; with a field only that field's (the required fields always). True when a line
// was added. Nothing without an open company.
bool CheckSklParErrors(TdmS &dm, TCheckList &errors, const TField *field);
// The warnings: prices without VAT of a company that is no VAT payer, prices rounded above whole units.
bool CheckSklParWarnings(TdmS &dm, TCheckList &warnings, const TField *field);

// Binds the guards to the module's stock parameters.
void HookStockParameters(TdmS &dm);
