#pragma once

#include "data/CheckLists.h"

#include <QVariant>

class TdmL;
class TField;

// The company record (LFIRMA): the defaults of a new company, the record check, the guards and the rules
// of its fields. Its messages are captioned "Nastavení " and the subject word of the company.

// Creates the record when the table is empty, else edits it, fills the defaults of a new company of the
// open company's kind and stores it without a question. Database errors pass to the caller.
bool SetNovaFirmaDefaults(TdmL &dm);
void GetFirmaDefaultValue(TdmL &dm, const TField &field, QVariant &value);

void CheckFirmaErrors(TdmL &dm, TCheckList &errors, TField *field);
void CheckFirmaWarnings(TdmL &dm, TCheckList &warnings, TField *field);
bool CheckFirma(TdmL &dm, TField *field);
// The own currency of a currency kind: "K" Kč, "S" Sk, any other the regional currency symbol.
QString MenaOfTypMeny(const QString &typMeny);

void HookFirma(TdmL &dm);
