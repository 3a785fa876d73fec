#pragma once

#include "data/CheckLists.h"

#include <QString>
#include <QVariant>

class TCompanyContext;
class TdmL;
class TField;

// The small ledger lists: the columns of the cash book (in a household the groups of incomes and
// expenses), the statement algorithms, the typed texts, the cost centres, activities and jobs.

// The checks of the current column; with a field only that field's.
bool CheckSloupce(TdmL &dm, TCheckList &errors, TField *field);
// The difference and the fulfilment of a column's budget; null while the budget is empty.
QVariant SloupecRozdil(const QVariant &rozpocet, double obrat);
QVariant SloupecPlneni(const QVariant &rozpocet, double obrat);
// In a single-entry company of type J the structure of the cash book is fixed.
bool IsSloupceFixed(const TCompanyContext &company);

// Binds the rules to the module's small lists.
void HookSmallLists(TdmL &dm);
