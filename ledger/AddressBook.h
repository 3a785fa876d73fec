#pragma once

#include "data/CheckLists.h"

#include <QString>
#include <QVariant>

class TdmL;
class TField;

// The address book of the company: partners (LADRESY) with their further bank accounts (LADRUCT),
// contact persons (LADROS) and further addresses (LADRADR), their checks and proposed values.

constexpr int kEntityAdresar = 6020;

// A postcode that begins with 0, 8 or 9 is Slovak.
bool IsSlovakPsc(const QString &psc);
// The value the default-value key proposes for a field of LADRESY, LADROS or LADRADR (the current
// record of the field's table); the field's own value for a field without a proposal.
QVariant GetAdresyDefaultValue(TdmL &dm, const TField &field);
// The postcode as shown in lists: "110 00" for "11000" and "110 00" alike.
QString FormatPsc6(const QString &psc);

// Each adds its findings on the current partner (with a field only those of that field) and answers
// true when it added one.
// The warning on an identification number that fails its modulo-11 check; empty for a valid or an
// empty one. The address book and the company's own data give the same.
QString IcoWarning(const QString &ico);
bool CheckAdresyErrors(TdmL &dm, TCheckList &errors, TField *field);
bool CheckAdresyWarnings(TdmL &dm, TCheckList &warnings, TField *field);
bool CheckAdresy(TdmL &dm, TCheckList &errors, TCheckList &warnings, TField *field);
// The shared lists cleared and filled by CheckAdresy.
bool ClearAndCheckAdresy(TdmL &dm, TField *field);
// A further bank account: every finding is an error.
bool CheckAdrUct(TdmL &dm, TCheckList &errors, TField *field);
bool ClearAndCheckAdrUct(TdmL &dm, TField *field);

// Binds the rules to the address book's tables of the module.
void HookAddressBook(TdmL &dm);
