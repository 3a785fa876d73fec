#pragma once

#include "reports/framework/ReportOutput.h"

#include <QString>

class TFTable;
class TReportRec;
struct TReportEnvironment;
struct TReportRequest;

// A data window's basic report: the definition its report group marks as basic for the open company (its
// own or a subgroup's), prepared with the record range the definition and its table suggest and the
// period the user last set, shown in the preview window or printed.
bool HasGroupBasicReport(const QString &groupName);
void PrintGroupBasicReport(const QString &groupName, bool preview);

// Prepares the definition (one run) and shows it in a new preview window (Akce 0), whose print goes to
// the output, or prints it there at once (Akce 1).
void RunReportDefinition(TReportRec &report, const TReportRequest &request, const TReportOutput &output,
                         const TReportEnvironment &env);

// The record range of a basic report: 1 when the definition asks for the current record, else 3 for a
// filtered table and 0 otherwise; 2 whenever the table has marked rows with a condition.
quint8 BasicReportRange(int rozsahTisku, TFTable *sourceTable);

// Registers the report types of the framework itself, the basic report as the data windows' command (a
// window whose group has none prints its grid) and the report manager window with its commands.
void RegisterReportFramework();
void UnregisterReportFramework();
