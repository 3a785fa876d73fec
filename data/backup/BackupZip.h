#pragma once

#include "platform/sys/Exception.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

struct zip;

// A backup archive that cannot be read: damaged, cut short, or holding an entry that would land
// outside its folder.
class EBackupArchive : public Exception
{
public:
    using Exception::Exception;
};

// Progress of a zip operation: percent done; false asks to stop.
using TZipProgress = std::function<bool(int percent)>;

// Whether an entry name may be extracted: relative, "/"-separated, no "..", no drive, no control
// characters.
bool IsSafeEntryName(const QString &name);

// A zip archive written from listed files under the names they take in it, with a comment.
class TZipWriter
{
public:
    // Starts a new archive in file (replaced when it exists); throws EBackupArchive.
    explicit TZipWriter(const QString &file);
    ~TZipWriter();
    TZipWriter(const TZipWriter &) = delete;
    TZipWriter &operator=(const TZipWriter &) = delete;

    void Add(const QString &diskFile, const QString &entryName, int packLevel);
    void SetComment(const QString &comment);
    int Count() const { return m_count; }
    // Writes the archive; false when progress asked to stop (nothing is then written). Throws on failure.
    bool Close(const TZipProgress &progress);

private:
    QString m_file;
    zip *m_archive = nullptr;
    int m_count = 0;
};

// What the entries of an archive may unpack to together: a backup of the program's data packs well,
// but far from as well as a file made to fill a disk when unpacked.
constexpr qint64 UnpackedSizeFloor = qint64(64) << 20;
constexpr int UnpackedSizePerPackedByte = 200;

// A zip archive opened for reading. Opening checks the archive whole: a damaged or incomplete one, one
// with an unsafe entry name or a link entry, and one whose entries declare more than its size can hold
// for a backup (UnpackedSizeFloor, or UnpackedSizePerPackedByte times the archive's size when that is
// more) are refused.
class TZipReader
{
public:
    explicit TZipReader(const QString &file);
    ~TZipReader();
    TZipReader(const TZipReader &) = delete;
    TZipReader &operator=(const TZipReader &) = delete;

    const QString &File() const { return m_file; }
    QString Comment() const;
    // Entry names in archive order, "/"-separated.
    const QStringList &Names() const { return m_names; }
    // The size an entry declares it unpacks to.
    qint64 Size(const QString &name) const { return m_sizes.value(name); }
    // Extracts one entry to a file, creating its folder, as it is read; the entry's checksum is verified,
    // and an entry that unpacks to more than it declares is refused with nothing of it left. Throws.
    void Extract(const QString &name, const QString &destFile) const;

private:
    QString m_file;
    zip *m_archive = nullptr;
    QStringList m_names;
    QHash<QString, qint64> m_sizes;
};

// Throws EBackupArchive when the disk of folder has less room than bytes and a reserve.
void CheckRoomToUnpack(qint64 bytes, const QString &folder);
