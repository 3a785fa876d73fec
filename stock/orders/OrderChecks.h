#pragma once

#include "data/CheckLists.h"

class TdmS;
class TField;

// The record checks of an order's current header and current item. With a field only that field's
// checks run (and those that run whatever field is checked); each line names its field. True when a line
// was added. ByAgenda: the designation is checked against the orders' series (the orders window without
// a series chosen); the designation is checked only while the orders window is open (WindowOpen).
struct TOrderCheckPlace
{
    bool WindowOpen = false;
    bool ByAgenda = true;
};
bool CheckObjHErrors(TdmS &dm, TCheckList &errors, const TField *field, const TOrderCheckPlace &place = {});
bool CheckObjHWarnings(TdmS &dm, TCheckList &warnings, const TField *field);
bool CheckObjPErrors(TdmS &dm, TCheckList &errors, const TField *field);
bool CheckObjPWarnings(TdmS &dm, TCheckList &warnings, const TField *field);
