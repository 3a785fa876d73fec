#pragma once

#include "data/CheckLists.h"

#include <QVariant>

class TdmJ;
class TField;

// The rules of the small assets (JDROBMAJ): total and remaining value and the names of the codes, the
// rights of entity 8020, the record check, the posting kinds that fill the accounts and the field
// defaults with the write-off at placement.
void HookDrobMaj(TdmJ &dm);

bool CheckDrobMajErrors(TdmJ &dm, TCheckList &list, TField *field);
bool CheckDrobMajWarnings(TdmJ &dm, TCheckList &list, TField *field);

// The value the field-default command proposes for a field of the current small asset.
QVariant GetDrobMajDefaultValue(TdmJ &dm, const TField &field);
