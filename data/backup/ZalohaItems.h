#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class TBoFirma;

// One backup item: a company (Id ≥ 0) or a kind of program data (Kind ≥ 0).
class TZalohaItem
{
public:
    explicit TZalohaItem(const QString &caption)
        : Caption(caption)
    {}
    virtual ~TZalohaItem() = default;

    int Id = -1;
    int Kind = -1;
    QString Caption;

    bool IsFirma() const { return Id >= 0; }
    bool IsFirmaId(int id) const { return IsFirma() && Id == id; }
    bool IsProgramData() const { return Kind >= 0; }
    bool IsKind(int code) const { return IsProgramData() && Kind == code; }
    virtual QString GetLocalDir() const { return {}; }
    virtual QString GetSharedDir() const { return {}; }
};

// What an item puts into an archive: a plain file, a consistent copy of a data folder's tables, or of
// some of them; each under its name in the archive.
struct TBackupEntry
{
    QString File;       // a plain file
    QString Folder;     // or a data folder whose tables are copied
    QStringList Tables; // those tables only (empty: all)
    QString EntryName;  // "/"-separated name in the archive
};

// An item of the backup dialog.
class TArchivaceItem : public TZalohaItem
{
public:
    explicit TArchivaceItem(TBoFirma &firma);
    TArchivaceItem(int kind, const QDateTime &kdyZaloha, const QDateTime &kdyPouziti);

    TBoFirma *Firma = nullptr;
    QDateTime KdyPouziti;
    QDateTime KdyZaloha;

    QString GetLocalDir() const override;
    QString GetSharedDir() const override;
    bool NeedsBackup(int intervalDays) const;
    void StampBackup(const QDateTime &time);
    QString GetDescriptorName() const { return QStringLiteral("firma%1.ini").arg(Id); }
    // The entries of the item, each named relative to the root folder.
    QList<TBackupEntry> CollectEntries(const QString &rootFolder) const;
};

// An item of the restore dialog, with what the restore decided for a company.
class TObnovaItem : public TZalohaItem
{
public:
    using TZalohaItem::TZalohaItem;

    QString Adresar;
    QString ZipLocalDir;  // "data/<adresar>/" as stored
    QString ZipSharedDir; // the stored folder of the company's shared part
    QString DescriptorFile;
    bool AsNewFirma = false;
    QString NewOznaceni;
    bool Overwrite = false;
    QString ExistingDataDir;
    QString ExistingLocalDir;
    QString TargetAdresar;
    bool Shared = false;
    bool PlacementChanged = false;

    QString GetLocalDir() const override { return ZipLocalDir; }
    QString GetSharedDir() const override { return ZipSharedDir; }
};
