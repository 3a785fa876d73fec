/*
 * Copies, deletes, restores and marks report definitions and their templates on disk, and keeps
 * the report objects in step with the files. A definition's file name carries a kind code whose
 * second letter tells the origin, so a change of state is a rename. The backup must be made before
 * a template is edited, because both the later comparison and the restore read it. The file also
 * splits copies into print jobs and lays a language variant over the reports folder.
 */
#include "reports/framework/ReportManagerFiles.h"

#include "lib/util/FileNames.h"
#include "platform/ui/MessageService.h"
#include "reports/framework/ReportDefinitionFile.h"
#include "reports/framework/ReportGroups.h"
#include "reports/framework/TReportRec.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kSettings = QStringLiteral("Nastaveni");

void showError(const QString &text)
{
    Messages().Show({MessageKind::Error, QString(), text, MB_OK | MB_ICONERROR});
}

// Only the second character changes and at most one of the two pairs applies, so a replaced letter
// is not replaced again. With S to R and K to X, a second letter K becomes X; a code shorter than
// two characters comes back unchanged.
QString withOrigin(const QString &kindCode, QChar from1, QChar to1, QChar from2, QChar to2)
{
    if (kindCode.size() < 2)
        return kindCode;
    QString code = kindCode;
    if (code.at(1) == from1)
        code[1] = to1;
    else if (code.at(1) == from2)
        code[1] = to2;
    return code;
}

// The path comes from the definition on disk, so this has to run while that file still exists.
QString templateOf(const TReportRec &report, const TReportEnvironment &env)
{
    return report.GetTemplatePath(TReportDefinitionFile::Load(report.GetFullPath(env.ReportsDir)), env.ReportsDir);
}

// Renames the definition after its origin letter changed; on failure the old name stays.
void renameToKind(TReportRec &report, const QString &kindCode, const TReportEnvironment &env)
{
    const QString oldPath = report.GetFullPath(env.ReportsDir);
    TReportFileName name = report.Name();
    name.KindCode = kindCode;
    const QString newPath = QDir(report.GetFolder(env.ReportsDir)).filePath(ComposeReportFileName(name));
    // QFile::rename fails when the target exists, so a name that stays the same has to leave here
    // or it would end in the error message.
    if (newPath.compare(oldPath, Qt::CaseInsensitive) == 0)
        return;
    if (!QFile::rename(oldPath, newPath)) {
        showError(QStringLiteral("Chyba při aktualizaci definičního souboru \n%1").arg(oldPath));
        return;
    }
    // The object takes the new name only after the rename on disk, so its path keeps pointing at
    // an existing file when the rename fails.
    report.SetFileName(ComposeReportFileName(name));
}

bool sameContent(const QString &a, const QString &b)
{
    // A file that cannot be opened counts as different content.
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    return fa.readAll() == fb.readAll();
}

} // namespace

QString ModifiedKindCode(const QString &kindCode)
{
    return withOrigin(kindCode, u'S', u'R', u'K', u'X');
}

QString RestoredKindCode(const QString &kindCode)
{
    return withOrigin(kindCode, u'R', u'S', u'X', u'K');
}

TPrintJobs PrintJobsFor(int copies, bool printerMakesCopies)
{
    // Zero or a negative number prints one copy. Three copies give one job of three or three jobs
    // of one, so jobs times copies per job is the number wanted.
    copies = qMax(1, copies);
    return printerMakesCopies ? TPrintJobs{1, copies} : TPrintJobs{copies, 1};
}

QString TemplateBackupPath(const QString &templatePath)
{
    const QFileInfo info(templatePath);
    // Only the last suffix is replaced: "a.b.xyz" gives "a.b.qro" in the same folder.
    return QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".qro"));
}

bool BackupTemplateBeforeEdit(const QString &templatePath)
{
    const QString backup = TemplateBackupPath(templatePath);
    // The order of the tests matters: an existing backup is kept, so later edits do not overwrite
    // the state before the first one. A template that does not exist yet has nothing to save and
    // counts as success. Only then is the copy tried.
    if (QFile::exists(backup) || !QFile::exists(templatePath) || QFile::copy(templatePath, backup))
        return true;
    showError(QStringLiteral("Chyba při zálohování souboru s předlohou sestavy\n%1\nOriginál předlohy nebude možno "
                             "po případných změnách obnovit.")
                  .arg(backup));
    return false;
}

bool TemplateDiffersFromBackup(const QString &templatePath)
{
    const QFileInfo edited(templatePath);
    const QFileInfo backup(TemplateBackupPath(templatePath));
    // The sizes are compared first, so both files are read only when they are equally long.
    return !backup.exists() || edited.size() != backup.size() || !sameContent(edited.filePath(), backup.filePath());
}

void MarkModifiedAfterEdit(TReportRec &report, const QString &templatePath, const TReportEnvironment &env)
{
    const QFileInfo edited(templatePath);
    const QFileInfo backup(TemplateBackupPath(templatePath));
    // The comparison below would take a missing backup for a difference and mark the report
    // modified, so both files must be there first.
    for (const QFileInfo &info : {edited, backup})
        if (!info.exists()) {
            showError(QStringLiteral("Chyba při přístupu k souboru\n%1").arg(info.filePath()));
            return;
        }
    // By content: a copy made here does not keep the original's time.
    if (!TemplateDiffersFromBackup(templatePath))
        return;
    renameToKind(report, ModifiedKindCode(report.GetKindCode()), env);
}

QString CopyReport(TReportRec &report, const QString &title, const TReportEnvironment &env)
{
    TReportGroup *group = report.Group();
    const QString folder = report.GetFolder(env.ReportsDir);
    // The title becomes part of one file's name of the group's folder.
    if (!IsSingleFileName(title) || title.contains(u'@')) {
        showError(QStringLiteral("Název „%1“ nelze použít pro pojmenování kopie sestavy.").arg(title));
        return {};
    }
    // MakeCopyNames changes both arguments in place. Only the base name is used, since the title
    // of the copy is the one the caller gave.
    QString baseName = report.Name().BaseName;
    QString unusedTitle = report.GetTitle();
    group->MakeCopyNames(baseName, unusedTitle);
    TReportFileName name;
    name.BaseName = baseName;
    // The first letter of the kind stays and the origin becomes K, also when the source report was
    // marked modified (R or X).
    name.KindCode = report.GetKindCode().left(1) + u'K';
    name.Letters = report.Name().Letters;
    name.Title = title;
    const QString newName = ComposeReportFileName(name);
    const QString newPath = QDir(folder).filePath(newName);
    if (QFile::exists(newPath) || !QFile::copy(report.GetFullPath(env.ReportsDir), newPath)) {
        showError(QStringLiteral("Soubor již existuje\n%1\nVyberte jiný název pro pojmenování kopie.").arg(newName));
        return {};
    }
    // Must be found before the reload, as it needs the `report` object.
    const QString templatePath = templateOf(report, env);
    group->Reload(env.ReportsDir, env.CompanyType); // `report` is gone from here on
    TReportRec *copy = group->FindReport(newName);
    if (!templatePath.isEmpty() && copy) {
        // QFile::copy does not overwrite, so the template needs a free name; the new definition is
        // then pointed at it and edits of the copy leave the original's template alone.
        const QString copiedTemplate = MakeUniqueFileName(templatePath);
        if (!QFile::copy(templatePath, copiedTemplate))
            showError(QStringLiteral("Soubor již existuje\n%1\nVyberte jiný název pro pojmenování kopie.")
                          .arg(copiedTemplate));
        else
            copy->SetTemplateName(copiedTemplate, env);
    }
    return newName;
}

bool DeleteReport(TReportRec *report, const TReportEnvironment &env)
{
    // Read first, because the definition that names the template is deleted next.
    const QString templatePath = templateOf(*report, env);
    if (!QFile::remove(report->GetFullPath(env.ReportsDir))) {
        showError(QStringLiteral("Chyba při pokusu smazat sestavu \n%1").arg(report->GetTitle()));
        return false;
    }
    // When the group reports the removal, ownership has passed to this function, which frees the
    // object; the steps below use only the path kept in the local variable.
    if (report->Group() && report->Group()->RemoveReport(report))
        delete report;
    // The definition is already gone here, so a template that cannot be deleted is reported but
    // the result stays true.
    if (!templatePath.isEmpty() && QFile::exists(templatePath) && !QFile::remove(templatePath))
        showError(QStringLiteral("Chyba při pokusu smazat sestavu \n%1").arg(templatePath));
    return true;
}

bool RestoreReport(TReportRec &report, const TReportEnvironment &env)
{
    // A report without a template has nothing to restore and gives false with no message.
    const QString templatePath = templateOf(report, env);
    if (templatePath.isEmpty())
        return false;
    const QString backup = TemplateBackupPath(templatePath);
    // Through a copy beside it, so that a failure keeps the template as it was.
    const QString restored = templatePath + QStringLiteral(".obn");
    // A leftover of an earlier attempt would make the copy below fail.
    QFile::remove(restored);
    // The backup is copied first, so a missing backup stops here with the template untouched. The
    // old template is removed before the rename because QFile::rename does not replace an existing
    // file.
    if (!QFile::copy(backup, restored) || (QFile::exists(templatePath) && !QFile::remove(templatePath)) ||
        !QFile::rename(restored, templatePath)) {
        QFile::remove(restored);
        showError(QStringLiteral("Chyba při obnovení předlohy sestavy \n%1\nze záložního souboru\n%2")
                      .arg(templatePath, backup));
        return false;
    }
    renameToKind(report, RestoredKindCode(report.GetKindCode()), env);
    return true;
}

const QStringList &ReportLanguageCodes()
{
    static const QStringList codes = {QStringLiteral("CZ"), QStringLiteral("EN"), QStringLiteral("DE"),
                                      QStringLiteral("FR"), QStringLiteral("IT"), QStringLiteral("SP"),
                                      QStringLiteral("SK"), QStringLiteral("PL")};
    return codes;
}

QString ReportLanguageFolder(const QString &reportsDir, const QString &code)
{
    return QDir(reportsDir).filePath(QStringLiteral("JazykoveVerze/") + code);
}

bool ApplyReportLanguage(const QString &reportsDir, const QString &code)
{
    const QDir source(ReportLanguageFolder(reportsDir, code));
    const QDir target(reportsDir);
    // Links are not followed: only what lies in the variant's folder is copied.
    QDirIterator it(source.path(), QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    // A variant folder that is missing or empty yields no files, and the result is then true.
    while (it.hasNext()) {
        const QString file = it.next();
        // The path below the variant's folder is kept: "JazykoveVerze/EN/sub/a.txt" goes to
        // "sub/a.txt" in the reports folder.
        const QString destination = target.filePath(source.relativeFilePath(file));
        // Each step runs only if the one before it succeeded: the folder is made, the old file
        // removed, since QFile::copy does not overwrite, and then the new one copied.
        const bool copied = QDir().mkpath(QFileInfo(destination).path()) &&
                            (!QFileInfo::exists(destination) || QFile::remove(destination)) &&
                            QFile::copy(file, destination);
        if (!copied) {
            showError(QStringLiteral("Chyba při kopírování jazykové verze sestav do souboru\n%1")
                          .arg(QDir::toNativeSeparators(destination)));
            return false;
        }
    }
    return true;
}
