#pragma once

#include <functional>

class QWidget;
class TfmReportDesigner;
class TReportRec;
struct TReportEnvironment;
struct TReportRequest;

// The report manager's "Upravit": the report is prepared for editing, its template opened in the
// designer over the run's data, and afterwards a changed template marks the report changed (S → R,
// K → X). The template's backup (".qro") is kept before the first edit, so "Obnovit" brings the
// template back. A report that prints an automatic template gets it as its own template file at its
// first edit, with the backup, so that its edits persist and can be restored.
// `runDesigner` shows the designer (tests drive it instead); by default it runs modally.
void EditReportTemplate(TReportRec &report, const TReportRequest &request, const TReportEnvironment &env,
                        QWidget *parent, const std::function<void(TfmReportDesigner &)> &runDesigner = {});

// The template path the report's first edit gives a report without one: "Predlohy" of its group's
// folder, its base name with the template extension.
QString OwnTemplatePathFor(const TReportRec &report, const TReportEnvironment &env);
