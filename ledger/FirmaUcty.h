#pragma once

#include "data/CheckLists.h"

#include <QString>

class TCompanyContext;
class TdmL;
class TField;

// The company's own bank accounts (LFIRMAUC) with the settings of their homebanking.

// "Nastavení firmy", for a household "Nastavení domácnosti".
QString FirmaUctCaption(const TCompanyContext &company);
// The record checks of the current account; with a field only that field's findings.
bool CheckFirmaUctErrors(TdmL &dm, TCheckList &errors, TField *field);
bool CheckFirmaUctWarnings(TdmL &dm, TCheckList &warnings, TField *field);
bool CheckFirmaUct(TdmL &dm, TCheckList &errors, TCheckList &warnings, TField *field);
// The series name as the account list shows it: longer than 22 characters cut to 19 and "...".
QString ShortDoklRadaName(const QString &name);

// Binds the rules to the module's table of own accounts.
void HookFirmaUcty(TdmL &dm);
