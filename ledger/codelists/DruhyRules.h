#pragma once

#include "data/CheckLists.h"

#include <QVariant>

class TdmL;
class TField;

// Posting kinds (LDRUHY): the record check, the guards, the calculated fields and the default values on
// request. Their messages are captioned with the list's name, which follows the kind of subject.

void CheckDruhyErrors(TdmL &dm, TCheckList &errors, TField *field);
void CheckDruhyHints(TdmL &dm, TCheckList &hints, TField *field);
bool CheckDruhy(TdmL &dm, TField *field);
// The type of the cash-book column (LSLOUPCE `Typ`); empty when there is no such column.
QString SloupecTyp(TdmL &dm, const QString &sloupec);
// The value the default-value key proposes for a field of the current kind.
void GetDruhyDefaultValue(TdmL &dm, const TField &field, QVariant &value);

void HookDruhy(TdmL &dm);
