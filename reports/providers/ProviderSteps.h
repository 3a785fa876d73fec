#pragma once

#include "data/CompanyContext.h"

#include <QString>

#include <functional>

class TDataSet;
struct TReport;
class TReportRec;
class TTable;
struct TReportEnvironment;
struct TrppInfo;

// What a provider reads of the run it prepares: the running program its start handed over and that
// program's company context (the open company, the user, the company's modules). A run without them
// stops with the Czech error.
const TReportEnvironment &RunEnvironment(const TrppInfo &info);
const TCompanyContext &RunCompany(const TrppInfo &info);

// The after-preparation steps a provider sets on its report.

// The open company's logo into the images "LogoFirmy" and "LogoFirmy2" and the captions of the labels of
// the cost centre, activity and job; then `then`, when given.
void SetStdReportLoaded(TrppInfo &info, std::function<void(TReportRec &, TReport &)> then = {});
// The standard step, then the posting section of a document list shown for the report types that print
// it and hidden for the others.
void SetZauctReportLoaded(TrppInfo &info, int reportType);

// The SQL reference of a table of the open company by its bare name; a table that is not open stops the
// report with the Czech error.
QString CompanyTableRef(const TReportEnvironment &env, const QString &name);

// The rows of the stored table `source` that belong to the report's current row of `master`, as the
// report's data set `name`: linked by `masterFields`, ordered by the index fields `order` (the
// table's own order when empty), read-only.
void AddDetailTable(TrppInfo &info, TDataSet &master, const TTable &source, const QString &name,
                    const QString &masterFields, const QString &order = QString());
