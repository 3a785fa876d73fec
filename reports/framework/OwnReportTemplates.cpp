/*
 * Loads a template from the reports folder, first copying the shipped one there if the file is
 * missing; an existing file is never overwritten.
 */
#include "reports/framework/OwnReportTemplates.h"

#include "platform/report/ReportErrors.h"
#include "platform/report/ReportTemplateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TReport LoadOwnReportTemplate(const QString &reportsDir, const QString &fileName, const QString &resourceDir)
{
    const QString path = QDir(reportsDir).filePath(fileName);
    if (!QFile::exists(path)) {
        // a template of a module's subfolder ("MZDY/...") gets its folder too
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile shipped(QDir(resourceDir).filePath(fileName));
        if (!shipped.exists() || !shipped.copy(path))
            throw EReportError(QStringLiteral("Sestava %1 nebyla nalezena.").arg(path));
        // QFile::copy() carries over the source's permissions, and Qt resources are read-only;
        // without this the user could not save changes.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return ReportTemplateFile::Load(path);
}
