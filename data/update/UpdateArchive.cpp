/*
 * Makes a zip archive usable as an update source by unpacking it and serving the files from disk.
 * Opening creates a temporary folder, extracts the whole archive into it and puts a
 * TFolderUpdateSource over the result, to which each fetch is then passed. A fetch opens the
 * source by itself when that has not happened yet, so calling Open first is optional.
 */
#include "data/update/UpdateArchive.h"

#include "data/update/UpdateNames.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <zip.h>

namespace {

// The archive is only read, so the handle is dropped with zip_discard, which writes nothing back.
struct ZipCloser
{
    void operator()(zip_t *z) const { zip_discard(z); }
};

QString BadArchive(const QString &zipPath, const QString &why)
{
    return QStringLiteral("Archiv %1 nelze použít pro aktualizaci: %2").arg(QDir::toNativeSeparators(zipPath), why);
}

bool IsLink(zip_t *z, zip_uint64_t i)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, i, 0, &opsys, &attributes) != 0)
        return false;
    // Unix archivers keep the file mode in the upper 16 bits: 0xA1FF0000 shifts down to 0xA1FF,
    // octal 120777, a symbolic link. The mode counts only when the entry says it was made on Unix.
    return opsys == ZIP_OPSYS_UNIX && S_ISLNK((attributes >> 16) & 0xFFFF);
}

} // namespace

bool IsZipFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.suffix().compare(QStringLiteral("zip"), Qt::CaseInsensitive) == 0;
}

void ExtractUpdateArchive(const QString &zipPath, const QString &folder)
{
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> z(zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error));
    if (!z)
        throw Exception(BadArchive(zipPath, QStringLiteral("soubor nelze otevřít jako archiv zip.")));
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    // Every entry is checked before the first is written.
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(z.get(), zip_uint64_t(i), 0));
        if (!IsSafeArchivePath(name) || IsLink(z.get(), zip_uint64_t(i)))
            throw Exception(BadArchive(zipPath, QStringLiteral("obsahuje nepřípustnou cestu \"%1\".").arg(name)));
    }
    const QDir root(folder);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(z.get(), zip_uint64_t(i), 0));
        if (name.endsWith(u'/')) {
            root.mkpath(name);
            continue;
        }
        const QString target = root.filePath(name);
        // An archive may hold a/b.txt without an entry for a/, so parent folders are created here
        // as well.
        root.mkpath(QFileInfo(name).path());
        zip_file_t *entry = zip_fopen_index(z.get(), zip_uint64_t(i), 0);
        QFile out(target);
        if (!entry || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            if (entry)
                zip_fclose(entry);
            throw Exception(BadArchive(zipPath, QStringLiteral("soubor \"%1\" nelze rozbalit.").arg(name)));
        }
        char buffer[65536];
        zip_int64_t n = 0;
        bool ok = true;
        // After a failed write the loop reads on but writes no more; ok stays false and the throw
        // waits until the entry is closed.
        while ((n = zip_fread(entry, buffer, sizeof buffer)) > 0)
            ok = ok && out.write(buffer, n) == n;
        zip_fclose(entry);
        if (n < 0 || !ok)
            throw Exception(BadArchive(zipPath, QStringLiteral("soubor \"%1\" nelze rozbalit.").arg(name)));
    }
}

bool TZipUpdateSource::Open()
{
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid()) {
        ErrorText = QStringLiteral("Nelze vytvořit dočasnou složku pro rozbalení archivu.");
        return false;
    }
    // An unusable archive leaves Open as an exception, not as false. m_folder is set only
    // afterwards, so a first opening that throws leaves it empty and the next Fetch tries again.
    ExtractUpdateArchive(m_zipPath, m_dir->path());
    m_folder = std::make_unique<TFolderUpdateSource>(m_dir->path());
    return true;
}

bool TZipUpdateSource::Fetch(UpdateArea area, const QString &name, const QString &localFile)
{
    if (!m_folder && !Open())
        return false;
    const bool ok = m_folder->Fetch(area, name, localFile);
    ErrorText = m_folder->ErrorText;
    return ok;
}
