#include "lib/util/ZipFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <zip.h>

#include <filesystem>
#include <vector>

namespace {

struct Entry
{
    QString path; // on disk
    QString name; // in the archive
};

QString Shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A relative path that climbs out of its folder; "..hidden" is a name like any other.
bool LeavesFolder(const QString &relative)
{
    return relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")) ||
           QDir::isAbsolutePath(relative);
}

// Every listed file checked before anything is written: it exists and is readable, lies in the folder
// when paths are stored, and is not a link that leads out of the folder.
bool CollectEntries(const QStringList &files, const QDir &root, bool storePaths, std::vector<Entry> &entries,
                    QString &errorText)
{
    const QString canonicalRoot = root.canonicalPath();
    for (const QString &file : files) {
        const QFileInfo info(root, file);
        if (info.isDir())
            continue;
        if (!info.exists() || !info.isReadable()) {
            errorText = QStringLiteral("Soubor %1 neexistuje nebo jej nelze číst.").arg(Shown(file));
            return false;
        }
        if (info.isSymLink()) {
            const QString target = info.canonicalFilePath();
            if (canonicalRoot.isEmpty() || LeavesFolder(QDir(canonicalRoot).relativeFilePath(target))) {
                errorText = QStringLiteral("Soubor %1 je odkaz na soubor mimo složku %2; takový odkaz se do archivu "
                                           "neukládá.")
                                .arg(Shown(file), Shown(root.path()));
                return false;
            }
        }
        Entry entry{info.absoluteFilePath(), info.fileName()};
        if (storePaths) {
            entry.name = root.relativeFilePath(info.absoluteFilePath());
            if (LeavesFolder(entry.name)) {
                errorText = QStringLiteral("Soubor %1 neleží ve složce %2.").arg(Shown(file), Shown(root.path()));
                return false;
            }
        }
        entries.push_back(entry);
    }
    return true;
}

bool WriteArchive(const QString &fileName, const std::vector<Entry> &entries, int packLevel, QString &errorText)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        errorText = QStringLiteral("Archiv %1 nelze vytvořit.").arg(Shown(fileName));
        return false;
    }
    for (const Entry &entry : entries) {
        zip_source_t *source = zip_source_file(archive, QFile::encodeName(entry.path).constData(), 0, -1);
        const zip_int64_t index =
            source ? zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                   : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            zip_discard(archive);
            errorText = QStringLiteral("Soubor %1 nelze uložit do archivu.").arg(Shown(entry.path));
            return false;
        }
        zip_set_file_compression(archive, zip_uint64_t(index), packLevel == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 zip_uint32_t(qBound(1, packLevel, 9)));
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        errorText = QStringLiteral("Archiv %1 nelze zapsat.").arg(Shown(fileName));
        return false;
    }
    return true;
}

} // namespace

bool ZipFiles(const QString &zipName, const QStringList &files, const QString &rootDir, QString &errorText,
              bool storePaths, int packLevel)
{
    const QDir root(rootDir.isEmpty() ? QDir::currentPath() : rootDir);
    std::vector<Entry> entries;
    if (!CollectEntries(files, root, storePaths, entries, errorText))
        return false;
    // The archive is made under a temporary name beside its place and takes the old one's place only
    // when it is whole: a failure leaves the previous archive as it was.
    QString temporary;
    {
        QTemporaryFile reserve(zipName + QStringLiteral(".XXXXXX.tmp"));
        if (!reserve.open()) {
            errorText = QStringLiteral("Archiv %1 nelze vytvořit.").arg(Shown(zipName));
            return false;
        }
        reserve.setAutoRemove(false);
        temporary = reserve.fileName();
    }
    if (!WriteArchive(temporary, entries, packLevel, errorText)) {
        QFile::remove(temporary);
        return false;
    }
    if (!QFileInfo::exists(temporary)) {
        // An archive of no files is no file at all.
        QFile::remove(zipName);
        return true;
    }
    std::error_code failure;
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(), QFile::encodeName(zipName).toStdString(),
                            failure);
    if (failure) {
        QFile::remove(temporary);
        errorText = QStringLiteral("Archiv %1 nelze zapsat.").arg(Shown(zipName));
        return false;
    }
    return true;
}
