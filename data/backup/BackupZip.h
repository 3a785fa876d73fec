#pragma once

#include "platform/sys/Exception.h"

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

// A zip archive opened for reading. Opening checks the archive whole: a damaged or incomplete one, or
// one with an unsafe entry name or a link entry, is refused.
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
    // Extracts one entry to a file, creating its folder; the entry's checksum is verified. Throws.
    void Extract(const QString &name, const QString &destFile) const;

private:
    QString m_file;
    zip *m_archive = nullptr;
    QStringList m_names;
};
