#pragma once

#include "data/CheckLists.h"

#include <QString>
#include <QVariant>

class TdmL;
class TField;

// The chart of accounts (LROZVRH) and the account classes (LTRIDY): the record checks, the guards, the
// calculated fields, and the synthetic accounts kept equal to the sums of their analytic accounts.

// Rewrites the synthetic row of an analytic account from its analytic accounts; Deleting leaves the
// account itself out. An account without an analytic part is left alone. A synthetic row held by another
// user raises ERecordLocked "Záznam uzamčen uživatelem …".
void UpdateSyntetickyUcet(TdmL &dm, const QString &ucet, bool deleting);

// Each reads the row of the account's synthetic account (its first three characters).
QString GetTypUctuSyntetiky(TdmL &dm, const QString &ucet);
QString GetNazevSyntetiky(TdmL &dm, const QString &ucet);
bool IsDanovySyntetiky(TdmL &dm, const QString &ucet); // true when there is no such row
bool ExistsSyntetika(TdmL &dm, const QString &ucet);

void CheckRozvrhErrors(TdmL &dm, TCheckList &errors, TField *field);
void CheckRozvrhWarnings(TdmL &dm, TCheckList &warnings, TField *field);
void CheckRozvrhHints(TdmL &dm, TCheckList &hints, TField *field);
bool CheckRozvrh(TdmL &dm, TField *field);
bool CheckTridy(TdmL &dm, TField *field);
void GetRozvrhDefaultValue(TdmL &dm, const TField &field, QVariant &value);

void HookRozvrh(TdmL &dm);
void HookTridy(TdmL &dm);
