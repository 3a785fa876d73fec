#pragma once

#include "data/CheckLists.h"

class TdmS;
class TField;

// The record checks of a stock operation's current header and current item. With a field only that
// field's checks run (and those that run whatever field is checked); each line names its field. True when
// a line was added.
bool CheckSklOperHErrors(TdmS &dm, TCheckList &errors, const TField *field);
bool CheckSklOperHWarnings(TdmS &dm, TCheckList &warnings, const TField *field);
bool CheckSklOperPErrors(TdmS &dm, TCheckList &errors, const TField *field);
bool CheckSklOperPWarnings(TdmS &dm, TCheckList &warnings, const TField *field);

// The error of a transfer header or item outside a transfer series.
QString RadaPrevoduText();
