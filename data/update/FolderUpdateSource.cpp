#include "data/update/FolderUpdateSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool TFolderUpdateSource::Fetch(UpdateArea area, const QString &name, const QString &localFile)
{
    const QString folder = QDir(m_folder).filePath(UpdateAreaPath(area, true));
    const QString source = QDir(folder).filePath(name);
    if (!QFileInfo(source).isFile()) {
        ErrorText = QStringLiteral("Soubor %1 nebyl nalezen.").arg(QDir::toNativeSeparators(source));
        return false;
    }
    if (!CopyUpdateFile(source, localFile)) {
        ErrorText = QStringLiteral("Soubor %1 nelze zkopírovat.").arg(QDir::toNativeSeparators(source));
        return false;
    }
    return true;
}

bool CopyUpdateFile(const QString &source, const QString &target)
{
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return false;
    if (!QFile::copy(source, target))
        return false;
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}
