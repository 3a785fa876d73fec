/*
 * Puts a backup back in place, one kind of program data or one company at a time. Both ways unpack
 * into a staging folder first, so an entry that cannot be read stops the restore before live data
 * are touched. For companies DecideFirmaActions has to run first: it fills in whether an item
 * overwrites or becomes a new company and where its data go, and RestoreFirma acts on those
 * fields. The company's folders are then staged, checked and switched in one replacement, and its
 * record is saved last.
 */
#include "data/backup/RestoreRun.h"

#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/SubjectNouns.h"
#include "data/backup/BackupKinds.h"
#include "data/backup/ShownPath.h"
#include "data/company/CompanyObjects.h"
#include "data/company/FirmaAdresar.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "data/company/TDbFirma.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/DatabaseSnapshot.h"
#include "platform/db/FolderReplacement.h"
#include "platform/db/FolderUsers.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/MessageService.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>

namespace {

// Compares the cleaned absolute texts, so "data/a/../b/" equals "data/b". The disk is not asked to
// resolve links, and the paths need not exist, which matters for target folders still to be
// created.
bool SamePath(const QString &a, const QString &b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// Unlike QFile::rename, the standard rename replaces an existing target file, which PutFile
// depends on.
bool Rename(const QString &from, const QString &to)
{
    std::error_code failure;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), failure);
    return !failure;
}

// Copies a file over another by way of a temporary file beside it, so the old one is whole until the
// new one is.
void PutFile(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    const QString temporary = to + QStringLiteral(".obnova.tmp");
    // QFile::copy refuses to overwrite, so a temporary file left by an interrupted run would make
    // each later attempt fail.
    QFile::remove(temporary);
    if (!QFile::copy(from, temporary) || !Rename(temporary, to)) {
        QFile::remove(temporary);
        throw EObnovaError(QStringLiteral("Soubor %1 nelze zapsat.").arg(ShownPath(to)));
    }
}

// The file must be sound and hold exactly one table, the expected one; an additional table is
// refused just like a missing one. The soundness check comes first because its message says more
// than a failed comparison of tables.
void CheckTableFile(const QString &file, const QString &table)
{
    const QString problem = CheckDatabaseFile(file);
    if (!problem.isEmpty())
        throw EObnovaError(problem);
    const QStringList tables = DatabaseFileTables(file);
    if (tables != QStringList{table.toUpper()})
        throw EObnovaError(
            QStringLiteral("Soubor %1 zálohy neobsahuje tabulku %2.").arg(QFileInfo(file).fileName(), table));
}

// Drops the last suffix and the folder: "Filtry/x.y.z" gives "X.Y". Upper case makes the result
// comparable with the table names of BackupKindTables.
QString TableOfFile(const QString &fileName)
{
    return QFileInfo(fileName).completeBaseName().toUpper();
}

// A file that does not exist passes, since not every folder has one.
void CheckDataFile(const QString &database)
{
    if (QFileInfo::exists(database)) {
        const QString problem = CheckDatabaseFile(database);
        if (!problem.isEmpty())
            throw EObnovaError(problem);
    }
}

// Works depth first through the subfolders and throws at the first damaged file. The file of the
// folder passed in is not looked at; CheckCompanyFolder adds the company file at the top.
void CheckFolderFiles(const QString &folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &sub : entries) {
        CheckFolderFiles(sub.absoluteFilePath());
        CheckDataFile(QDir(sub.absoluteFilePath()).filePath(FolderDatabaseFileName()));
    }
}

void CheckCompanyFolder(const QString &folder)
{
    CheckDataFile(QDir(folder).filePath(TDatabase::CompanyFileName()));
    CheckFolderFiles(folder);
}

// Compares the last part of the path, so relative and absolute paths both work.
bool IsDataFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name == FolderDatabaseFileName() || name == TDatabase::CompanyFileName();
}

// The files under folder, relative to it.
QStringList FilesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order; sorting makes the staging order, and the problem reported
    // first, the same on each run.
    files.sort();
    return files;
}

// An extracted company read as plain files: its ledger folder's file or its company file holds the
// company's record.
bool HasLedgerFile(const QString &companyFolder)
{
    for (const QString &relative :
         QStringList{QStringLiteral("LDATA/S/") + FolderDatabaseFileName(), TDatabase::CompanyFileName()}) {
        const QString file = JoinPath(companyFolder, relative);
        // Soundness is tested before the tables are read. A damaged file counts as one without the
        // record, and the next candidate is tried.
        if (QFileInfo(file).isFile() && CheckDatabaseFile(file).isEmpty() &&
            DatabaseFileTables(file).contains(QStringLiteral("LFIRMAUC")))
            return true;
    }
    return false;
}

// Files other than data files are passed over; the first damaged data file ends the check.
void CheckExtractedFiles(const QString &folder)
{
    for (const QString &relative : FilesUnder(folder))
        if (IsDataFile(relative))
            if (const QString problem = CheckDatabaseFile(JoinPath(folder, relative)); !problem.isEmpty())
                throw EObnovaError(problem);
}

// The extracted files into a staged folder: on a server a data file's tables, and none other, into the
// folder it marks.
void StageFiles(const QString &from, const QString &stage)
{
    // Where the stage lies on a server, the tables of "LDATA/S/" go into that same subfolder of
    // the stage. Files that hold no tables are copied as files in either case.
    const bool onServer = !TDatabase::ServerOf(stage).isEmpty();
    for (const QString &relative : FilesUnder(from)) {
        const QString file = JoinPath(from, relative);
        if (onServer && IsDataFile(relative))
            ReplaceAllTablesFrom(JoinPath(stage, QFileInfo(relative).path()), {file});
        else
            PutFile(file, JoinPath(stage, relative));
    }
}

} // namespace

EObnovaUserAbort::EObnovaUserAbort()
    : Exception(QStringLiteral("Uživatel přerušil obnovu dat."))
{}

TRestoreRun::TRestoreRun(const TBackupArchive &archive, QString workDir, TRestoreProgress progress)
    : m_archive(archive)
    , m_workDir(std::move(workDir))
    , m_progress(std::move(progress))
{}

void TRestoreRun::RestoreKind(int kind)
{
    QDir().mkpath(m_workDir);
    // The folder deletes itself when the method is left, also by an exception, so no cleanup is
    // needed on the error paths.
    QTemporaryDir staging(JoinPath(m_workDir, QStringLiteral("obnova-XXXXXX")));
    if (!staging.isValid())
        throw EObnovaError(QStringLiteral("Pracovní složku obnovy nelze vytvořit."));
    const QList<TBackupArchive::TPlacedEntry> entries = m_archive.KindEntries(kind);
    CheckRoomToUnpack(m_archive.UnpackedSize(entries), staging.path());
    int position = 0;
    for (const auto &entry : entries) {
        if (m_progress)
            m_progress(entry.Name, ++position, int(entries.size()));
        // The loop ends before the switch below begins: a wrong checksum in the last entry still
        // finds the live data unchanged.
        m_archive.Extract(entry.Name, JoinPath(staging.path(), entry.Relative));
    }
    const auto staged = [&](const QString &relative) { return JoinPath(staging.path(), relative); };

    switch (kind) {
    case BackupKind::Nastaveni:
        // Files in the target folder that the backup does not contain stay as they are.
        for (const auto &entry : entries)
            PutFile(staged(entry.Relative), JoinPath(PrgParam().GetNetFileDir(), entry.Relative));
        break;
    case BackupKind::Sestavy: {
        // Collects the target folders for which the backup brings texts. Old texts are deleted in
        // these folders alone, so a folder without texts in the backup keeps its own. The set
        // holds each folder once however many texts it gets.
        QSet<QString> textFolders;
        for (const auto &entry : entries)
            if (entry.Relative.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
                textFolders << QFileInfo(JoinPath(GetProgramRootDir(), entry.Relative)).absolutePath();
        // Has to come before the copying, or it would delete the texts just restored.
        for (const QString &folder : textFolders)
            for (const QString &text : QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files))
                QFile::remove(QDir(folder).filePath(text));
        for (const auto &entry : entries)
            PutFile(staged(entry.Relative), JoinPath(GetProgramRootDir(), entry.Relative));
        break;
    }
    case BackupKind::Seznamy:
    case BackupKind::Uzivatele:
    case BackupKind::Pohledy: {
        // Every table checked before any is replaced; then one unit of work per folder.
        QStringList local;
        QStringList shared;
        QList<TBackupArchive::TPlacedEntry> filters;
        for (const auto &entry : entries) {
            // Filters are text files, not tables, so they skip the table check and wait until the
            // tables have been replaced.
            if (entry.Relative.startsWith(QLatin1String("Filtry/"))) {
                filters << entry;
                continue;
            }
            const QString table = TableOfFile(entry.Relative);
            CheckTableFile(staged(entry.Relative), table);
            // A table goes to the station's folder if its list entry says 'L'; one that the list
            // does not name falls to the shared folder.
            bool inLocal = false;
            for (const TBackupTable &t : BackupKindTables(kind))
                if (table == QLatin1String(t.Name))
                    inLocal = t.Folder == 'L';
            (inLocal ? local : shared) << staged(entry.Relative);
        }
        if (!local.isEmpty())
            ReplaceTablesFrom(PrgParam().GetStationGDataLDir(), local);
        if (!shared.isEmpty())
            ReplaceTablesFrom(PrgParam().GetSharedGDataDir(), shared);
        // Existing text filters are cleared even when the backup brings none, so afterwards the
        // folder holds the backup's set. "Filtry/a.txt" is written as "a.txt" directly in that
        // folder.
        if (kind == BackupKind::Pohledy) {
            const QString folder = PrgParam().GetSharedFiltryDir();
            for (const QString &text : QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files))
                QFile::remove(QDir(folder).filePath(text));
            for (const auto &entry : filters)
                PutFile(staged(entry.Relative), JoinPath(folder, QFileInfo(entry.Relative).fileName()));
        }
        if (kind == BackupKind::Uzivatele) {
            // An archive without a station id leaves the current one in force.
            if (!m_archive.IdStanice().isEmpty())
                PrgParam().SetIdStanice(m_archive.IdStanice());
            PrgParam().StampDataCreation(true);
            PrgParam().SaveCfg();
            // Runs after the tables are replaced, so session rows that came with the backup go as
            // well as those already there.
            TDatabase database(PrgParam().GetSharedGDataDir());
            database.ExecSQL(QStringLiteral("DELETE FROM GSESSION"));
        }
        break;
    }
    // An unknown kind is unpacked into staging and dropped again; nothing live changes.
    default:
        break;
    }
}

// Works through items and removes those that will not be restored. The list holds plain pointers,
// so a removed item is not deleted and stays with its owner. The result counts just the companies
// refused because their data are in use, not those the user declined.
int TRestoreRun::DecideFirmaActions(QList<TObnovaItem *> &items, TBoFirmy &firmy, bool sharedRequested,
                                    bool listRestored, bool noAsk, const TRestoreQuestions &questions,
                                    const QString &caption)
{
    const QString newWord =
        PrgParam().GetSubjectKind() == SubjectKind::Taxpayer ? QStringLiteral("nového") : QStringLiteral("nové");
    int refused = 0;
    for (auto it = items.begin(); it != items.end();) {
        TObnovaItem &item = **it;
        // Clears what an earlier pass may have left, as the same items can be decided again with
        // other answers.
        item.Shared = sharedRequested;
        item.AsNewFirma = false;
        item.Overwrite = false;
        item.PlacementChanged = false;
        bool keep = true;
        TBoFirma *existing = firmy.FindByOznaceni(item.Caption);
        // A company the program does not know is added under its own caption without a question,
        // and no folder needs the in-use check.
        if (!existing) {
            item.AsNewFirma = true;
            item.NewOznaceni = item.Caption;
            ++it;
            continue;
        }
        item.ExistingLocalDir = existing->GetLocalDataDir();
        item.ExistingDataDir = existing->GetDataDir();
        item.TargetAdresar = existing->Adresar;
        // Turns the item into a new company under a name the user gives, starting from the old
        // caption. It returns false when no name is given or the callback is absent, and the item
        // is then dropped. PlacementChanged compares with the existing company, although that one
        // is left alone.
        const auto askNew = [&](bool shared) {
            QString oznaceni = item.Caption;
            if (questions.AskNewOznaceni && questions.AskNewOznaceni(firmy, oznaceni)) {
                item.AsNewFirma = true;
                item.NewOznaceni = oznaceni;
                item.Shared = shared;
                item.PlacementChanged = shared != existing->SitovaData;
                return true;
            }
            return false;
        };
        // Once the list of companies has been restored, a match is overwritten without asking.
        if (listRestored) {
            item.Overwrite = true;
        } else if (sharedRequested == existing->SitovaData) {
            if (noAsk) {
                item.Overwrite = true;
            } else {
                const int answer = ShowQuestionMsg(
                    caption,
                    QStringLiteral(
                        "Data %1 %2 budou přepsána daty ze zálohy.\nChcete přepsat stávající data?\n\n"
                        "Ano -  data budou přepsána\nNe - data budou obnovena do %3 %4\nStorno - data nebudou obnovena")
                        .arg(GetSubjectNoun(2), existing->Oznaceni, newWord, GetSubjectNoun(2)),
                    MB_YESNOCANCEL);
                // Yes overwrites. No keeps the item if askNew gets a name; Storno, or No without a
                // name, drops it.
                if (answer == IDYES)
                    item.Overwrite = true;
                else if (answer != IDNO || !askNew(sharedRequested))
                    keep = false;
            }
        } else if (noAsk) {
            item.Overwrite = true;
            item.PlacementChanged = true;
        } else {
            // Answers 0 and 1 overwrite, into local and shared data in that order; 2 and 3 make a
            // new company in the same order; any other value drops the item, as does a missing
            // callback through the 4. For a local company answer 1 gives Shared true and
            // PlacementChanged true.
            const int answer = questions.AskObnova ? questions.AskObnova(item.Caption, existing->SitovaData) : 4;
            if (answer == 0 || answer == 1) {
                item.Overwrite = true;
                item.Shared = answer == 1;
                item.PlacementChanged = item.Shared != existing->SitovaData;
            } else if (answer == 2 || answer == 3) {
                keep = askNew(answer == 3);
            } else {
                keep = false;
            }
        }
        // New companies get a folder of their own, so the check concerns overwriting alone.
        // Leaving the loop at the first used folder shows one message and counts the company once.
        if (keep && item.Overwrite) {
            for (const QString &folder : {item.ExistingDataDir, item.ExistingLocalDir})
                if (IsFolderUsedByOtherProgram(folder)) {
                    ShowErrorMsg(caption, QStringLiteral("Data %1 jsou používána.\nObnova %2 nebude provedena.")
                                              .arg(ShownPath(folder), item.Caption));
                    keep = false;
                    ++refused;
                    break;
                }
        }
        // erase returns the item that follows, so stepping on as well would skip one.
        it = keep ? it + 1 : items.erase(it);
    }
    return refused;
}

// Expects an item already decided by DecideFirmaActions. The data are placed before the record is
// saved, so a failed restore does not leave a record changed for data that never arrived.
void TRestoreRun::RestoreFirma(TObnovaItem &item, TBoFirmy &firmy)
{
    std::unique_ptr<TBoFirma> created;
    TBoFirma *firma = nullptr;
    if (item.AsNewFirma) {
        created = firmy.NewFirmaForFolder(item.NewOznaceni, item.Adresar, item.Shared);
        // The folder name from the backup may be taken here, so it is made unique before the paths
        // below are built from it.
        created->MakeUniqueAdresar();
        item.TargetAdresar = created->Adresar;
        firma = created.get();
    } else {
        firma = firmy.FindByOznaceni(item.Caption);
        if (!firma)
            throw EObnovaError(QStringLiteral("%1 %2 nebyla nalezena.").arg(GetSubjectNoun(1), item.Caption));
    }
    const QString localDir = FirmaFolderIn(GetLocalDataDir(), item.TargetAdresar);
    // Shared data use two folders, local and shared; otherwise both variables name the same one.
    const QString dataDir = item.Shared ? FirmaFolderIn(GetSharedDataDir(), item.TargetAdresar) : localDir;
    // A company moved between local and shared data leaves no second copy behind.
    QStringList oldFolders;
    // Say a company had its data in shared folder A and its local part in B and is restored as
    // local into B: B is a target and is skipped, A is listed for removal. Empty paths are left
    // out, and a folder named twice is listed once.
    if (item.Overwrite)
        for (const QString &old : {item.ExistingDataDir, item.ExistingLocalDir})
            if (!old.isEmpty() && !SamePath(old, localDir) && !SamePath(old, dataDir) &&
                std::none_of(oldFolders.cbegin(), oldFolders.cend(),
                             [&](const QString &listed) { return SamePath(listed, old); }))
                oldFolders << old;
    placeCompanyData(item, localDir, dataDir, oldFolders);

    const TExIniFile descriptor(item.DescriptorFile);
    firma->ReadFromIni(item.Id, descriptor, true);
    // Set after the descriptor is read, so the placement chosen for this restore wins over the one
    // saved in the backup.
    firma->SitovaData = item.Shared;
    if (firma->Save() < 0)
        throw EObnovaError(QStringLiteral("Záznam %1 %2 nelze uložit.").arg(GetSubjectNoun(2), item.Caption));
}

void TRestoreRun::extractCompany(const TObnovaItem &item, const QString &localStage, const QString &dataStage)
{
    const QList<TBackupArchive::TPlacedEntry> local = m_archive.LocalEntries(item);
    const QList<TBackupArchive::TPlacedEntry> shared = m_archive.SharedEntries(item);
    const int total = int(local.size() + shared.size());
    // The local stage's disk is asked for both parts, since both may land on it. With 10 MB local
    // and 50 MB shared it needs 60 MB and the reserve; a separate shared stage is then asked for
    // its own 50 MB.
    CheckRoomToUnpack(m_archive.UnpackedSize(local) + m_archive.UnpackedSize(shared), localStage);
    if (!SamePath(localStage, dataStage))
        CheckRoomToUnpack(m_archive.UnpackedSize(shared), dataStage);
    // Counts on through both loops, so progress runs once from 1 to total.
    int position = 0;
    for (const auto &entry : local) {
        if (m_progress)
            m_progress(entry.Name, ++position, total);
        m_archive.Extract(entry.Name, JoinPath(localStage, entry.Relative));
    }
    for (const auto &entry : shared) {
        if (m_progress)
            m_progress(entry.Name, ++position, total);
        m_archive.Extract(entry.Name, JoinPath(dataStage, entry.Relative));
    }
}

void TRestoreRun::placeCompanyData(const TObnovaItem &item, const QString &localDir, const QString &dataDir,
                                   const QStringList &oldFolders)
{
    const bool oneFolder = SamePath(localDir, dataDir);
    QDir().mkpath(QFileInfo(localDir).absolutePath());
    QDir().mkpath(QFileInfo(dataDir).absolutePath());
    // Each stage stands beside the folder it will replace, which is why the parents are created
    // first. With local data alone both names are the same stage.
    const QString localStage = FreeNameBeside(localDir, QStringLiteral("obnova"));
    const QString dataStage = oneFolder ? localStage : FreeNameBeside(dataDir, QStringLiteral("obnova"));
    try {
        QDir().mkpath(localStage);
        QDir().mkpath(dataStage);
        stageCompany(item, localStage, dataStage);
        // The archive keeps each shared folder's tables apart; the company keeps them in one file.
        GatherCompanyFile(dataStage);
        if (!m_archive.IndexesIncluded()) {
            if (m_progress)
                m_progress(QStringLiteral("Probíhá generování indexových souborů"), 0, 0);
            // Indexes are built in the stages, so the company does not go live without them and a
            // failure here costs just the stages.
            DbFirma().RebuildCompanyIndexes(localStage, dataStage);
        }
        // The company's folders, with their tables wherever they are kept, change all at once.
        TFolderReplacement replacement;
        replacement.Replace(localStage, localDir);
        if (!oneFolder)
            replacement.Replace(dataStage, dataDir);
        // Joins the same commit as the new folders, so old data are not given up unless the new
        // ones take their place.
        for (const QString &old : oldFolders)
            replacement.Remove(old);
        replacement.Commit();
    } catch (...) {
        // Covers each failure from staging to the commit; the caller gets the original exception
        // once the stages are cleared.
        RemoveDataFolder(localStage);
        RemoveDataFolder(dataStage);
        throw;
    }
}

void TRestoreRun::stageCompany(const TObnovaItem &item, const QString &localStage, const QString &dataStage)
{
    // Both stages must be off a server for unpacking straight into them. The ledger is looked for
    // before the integrity checks, so a backup without this company's data gets its own message.
    if (TDatabase::ServerOf(localStage).isEmpty() && TDatabase::ServerOf(dataStage).isEmpty()) {
        extractCompany(item, localStage, dataStage);
        if (!TDbFirma::HasLedgerData(dataStage))
            throw EObnovaError(QStringLiteral("Záloha neobsahuje data %1 %2.").arg(GetSubjectNoun(2), item.Caption));
        CheckCompanyFolder(localStage);
        // With a single stage the first check has already covered it.
        if (!SamePath(localStage, dataStage))
            CheckCompanyFolder(dataStage);
        return;
    }
    // On a server a folder's file only marks it: the archive's files are checked as plain files in the
    // work folder, then their tables go into the staged folders.
    QDir().mkpath(m_workDir);
    QTemporaryDir extracted(JoinPath(m_workDir, QStringLiteral("obnova-XXXXXX")));
    if (!extracted.isValid())
        throw EObnovaError(QStringLiteral("Pracovní složku obnovy nelze vytvořit."));
    // The two parts are kept apart here even if both end in the same stage, so the ledger is
    // looked for among the shared entries alone.
    const QString localFiles = JoinPath(extracted.path(), QStringLiteral("L"));
    const QString dataFiles = JoinPath(extracted.path(), QStringLiteral("S"));
    extractCompany(item, localFiles, dataFiles);
    if (!HasLedgerFile(dataFiles))
        throw EObnovaError(QStringLiteral("Záloha neobsahuje data %1 %2.").arg(GetSubjectNoun(2), item.Caption));
    // Both parts are checked in full before the first table goes into a staged folder.
    CheckExtractedFiles(localFiles);
    CheckExtractedFiles(dataFiles);
    StageFiles(localFiles, localStage);
    StageFiles(dataFiles, dataStage);
}
