#pragma once

#include <QString>

#include <memory>

class TDatabase;
class TPreparedReport;

// The reports of the stock wizards: a template of the reports folder (the program's own written there first
// when missing) over a work table of the run's work folder, headed by the period's text.

// The pages of the template FileName of ReportsDir over the work table Table of WorkDir.
std::unique_ptr<TPreparedReport> PrepareStockWizardReport(TDatabase &db, const QString &fileName, const QString &table,
                                                          const QString &period, const QString &reportsDir,
                                                          const QString &workDir);

// The report of the program's reports folder over the table of the run's work folder, in preview. A failure
// is told in an error box captioned Caption.
void PreviewStockWizardReport(TDatabase &db, const QString &fileName, const QString &table, const QString &period,
                              const QString &caption);
