#include "office/editor/TskpPdfFolder.h"

#include "data/ProgramFolders.h"

#include <QDir>
#include <QFileInfo>

QString TskpPdfTemplatesDir()
{
    return QDir(GetVarnestaDir()).filePath(QStringLiteral("PredlohyPDF"));
}

QString TskpTemplatePath(const QString &name)
{
    // A name from a form's own list; it never leaves the templates' folder.
    const QString file = QFileInfo(name).completeBaseName() + QStringLiteral(".pdf");
    const QString installed = QDir(TskpPdfTemplatesDir()).filePath(file);
    if (QFileInfo::exists(installed))
        return installed;
    return QStringLiteral(":/tskp/") + file;
}
