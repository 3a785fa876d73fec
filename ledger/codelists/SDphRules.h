#pragma once

#include "data/CheckLists.h"

class TdmL;
class TField;

// VAT types (LSDPH) and the two tables of VAT record groups: the record check, the guards and the
// calculated fields. The caption of their messages is "Skupiny DPH".

void CheckSDphErrors(TdmL &dm, TCheckList &errors, TField *field);
void CheckSDphWarnings(TdmL &dm, TCheckList &warnings, TField *field);
// Clears the shared lists and runs both; true when any entry was added.
bool CheckSDph(TdmL &dm, TField *field);

void HookSDph(TdmL &dm);
