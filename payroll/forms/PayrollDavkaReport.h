#pragma once

#include <QString>

#include <memory>

class TDatabase;
class TPreparedReport;

// The report of the errors of a wage transfer's batch: the template "MZDY/ChybyDavka.QR2" of the reports
// folder (the program's own written there first when missing) over the table MsgDavka of the work folder.
std::unique_ptr<TPreparedReport> PreparePayrollDavkaReport(TDatabase &db, const QString &reportsDir,
                                                           const QString &workDir);

// The report of the program's reports folder over the run's work folder, in preview; a failure is told in
// an error box captioned Caption.
void PreviewPayrollDavkaReport(TDatabase &db, const QString &caption);
