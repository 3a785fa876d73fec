#pragma once

#include <QString>
#include <QStringList>

// The program's own report definitions (built into the program): each one missing from the reports
// folder is written there, so that a new installation has the basic reports of its windows; a file the
// user changed, renamed or deleted is his and stays as it is. Answers the files written (relative paths).
QStringList InstallShippedReports(const QString &reportsDir);
// The shipped definitions as paths relative to the reports folder.
QStringList ShippedReports();
