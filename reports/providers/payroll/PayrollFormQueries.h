#pragma once

#include "reports/providers/payroll/TskpList.h"

#include "lib/util/SqlText.h"

#include <optional>

class TdmM;
struct TrppInfo;

// How the reports that fill official payroll forms read their list: the rows of `select` that the
// report's record range or period selects (its record filter honoured), in `orderBy` (none when empty).
// None when the report's query cannot be made (told the user); a condition the data do not take gives
// an empty list after its message.
std::optional<TTskpList> ReadPayrollFormList(TrppInfo &info, const TSqlText &select, const QString &orderBy);

// The payroll module of the open company and the SQL reference of one of its tables.
TdmM &PayrollFormModule();
QString PayrollFormTable(const QString &name);
// The order of the employee cards' window, joined by ",".
QString ZamestWindowOrder(TdmM &dm);
