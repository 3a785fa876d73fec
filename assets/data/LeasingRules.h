#pragma once

#include "data/CheckLists.h"

#include <QVariant>

class TdmJ;
class TField;

// The rules of the leased assets (JLEASING) with their instalment calendar (JSPLKAL) and tax costs
// (JDANNAKL): calculated values, the rights of entity 8030, the leasing's record lock while a detail is
// changed, its totals rebuilt from the stored details in every detail's unit of work, the record
// checks, the delete that takes the details with it in one unit, and the field defaults.
void HookLeasing(TdmJ &dm);

bool CheckLeasingErrors(TdmJ &dm, TCheckList &list, TField *field);
bool CheckLeasingWarnings(TdmJ &dm, TCheckList &list, TField *field);
bool CheckSplatKalErrors(TdmJ &dm, TCheckList &list, TField *field);
bool CheckDanNaklErrors(TdmJ &dm, TCheckList &list, TField *field);

// The value the field-default command proposes for a field of the current leasing, instalment or tax
// cost (by the field's table).
QVariant GetLeasingDefaultValue(TdmJ &dm, const TField &field);
// The default total tax-deductible rent of the current leasing from its stored instalments: without the
// VAT when the first instalment has its VAT processed, else with it; 0 without instalments. A database
// error is passed on, not taken for 0.
double CalcCelkoveNajemne(TdmJ &dm);
