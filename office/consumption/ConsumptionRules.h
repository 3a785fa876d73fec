#pragma once

#include "data/CheckLists.h"

#include <QVariant>

class TdmK;
class TField;

// The rules of the consumption book on the office module's tables: consumption types and meter readings
// — rights, what a new reading takes from its type, computed columns, the reading checks, and the type's
// running figures kept with every stored or deleted reading in the reading's unit of work.
void HookConsumption(TdmK &dm);

// The reading checks (a field: only those tied to it; none: all); true when any was added.
bool CheckSpotrebyErrors(TdmK &dm, TCheckList &errors, TField *field);

// The type the readings are shown for (the type chosen in the book's tree); empty when not narrowed.
QString SelectedSpotreba(TdmK &dm);

// The value a reading field is proposed: the date today, the type's rates, fee, advance, centre and last
// states, the end states from the start states; any other field keeps its value.
QVariant GetSpotrebyDefault(TdmK &dm, const TField &field);
