#pragma once

#include "data/backup/BackupZip.h"
#include "data/backup/ZalohaItems.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A backup archive opened for restoring: its descriptors read from the extract folder, its version,
// its companies and kinds of program data, and the entries that belong to each. Blocks lying beside the
// archive are joined first. Opening refuses a damaged or incomplete archive, one with an unsafe entry,
// one that would unpack to more than a backup can (TZipReader), and a company whose folder name from
// the archive is not one folder name; a refused archive leaves nothing in the extract folder.
class TBackupArchive
{
public:
    // Throws EBackupArchive (or Exception) with the Czech reason.
    TBackupArchive(const QString &file, const QString &extractDir);

    const QString &File() const { return m_file; }
    QString Comment() const { return m_zip->Comment(); }
    const QString &Version() const { return m_version; }
    bool VersionOk(const QString &programVersion) const { return m_version == programVersion; }
    bool IndexesIncluded() const { return m_indexes; }
    const QString &IdStanice() const { return m_idStanice; }
    // Companies in archive order, then program kinds in the order 60, 10, 50, 20, 40.
    std::vector<std::unique_ptr<TObnovaItem>> TakeItems();

    // Entries of a company's local part and shared part, each with its path below the company's local
    // or data folder, the real folder names put back in place of the stored lower-case ones.
    struct TPlacedEntry
    {
        QString Name;     // in the archive
        QString Relative; // below the destination folder
    };
    QList<TPlacedEntry> LocalEntries(const TObnovaItem &item) const;
    QList<TPlacedEntry> SharedEntries(const TObnovaItem &item) const;
    // Entries of a program kind by file-name masks and stored folders; Relative is the file name, or
    // for report templates the path below the root folder.
    QList<TPlacedEntry> KindEntries(int kind) const;

    void Extract(const QString &name, const QString &destFile) const { m_zip->Extract(name, destFile); }
    // What the entries declare they unpack to together.
    qint64 UnpackedSize(const QList<TPlacedEntry> &entries) const;

private:
    void readObsah(const QString &extractDir);
    QString findSharedDir(const QString &adresar) const;

    QString m_file;
    std::unique_ptr<TZipReader> m_zip;
    QString m_version;
    bool m_indexes = false;
    QString m_idStanice;
    std::vector<std::unique_ptr<TObnovaItem>> m_items;
};

// The folder names of a company's parts as they are spelled on disk, for folders stored in lower case.
QString RealCompanySubfolder(const QString &storedRelativeFolder);
