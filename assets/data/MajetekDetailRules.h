#pragma once

#include "data/CheckLists.h"

class TdmJ;
class TField;

// The rules of the four details of a long-term asset (items, improvements, tax and accounting
// depreciation): the rights of entity 8010, the asset's record lock while a detail is changed, the new
// rows' keys, the record checks, a depreciation row's rate, and the asset's totals rebuilt from its stored
// details in the unit of work of every detail's save or delete.
void HookMajetekDetails(TdmJ &dm);

// The record checks of the current detail row (Field null: the whole row); true when they added an
// entry. The items have none.
bool CheckTechZhodErrors(TdmJ &dm, TCheckList &list, TField *field);
bool CheckDanOdpisyErrors(TdmJ &dm, TCheckList &list, TField *field);
bool CheckUcOdpisyErrors(TdmJ &dm, TCheckList &list, TField *field);
