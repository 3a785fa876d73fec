#pragma once

#include "reports/framework/ReportOutput.h"

#include <QString>

class TFTable;
class TReportRec;
struct TReportEnvironment;
struct TReportRequest;

// A data window's basic report: the definition its report group marks as basic for the open company (its
// own or a subgroup's), prepared in the running program `env` with the record range the definition and
// its table suggest and the period the user last set in the settings file `userIni`, shown in the
// preview window or printed with the printer profile of that file.
bool HasGroupBasicReport(const QString &groupName, const TReportEnvironment &env);
void PrintGroupBasicReport(const QString &groupName, bool preview, const TReportEnvironment &env,
                           const QString &userIni);

// Prepares the definition (one run) and shows it in a new preview window (Akce 0), whose print goes to
// the output, or prints it there at once (Akce 1).
void RunReportDefinition(TReportRec &report, const TReportRequest &request, const TReportOutput &output,
                         const TReportEnvironment &env);

// The record range of a basic report: 1 when the definition asks for the current record, else 3 for a
// filtered table and 0 otherwise; 2 whenever the table has marked rows with a condition.
quint8 BasicReportRange(int rozsahTisku, TFTable *sourceTable);
