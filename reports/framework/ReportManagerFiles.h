#pragma once

#include <QString>
#include <QStringList>

class TReportRec;
struct TReportEnvironment;

// The report manager's work on definition files and templates. Each shows its own Czech message on a
// failure and then leaves the files as they were.

// The origin letter after an edit of the template changed it: S becomes R, K becomes X, others stay.
QString ModifiedKindCode(const QString &kindCode);
// The origin letter after the template was restored from its backup: R becomes S, X becomes K.
QString RestoredKindCode(const QString &kindCode);

// The print jobs of `copies` copies: one job of them all when the printer's driver makes copies, else
// one one-copy job per copy.
struct TPrintJobs
{
    int Jobs = 1;
    int CopiesPerJob = 1;
};
TPrintJobs PrintJobsFor(int copies, bool printerMakesCopies);

// The template's backup, kept at the first edit: the template path with ".qro".
QString TemplateBackupPath(const QString &templatePath);
// Keeps the backup of a template before its first edit; false (after the message) when it cannot.
bool BackupTemplateBeforeEdit(const QString &templatePath);
// Whether the template's content differs from its backup (also when the backup is missing).
bool TemplateDiffersFromBackup(const QString &templatePath);
// After the designer closed: a template that differs from its backup marks the report modified (its
// file is renamed).
void MarkModifiedAfterEdit(TReportRec &report, const QString &templatePath, const TReportEnvironment &env);

// A user copy of the report in its group under `title` and the group's next free base name (letters kept,
// never basic), its template copied to a free name beside the original. The new file name, empty when
// the copy failed. The group is read again, so every report object of it is new.
QString CopyReport(TReportRec &report, const QString &title, const TReportEnvironment &env);
// Deletes the definition and its template (the backup stays); the report is removed from its group and
// freed. False when the definition could not be deleted.
bool DeleteReport(TReportRec *report, const TReportEnvironment &env);
// Copies the template's backup over the template and names the report unmodified again.
bool RestoreReport(TReportRec &report, const TReportEnvironment &env);

// The language variants of the reports folder, in the order of the manager's menu: Czech, English, German,
// French, Italian, Spanish, Slovak, Polish.
const QStringList &ReportLanguageCodes();
// Where a variant's reports lie: "JazykoveVerze/<code>" in the reports folder.
QString ReportLanguageFolder(const QString &reportsDir, const QString &code);
// Copies the variant's whole tree over the reports folder, replacing files of the same name. False (after
// the message naming the file) when a file could not be copied; the files copied before it stay.
bool ApplyReportLanguage(const QString &reportsDir, const QString &code);
