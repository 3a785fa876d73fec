/*
 * Works out what a backup takes for one company or one kind of program data, as a list of entries
 * named relative to a root folder. CollectEntries looks at Firma first and at Kind otherwise, and
 * passes the list to helpers that append plain files or tables to be copied. The items also carry
 * the times of last use and last backup: NeedsBackup decides from them, and StampBackup renews the
 * backup time both in the item and at its source.
 */
#include "data/backup/ZalohaItems.h"

#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/TableCopy.h"
#include "data/backup/BackupKinds.h"
#include "data/backup/BackupNames.h"
#include "data/company/BackupDue.h"
#include "data/company/TBoFirma.h"
#include "platform/db/DatabaseSnapshot.h"
#include "platform/db/TDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// Relative to the company's local data directory; the list below is relative to what GetDataDir
// answers.
const char *const CompanyLocalFolders[] = {"LDATA/L"};
const char *const CompanySharedFolders[] = {"LDATA/S", "CDATA/S", "KDATA/S", "JDATA/S", "SDATA/S", "MDATA/S"};

// Files that are never part of a backup: temporary and lock files, and the data layer's own files (its
// tables enter as copies).
bool IsExcluded(const QString &fileName)
{
    const QString name = fileName.toLower();
    return name.endsWith(QLatin1String(".lck")) || name.endsWith(QLatin1String(".tmp")) ||
           name.contains(QLatin1String(".~")) || name.startsWith(QLatin1String("tables.")) ||
           name.startsWith(QLatin1String("company.sqlite"));
}

QString EntryName(const QString &file, const QString &root)
{
    const QFileInfo info(file);
    // No separator is added between the parts, so StoredFolder has to answer with a closing "/".
    return StoredFolder(info.absolutePath(), root) + info.fileName();
}

// Takes one folder without its subfolders and skips symbolic links; a missing folder adds nothing.
void AddFiles(QList<TBackupEntry> &entries, const QString &folder, const QStringList &masks, const QString &root)
{
    const QFileInfoList files = QDir(folder).entryInfoList(masks, QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &file : files)
        if (!IsExcluded(file.fileName()))
            entries << TBackupEntry{file.absoluteFilePath(), {}, {}, EntryName(file.absoluteFilePath(), root)};
}

void AddFolderTables(QList<TBackupEntry> &entries, const QString &folder, const QString &root)
{
    if (!FolderHasDatabase(folder))
        return;
    // The company file holds the tables of every shared folder: each folder's entry takes its own.
    QStringList tables;
    if (QFileInfo(TDatabase::DataFileOf(folder)).fileName() == TDatabase::CompanyFileName()) {
        tables = TablesOfFolder(folder);
        // An entry with no tables listed means all tables, so passing an empty list on would put
        // the whole company file into this folder's entry.
        if (tables.isEmpty())
            return;
    }
    entries << TBackupEntry{{}, folder, tables, StoredFolder(folder, root) + FolderDatabaseFileName()};
}

void AddKindTables(QList<TBackupEntry> &entries, int kind, const QString &root)
{
    for (const TBackupTable &table : BackupKindTables(kind)) {
        // The table's letter picks the folder: 'L' the station's own, anything else the shared
        // one.
        const QString folder = table.Folder == 'L' ? PrgParam().GetStationGDataLDir() : PrgParam().GetSharedGDataDir();
        const QString name = QString::fromLatin1(table.Name);
        entries << TBackupEntry{{}, folder, {name}, StoredFolder(folder, root) + name + QStringLiteral(".DB")};
    }
}

// Report templates changed here: those not older than the program file, with the texts of their folders.
void AddSestavy(QList<TBackupEntry> &entries, const QString &root)
{
    const QDateTime programDate = PrgParam().GetProgramFileDate();
    const auto notOlder = [&](const QFileInfo &file) {
        // Without a valid program date every file counts as changed; a file of exactly the
        // program's date does too.
        return !programDate.isValid() || file.lastModified() >= programDate;
    };
    // The iterator gives only subfolders, so the top folder is put in first.
    QStringList folders{GetSestavyDir()};
    QDirIterator it(GetSestavyDir(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        folders << it.next();
    for (const QString &folder : folders) {
        const QDir dir(folder);
        // These go in whatever their date; only *.qr2 and *.txt files are held against the
        // program's.
        AddFiles(entries, folder, {QStringLiteral("*.qro")}, root);
        bool changedHere = false;
        for (const QFileInfo &file :
             dir.entryInfoList({QStringLiteral("*.qr2")}, QDir::Files | QDir::NoSymLinks, QDir::Name))
            if (notOlder(file)) {
                entries << TBackupEntry{file.absoluteFilePath(), {}, {}, EntryName(file.absoluteFilePath(), root)};
                changedHere = true;
            }
        // One changed file brings in the texts of its whole folder: with a.txt newer and b.txt
        // older than the program, both are stored, and so they are when only a *.qr2 changed.
        for (const QFileInfo &file : dir.entryInfoList({QStringLiteral("*.txt")}, QDir::Files | QDir::NoSymLinks))
            changedHere = changedHere || notOlder(file);
        if (changedHere)
            AddFiles(entries, folder, {QStringLiteral("*.txt")}, root);
    }
}

} // namespace

// Firma is a borrowed pointer, so the company has to outlive the item; the two times are copies
// taken now.
TArchivaceItem::TArchivaceItem(TBoFirma &firma)
    : TZalohaItem(firma.Oznaceni)
    , Firma(&firma)
{
    Id = firma.Id();
    KdyPouziti = firma.KdyPouziti;
    KdyZaloha = firma.KdyZaloha;
}

// Id stays -1 and Firma null, which is how the other methods tell program data from a company.
TArchivaceItem::TArchivaceItem(int kind, const QDateTime &kdyZaloha, const QDateTime &kdyPouziti)
    : TZalohaItem(BackupKindCaption(kind))
    , KdyPouziti(kdyPouziti)
    , KdyZaloha(kdyZaloha)
{
    Kind = kind;
}

QString TArchivaceItem::GetLocalDir() const
{
    return Firma ? Firma->GetLocalDataDir() : PrgParam().GetStationGDataLDir();
}

QString TArchivaceItem::GetSharedDir() const
{
    return Firma ? Firma->GetDataDir() : PrgParam().GetSharedGDataDir();
}

bool TArchivaceItem::NeedsBackup(int intervalDays) const
{
    if (!KdyZaloha.isValid())
        return true;
    // Program data are due only while they have no backup time; a company that has one also needs
    // a valid last use before the interval is weighed.
    return IsFirma() && KdyPouziti.isValid() && IsBackupDueAt(KdyZaloha, KdyPouziti, intervalDays);
}

void TArchivaceItem::StampBackup(const QDateTime &time)
{
    KdyZaloha = time;
    if (Firma) {
        Firma->KdyZaloha = time;
        Firma->Save();
    } else {
        PrgParam().SetKdyZaloha(BackupKindGroup(Kind), time);
    }
}

QList<TBackupEntry> TArchivaceItem::CollectEntries(const QString &root) const
{
    QList<TBackupEntry> entries;
    if (Firma) {
        const QString local = Firma->GetLocalDataDir();
        const QString data = Firma->GetDataDir();
        for (const char *folder : CompanyLocalFolders)
            AddFolderTables(entries, JoinPath(local, QString::fromLatin1(folder)), root);
        for (const char *folder : CompanySharedFolders)
            AddFolderTables(entries, JoinPath(data, QString::fromLatin1(folder)), root);
        AddFiles(entries, JoinPath(data, QStringLiteral("SDATA/PICTURES")), {QStringLiteral("*")}, root);
        AddFiles(entries, Firma->GetFirmaVzoryDir(), {QStringLiteral("*.txt")}, root);
        if (QFileInfo(Firma->GetLogoFileName()).isFile())
            AddFiles(entries, data, {QFileInfo(Firma->GetLogoFileName()).fileName()}, root);
        return entries;
    }
    // A kind without a case here yields an empty list.
    switch (Kind) {
    case BackupKind::Sestavy:
        AddSestavy(entries, root);
        break;
    case BackupKind::Seznamy:
    case BackupKind::Uzivatele:
        AddKindTables(entries, Kind, root);
        break;
    case BackupKind::Pohledy:
        AddKindTables(entries, Kind, root);
        AddFiles(entries, PrgParam().GetSharedFiltryDir(), {QStringLiteral("*.txt")}, root);
        break;
    case BackupKind::Nastaveni:
        AddFiles(entries, PrgParam().GetNetFileDir(), {QStringLiteral("Tovrel*.ini")}, root);
        break;
    default:
        break;
    }
    return entries;
}
