#pragma once

#include "data/CheckLists.h"

#include <QDate>

class TdmC;
class TField;

// The record checks of a payment order (the current record of the module's order table) and of its
// current item: errors stop a save, warnings let the user choose. Field null checks the whole record,
// a field what concerns that field as it is typed. True when an entry was added. Today: the day a new
// order's due date must not lie before.
bool CheckPrevPrikErrors(TdmC &dm, TCheckList &list, TField *field);
bool CheckPrevPrikWarnings(TdmC &dm, TCheckList &list, TField *field, const QDate &today);
bool CheckPrevPrikPErrors(TdmC &dm, TCheckList &list, TField *field);
bool CheckPrevPrikPWarnings(TdmC &dm, TCheckList &list, TField *field);
