#pragma once

#include "data/CheckLists.h"

#include <QString>

class TdmS;
class TField;

// The rules of the stock code lists: warehouses, item groups and movement types, and the guard with which
// the stock and invoicing documents refuse to work while a stock list or the price list holds an unsaved
// record.

// The checks of the current warehouse / movement type; with a field only that field's. True when a line
// was added.
bool CheckSkladyErrors(TdmS &dm, TCheckList &errors, const TField *field);
bool CheckTypyPohErrors(TdmS &dm, TCheckList &errors, const TField *field);
// The account checks a posted record of method A shares: the account exists in the chart and has no
// analytic accounts. True when a line was added.
bool CheckSkladovyUcet(TdmS &dm, TField &ucet, TCheckList &errors);

// The names of the stock lists holding an unsaved record, stock parameters first; false when none does.
bool CollectUnsavedLists(TdmS &dm, QString &names);
// The same with the error box; callers stop their operation on true.
bool CheckUnsavedLists(TdmS &dm);

// Binds the rules to the module's lists.
void HookStockLists(TdmS &dm);
