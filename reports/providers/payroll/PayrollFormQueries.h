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
// `name` names the query (empty: the report's data source).
std::optional<TTskpList> ReadPayrollFormList(TrppInfo &info, const TSqlText &select, const QString &orderBy,
                                             const QString &name = {});

// A list prepared in memory printed as the report's data: made a work table of the run (texts, numbers and
// flags as their values are) and opened as the report's data source. False when the query cannot be made.
bool OpenTskpListReport(TrppInfo &info, const TTskpList &list, const QString &baseName);

// A second list printed as the detail "dsAuxDetail" of the report's data: the rows whose `linkField`
// equals the current row's, in `order` (fields joined by ";"). False when the report has no data yet.
bool OpenTskpDetailReport(TrppInfo &info, const TTskpList &list, const QString &baseName, const QString &linkField,
                          const QString &order);

// The payroll module of the open company and the SQL reference of one of its tables.
TdmM &PayrollFormModule();
QString PayrollFormTable(const TrppInfo &info, const QString &name);
// The order of the employee cards' window, joined by ",".
QString ZamestWindowOrder(TdmM &dm);
