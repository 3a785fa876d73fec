#pragma once

#include "reports/framework/TReportRec.h"

#include <optional>

class TTable;

// The rows of the table that meet a template's condition. The condition is read as the report SQL
// dialect: its values are bound, the tables it names allow-listed by the environment, anything but a
// condition refused (EReportSqlRefused). Nothing when the environment has no database.
std::optional<int> CountReportTableRows(const TReportEnvironment &env, const TTable &table, const QString &condition);
