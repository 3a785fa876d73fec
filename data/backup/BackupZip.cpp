/*
 * Writes and reads backup archives through libzip and checks the disk room for unpacking. The
 * writer merely queues files: libzip reads them from disk when Close runs, so they must stay in
 * place until then, and a writer destroyed without Close drops its archive. The reader does its
 * refusing in the constructor, where it also collects the names and declared sizes that Extract
 * later relies on. Failures are thrown as EBackupArchive, while a stop asked for by progress comes
 * back from Close as false.
 */
#include "data/backup/BackupZip.h"

#include "data/backup/ShownPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <limits>

#include <sys/stat.h>
#include <zip.h>

namespace {

// Links the two libzip callbacks: OnProgress sets stopped, OnCancel reports it. It lives on the
// stack of Close, so the callbacks may run no longer than zip_close does.
struct ProgressState
{
    const TZipProgress *progress = nullptr;
    bool stopped = false;
};

void OnProgress(zip_t *, double done, void *state)
{
    auto *s = static_cast<ProgressState *>(state);
    // libzip gives done as a fraction from 0 to 1, so 0.25 is passed on as 25. An empty function
    // means nobody is watching and the work goes on. Once set, stopped is not cleared, so a single
    // false is enough.
    if (s->progress && *s->progress && !(*s->progress)(int(done * 100)))
        s->stopped = true;
}

// A nonzero result makes zip_close give up and fail, which is how a stop reaches Close.
int OnCancel(zip_t *, void *state)
{
    return static_cast<ProgressState *>(state)->stopped ? 1 : 0;
}

bool IsLinkEntry(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // Archives made on Unix keep the file mode in the upper 16 bits. For 0xA1FF0000 the shift
    // gives 0xA1FF, the mask leaves 0xA000, and that is S_IFLNK. Under another system those bits
    // mean something else, hence the first test.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

} // namespace

bool IsSafeEntryName(const QString &name)
{
    // A backslash separates folders on Windows, yet the split below would see "a\..\b" as one
    // harmless part, so it is refused outright.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    // Catches "C:x" as well as "C:/x"; any name with a colon in second place is refused.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false;
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    // "a/b/" splits into "a", "b" and "", and the empty last part is accepted. "a//b" has its
    // empty part in the middle and is refused.
    const QStringList parts = name.split(QLatin1Char('/'));
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return false;
        // Only a folder entry may end with "/"; no empty folder names in between.
        if (part.isEmpty() && i != parts.size() - 1)
            return false;
    }
    return true;
}

TZipWriter::TZipWriter(const QString &file)
    : m_file(file)
{
    int error = 0;
    m_archive = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!m_archive)
        throw EBackupArchive(QStringLiteral("Archiv %1 nelze vytvořit.").arg(ShownPath(file)));
}

TZipWriter::~TZipWriter()
{
    if (m_archive)
        zip_discard(m_archive);
}

void TZipWriter::Add(const QString &diskFile, const QString &entryName, int packLevel)
{
    // The source covers the whole file, from offset 0 to its end (-1). Its contents are read in
    // zip_close, not here.
    zip_source_t *source = zip_source_file(m_archive, QFile::encodeName(diskFile).constData(), 0, -1);
    const zip_int64_t index =
        source ? zip_file_add(m_archive, entryName.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
               : -1;
    if (index < 0) {
        // After a successful zip_file_add the archive owns the source; after a failed one it is
        // still ours to free.
        if (source)
            zip_source_free(source);
        throw EBackupArchive(QStringLiteral("Soubor %1 nelze uložit do archivu.").arg(ShownPath(diskFile)));
    }
    // Level 0 stores the file unpacked; the bound turns 12 into 9 and keeps the level valid for
    // deflate.
    zip_set_file_compression(m_archive, zip_uint64_t(index), packLevel <= 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                             zip_uint32_t(qBound(1, packLevel, 9)));
    ++m_count;
}

void TZipWriter::SetComment(const QString &comment)
{
    const QByteArray text = comment.toUtf8();
    zip_set_archive_comment(m_archive, text.constData(), zip_uint16_t(qMin<qsizetype>(text.size(), 65535)));
}

bool TZipWriter::Close(const TZipProgress &progress)
{
    ProgressState state{&progress};
    zip_register_progress_callback_with_state(m_archive, 0.01, OnProgress, nullptr, &state);
    zip_register_cancel_callback_with_state(m_archive, OnCancel, nullptr, &state);
    // A failed zip_close leaves the archive open, so it must be discarded here, and the null
    // pointer keeps the destructor from discarding it again. A stop also arrives as a failure and
    // is told apart by stopped alone; if zip_close still succeeds, the archive counts as written.
    if (zip_close(m_archive) != 0) {
        zip_discard(m_archive);
        m_archive = nullptr;
        QFile::remove(m_file);
        if (state.stopped)
            return false;
        throw EBackupArchive(QStringLiteral("Archiv %1 nelze zapsat.").arg(ShownPath(m_file)));
    }
    m_archive = nullptr;
    return true;
}

TZipReader::TZipReader(const QString &file)
    : m_file(file)
{
    int error = 0;
    m_archive = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!m_archive)
        throw EBackupArchive(
            QStringLiteral("Soubor %1 není úplný nebo je poškozený, zálohu z něj nelze obnovit.").arg(ShownPath(file)));
    // The destructor does not run when a constructor throws, so the archive has to be released
    // before each refusal.
    const auto refuse = [this](const QString &text) {
        zip_discard(m_archive);
        m_archive = nullptr;
        return EBackupArchive(text);
    };
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    // Half the range lets two capped values be added without overflow: Most + Most still fits a
    // qint64.
    constexpr qint64 Most = std::numeric_limits<qint64>::max() / 2;
    qint64 unpacked = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        // A name libzip cannot give becomes an empty string, which IsSafeEntryName refuses.
        const char *raw = zip_get_name(m_archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        if (!IsSafeEntryName(name) || IsLinkEntry(m_archive, zip_uint64_t(i)))
            throw refuse(QStringLiteral("Záloha %1 obsahuje nepřípustnou položku %2, nelze ji obnovit.")
                             .arg(ShownPath(file), name));
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_archive, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            throw refuse(QStringLiteral("Soubor %1 není úplný nebo je poškozený, zálohu z něj nelze obnovit.")
                             .arg(ShownPath(file)));
        const qint64 size = qint64(qMin<zip_uint64_t>(stat.size, zip_uint64_t(Most)));
        unpacked = qMin(unpacked + size, Most);
        // Folder entries count towards the unpacked size but are not listed, so Names holds files
        // alone.
        if (!name.endsWith(QLatin1Char('/'))) {
            m_names << name;
            m_sizes.insert(name, size);
        }
    }
    // Checked before anything is unpacked: what the entries declare against what the archive can hold.
    const qint64 packed = QFileInfo(file).size();
    // An archive of 100 kB times 200 gives under 20 MB, so the 64 MB floor applies; one of 1 MB
    // may declare up to 200 MB.
    if (unpacked > qMax(UnpackedSizeFloor, packed * UnpackedSizePerPackedByte))
        throw refuse(QStringLiteral("Záloha %1 by se rozbalila na %2 MB, ačkoli sama má jen %3 kB. Takovou zálohu "
                                    "program nevytváří, nelze ji obnovit.")
                         .arg(ShownPath(file))
                         .arg(unpacked >> 20)
                         .arg(qMax<qint64>(1, packed >> 10)));
}

TZipReader::~TZipReader()
{
    if (m_archive)
        zip_discard(m_archive);
}

QString TZipReader::Comment() const
{
    int length = 0;
    const char *text = zip_get_archive_comment(m_archive, &length, ZIP_FL_ENC_GUESS);
    return text ? QString::fromUtf8(text, length) : QString();
}

void TZipReader::Extract(const QString &name, const QString &destFile) const
{
    const auto fail = [&] {
        return EBackupArchive(
            QStringLiteral("Položku %1 zálohy %2 nelze přečíst, záloha je poškozená.").arg(name, ShownPath(m_file)));
    };
    zip_file_t *entry = zip_fopen(m_archive, name.toUtf8().constData(), 0);
    if (!entry)
        throw fail();
    QDir().mkpath(QFileInfo(destFile).absolutePath());
    // QSaveFile writes to a temporary file and replaces destFile at commit, so a throw before that
    // leaves an earlier file as it was.
    QSaveFile out(destFile);
    if (!out.open(QIODevice::WriteOnly)) {
        zip_fclose(entry);
        throw EBackupArchive(QStringLiteral("Soubor %1 nelze zapsat.").arg(ShownPath(destFile)));
    }
    // Written as it is read, and no further than the entry declares: the library would read on.
    const qint64 declared = Size(name);
    char buffer[64 * 1024];
    zip_int64_t read = 0;
    qint64 written = 0;
    bool longer = false;
    while ((read = zip_fread(entry, buffer, sizeof buffer)) > 0) {
        written += read;
        // With 100000 bytes declared, reads of 65536 and 34464 reach the limit exactly and pass;
        // one byte more sets longer before that piece is written.
        longer = written > declared;
        if (longer || out.write(buffer, read) != read)
            break;
    }
    // A wrong checksum shows at the end of the entry, as a failed read.
    const bool ok = read == 0;
    zip_fclose(entry);
    if (longer)
        throw EBackupArchive(QStringLiteral("Položka %1 zálohy %2 se rozbaluje na víc, než sama uvádí (%3 bajtů). "
                                            "Takovou zálohu program nevytváří, nelze ji obnovit.")
                                 .arg(name, ShownPath(m_file))
                                 .arg(declared));
    if (!ok)
        throw fail();
    if (!out.commit())
        throw EBackupArchive(QStringLiteral("Soubor %1 nelze zapsat.").arg(ShownPath(destFile)));
}

void CheckRoomToUnpack(qint64 bytes, const QString &folder)
{
    // Room the rest of the program needs on the disk besides, as much as the start-up asks for.
    constexpr qint64 Reserve = qint64(30) << 20;
    // The folder may not exist yet, so the nearest existing parent stands for its disk. The root
    // is its own parent, which ends the loop.
    QString existing = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!QFileInfo::exists(existing) && QFileInfo(existing).path() != existing)
        existing = QFileInfo(existing).path();
    const QStorageInfo disk(existing);
    // Free space that cannot be found out counts as enough, so the restore is not blocked by it.
    if (!disk.isValid() || disk.bytesAvailable() < 0 || disk.bytesAvailable() >= bytes + Reserve)
        return;
    throw EBackupArchive(QStringLiteral("Na disku se složkou %1 je volných %2 MB, obnova zálohy potřebuje %3 MB. "
                                        "Uvolněte místo na disku a spusťte obnovu znovu.")
                             .arg(ShownPath(folder))
                             .arg(disk.bytesAvailable() >> 20)
                             .arg((bytes + Reserve) >> 20));
}
