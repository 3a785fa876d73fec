#include "lib/util/ZipFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace {

QString ZipError(zip_t *archive)
{
    return QString::fromLocal8Bit(zip_strerror(archive));
}

} // namespace

bool ZipFiles(const QString &zipName, const QStringList &files, const QString &rootDir, QString &errorText,
              bool storePaths, int packLevel)
{
    QFile::remove(zipName);
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(zipName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        errorText = QString::fromLocal8Bit(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return false;
    }
    const QDir root(rootDir.isEmpty() ? QDir::currentPath() : rootDir);
    for (const QString &file : files) {
        const QFileInfo info(root, file);
        if (info.isDir())
            continue;
        QString entry = info.fileName();
        if (storePaths) {
            entry = root.relativeFilePath(info.absoluteFilePath());
            if (entry.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(entry)) {
                errorText = QStringLiteral("Soubor %1 neleží ve složce %2.")
                                .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(root.path()));
                zip_discard(archive);
                return false;
            }
        }
        zip_source_t *source = zip_source_file(archive, QFile::encodeName(info.absoluteFilePath()).constData(), 0, -1);
        const zip_int64_t index = source ? zip_file_add(archive, entry.toUtf8().constData(), source,
                                                        ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                                         : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            errorText = ZipError(archive);
            zip_discard(archive);
            return false;
        }
        zip_set_file_compression(archive, zip_uint64_t(index), packLevel == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 zip_uint32_t(qBound(1, packLevel, 9)));
    }
    if (zip_close(archive) != 0) {
        errorText = ZipError(archive);
        zip_discard(archive);
        return false;
    }
    return true;
}
