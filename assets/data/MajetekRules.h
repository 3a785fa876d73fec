#pragma once

#include "data/CheckLists.h"

#include <QVariant>

class TdmJ;
class TField;

// The rules of the long-term asset card (JMAJETEK): calculated values, new-row values and field
// defaults, the record check, the rights of entity 8010, the posting kinds that fill the accounts, and
// the delete that takes the asset's items, improvements and depreciation rows with it in one unit of
// work.
void HookMajetek(TdmJ &dm);

// The two parts of the asset's record check on the current row (Field null: the whole row, else only the
// rules of that field); true when they added an entry.
bool CheckMajetekErrors(TdmJ &dm, TCheckList &list, TField *field);
bool CheckMajetekWarnings(TdmJ &dm, TCheckList &list, TField *field);

// The value the field-default command proposes for a field of the current asset; any other field keeps
// its value.
QVariant GetMajetekDefaultValue(TdmJ &dm, const TField &field);
