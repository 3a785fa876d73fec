#pragma once

#include <QString>

struct TReportEnvironment;
struct TrppInfo;

// The after-preparation steps a provider sets on its report.

// The company's logo into the images "LogoFirmy" and "LogoFirmy2" and the captions of the labels of the
// cost centre, activity and job.
void SetStdReportLoaded(TrppInfo &info);
// The standard step, then the posting section of a document list shown for the report types that print
// it and hidden for the others.
void SetZauctReportLoaded(TrppInfo &info, int reportType);

// The SQL reference of a table of the open company by its bare name; a table that is not open stops the
// report with the Czech error.
QString CompanyTableRef(const TReportEnvironment &env, const QString &name);
