#pragma once

#include "data/CheckLists.h"

class TdmK;
class TdmL;
class TField;

// The record checks of the vehicle log. With a field only the checks tied to it run, with none all of
// them; each appends its messages with the field they concern and answers whether it added any. The
// ledger module gives the address book of the drivers; without it the drivers are not checked.

bool CheckJizdyErrors(TdmK &dm, TCheckList &errors, TField *field);
bool CheckJizdyWarnings(TdmK &dm, TdmL *ledger, TCheckList &warnings, TField *field);
bool CheckAutaErrors(TdmK &dm, TdmL *ledger, TCheckList &errors);
bool CheckAutaWarnings(TdmK &dm, TCheckList &warnings);
bool CheckCestyErrors(TdmK &dm, TCheckList &errors);

// The vehicle the trips are shown for (the vehicle chosen in the log's tree); empty when they are not
// narrowed to one vehicle.
QString SelectedVozidlo(TdmK &dm);
