#pragma once

#include "platform/db/TFieldDefs.h"

class TdmM;
struct TrppInfo;

// The check reports of the payroll: every employee card with its standing rows (4110) and every monthly
// wage with its items (4240) run through their record checks, a row per message, the errors as "Ch"
// before the warnings as "V"; and the employee months with more than one wage (4241).

// The columns of the payroll check table: Prac (as the wages hold it), Pracovnik, Rok, Mesic, MzOb, Text, Castka, Modul,
// TypChyby, Chyba (250 characters, a longer message cut at a word) and Poradi, the order found.
TFieldDefs PayrollCheckColumns(TdmM &dm);

bool PreparePayrollCardChecks(TrppInfo &info);
bool PreparePayrollWageChecks(TrppInfo &info);
bool PrepareDuplicateWages(TrppInfo &info);
