#include "data/backup/BackupRun.h"

#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/SubjectNouns.h"
#include "data/backup/ArchiveBlocks.h"
#include "data/backup/BackupNames.h"
#include "data/backup/BackupZip.h"
#include "data/backup/ShownPath.h"
#include "data/company/TBoFirma.h"
#include "data/company/TDbFirma.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/IniCopy.h"
#include "platform/db/DatabaseSnapshot.h"
#include "platform/db/FolderUsers.h"
#include "platform/ui/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>

namespace {

void CheckNotInUse(const QString &folder)
{
    if (!folder.isEmpty() && IsFolderUsedByOtherProgram(folder))
        throw Exception(QStringLiteral("Data %1 jsou používána.").arg(ShownPath(folder)));
}

bool IsSameAbsolutePath(const QString &a, const QString &b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

void ReplaceFile(const QString &from, const QString &to)
{
    std::error_code failure;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), failure);
    if (failure)
        throw Exception(QStringLiteral("Archiv %1 nelze zapsat.").arg(ShownPath(to)));
}

QString CurrentUserName()
{
    try {
        return CurrentUser().UserName();
    } catch (const std::exception &) {
        return {};
    }
}

bool LogonRequired()
{
    try {
        return CurrentUser().IsLogonRequired();
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

namespace {

QString TooManyFilesText(const QString &archiveName, int count, const TBackupOptions &options)
{
    QString text =
        QStringLiteral("Zálohu %1 nelze vytvořit.\n\nZáloha obsahuje %2. \nMaximální počet souborů v záloze je %3.")
            .arg(archiveName, FileCountText(count))
            .arg(TBackupRun::MaxFiles);
    if (options.SeparateFiles && !options.VcetneIndexu)
        return text;
    text += QLatin1Char('\n');
    const auto plain = [](QString caption) { return caption.remove(QLatin1Char('&')); };
    if (!options.SeparateFiles)
        text += QStringLiteral("\nZaškrtněte volbu %1.").arg(plain(options.SeparateFilesCaption));
    if (options.VcetneIndexu)
        text += QStringLiteral("\nZrušte zaškrtnutí volby %1 ve složce %2.")
                    .arg(plain(options.IndexesCaption), plain(options.SettingsTabCaption));
    return text;
}

} // namespace

ETooManyFiles::ETooManyFiles(const QString &archiveName, int count, const TBackupOptions &options)
    : Exception(TooManyFilesText(archiveName, count, options))
{}

EUserCancelled::EUserCancelled()
    : Exception(QStringLiteral("Uživatel přerušil zálohování."))
{}

QString MakeBackupComment(const QString &note, const QStringList &captions)
{
    const QString header = BackupCommentHeader(PrgParam().GetTitleWithVersion(), CurrentUserName(), LogonRequired(),
                                               QDateTime::currentDateTime(), GetComputerNameStr(), GetWinUserName());
    return BackupComment(note, header, captions);
}

TBackupRun::TBackupRun(TBackupOptions options, TBackupProgress progress)
    : m_options(std::move(options))
    , m_progress(std::move(progress))
{}

void TBackupRun::step(const QString &status, int position, int maximum)
{
    if (m_progress && !m_progress(status, position, maximum))
        throw EUserCancelled();
}

TBackupResult TBackupRun::Run(const QList<TArchivaceItem *> &checked, int lineCount, bool separateFiles,
                              const QString &name)
{
    TBackupResult result;
    try {
        CheckDataForBackup(checked, lineCount);
        if (separateFiles) {
            const QString folder = QFileInfo(name).path();
            const QDate today = QDate::currentDate();
            QList<TArchivaceItem *> program;
            QList<int> kinds;
            for (TArchivaceItem *item : checked)
                if (item->IsProgramData()) {
                    program << item;
                    kinds << item->Kind;
                }
            if (!program.isEmpty()) {
                ++result.Planned;
                const QString label = BackupLabel(TBackupSelection{{}, 0, kinds}, PrgParam().GetSubjectKind());
                if (MakeArchive(JoinPath(folder, BackupFileName(today, label)), program))
                    ++result.Written;
            }
            for (TArchivaceItem *item : checked)
                if (item->IsFirma()) {
                    ++result.Planned;
                    if (MakeArchive(JoinPath(folder, BackupFileName(today, item->Caption)), {item}))
                        ++result.Written;
                }
        } else {
            result.Planned = 1;
            if (MakeArchive(name, checked))
                result.Written = 1;
        }
        result.Success = result.Written == result.Planned;
    } catch (const EUserCancelled &) {
        ShowInfoMsg(m_options.Caption, QStringLiteral("Uživatel přerušil zálohování.\nZáloha nebyla vytvořena."));
        result.Success = false;
    } catch (const Exception &e) {
        ShowErrorMsg(m_options.Caption, e.Message() + QStringLiteral("\nZáloha nebyla vytvořena."));
        result.Success = false;
    }
    return result;
}

void TBackupRun::CheckDataForBackup(const QList<TArchivaceItem *> &checked, int lineCount)
{
    const int maximum = lineCount + 2;
    int position = 0;
    CheckNotInUse(PrgParam().GetSharedGDataDir());
    step(QStringLiteral("Probíhá kontrola dat k zálohování"), ++position, maximum);
    CheckNotInUse(PrgParam().GetStationGDataLDir());
    step(QStringLiteral("Probíhá kontrola dat k zálohování"), ++position, maximum);
    for (TArchivaceItem *item : checked) {
        CheckNotInUse(item->GetLocalDir());
        if (!IsSameAbsolutePath(item->GetLocalDir(), item->GetSharedDir()))
            CheckNotInUse(item->GetSharedDir());
        if (item->Firma && !TDbFirma::HasLedgerData(item->GetSharedDir()))
            throw Exception(QStringLiteral("Data %1 nebyla nalezena.").arg(item->Caption));
        step(QStringLiteral("Probíhá kontrola dat k zálohování"), ++position, maximum);
    }
    step(QString(), 0, maximum);
}

bool TBackupRun::MakeArchive(const QString &name, const QList<TArchivaceItem *> &items)
{
    if (QFileInfo::exists(name) &&
        ShowQuestionMsg(m_options.Caption,
                        QStringLiteral("Soubor %1 již existuje.\nChcete jej přepsat?").arg(ShownPath(name)),
                        MB_YESNO) != IDYES)
        return false;
    QDir().mkpath(QFileInfo(name).absolutePath());
    QDir().mkpath(GetRunWorkDir());
    QTemporaryDir staging(JoinPath(GetRunWorkDir(), QStringLiteral("zaloha-XXXXXX")));
    if (!staging.isValid())
        throw Exception(QStringLiteral("Pracovní složku zálohy nelze vytvořit."));
    try {
        writeArchive(name, items, staging.path());
    } catch (const EUserCancelled &) {
        ShowInfoMsg(m_options.Caption, QStringLiteral("Uživatel přerušil zálohování.\nZáloha nebyla vytvořena."));
        return false;
    } catch (const ETooManyFiles &e) {
        ShowErrorMsg(m_options.Caption, e.Message());
        return false;
    }
    const QDateTime now = QDateTime::currentDateTime();
    for (TArchivaceItem *item : items)
        item->StampBackup(now);
    return true;
}

void TBackupRun::writeArchive(const QString &name, const QList<TArchivaceItem *> &items, const QString &stagingDir)
{
    const QString root = PrgParam().GetProgramRootDir();
    const int maximum = 2 * int(items.size()) + 1;
    int position = 0;
    step(QStringLiteral("Probíhá příprava seznamu souborů"), position, maximum);

    QStringList descriptors;
    const QString obsah = JoinPath(stagingDir, QStringLiteral("obsah.ini"));
    writeObsah(obsah, items, descriptors, stagingDir);
    step(QStringLiteral("Probíhá příprava seznamu souborů"), ++position, maximum);

    QList<TBackupEntry> entries;
    for (const QString &descriptor : descriptors)
        entries << TBackupEntry{descriptor, {}, {}, QFileInfo(descriptor).fileName()};
    QStringList captions;
    for (TArchivaceItem *item : items) {
        entries << item->CollectEntries(root);
        captions << item->Caption;
        if (entries.size() > MaxFiles)
            throw ETooManyFiles(QFileInfo(name).fileName(), int(entries.size()), m_options);
        step(QStringLiteral("Probíhá příprava seznamu souborů"), ++position, maximum);
    }

    // The tables enter as consistent copies, made one folder at a time into the staging folder.
    const QString temporary = name + QStringLiteral(".tmp");
    TZipWriter zip(temporary);
    int copyNumber = 0;
    for (const TBackupEntry &entry : entries) {
        QString file = entry.File;
        if (file.isEmpty()) {
            file = JoinPath(stagingDir, QStringLiteral("kopie%1.sqlite").arg(++copyNumber));
            if (entry.Tables.isEmpty())
                WriteDatabaseSnapshot(entry.Folder, file);
            else
                WriteTablesSnapshot(entry.Folder, entry.Tables, file);
        }
        zip.Add(file, entry.EntryName, m_options.PackLevel);
    }
    step(QStringLiteral("Probíhá příprava seznamu souborů"), ++position, maximum);
    zip.SetComment(MakeBackupComment(m_options.Note, captions));
    const bool written =
        zip.Close([this, &name](int percent) { return !m_progress || m_progress(ShownPath(name), percent, 100); });
    if (!written) {
        QFile::remove(temporary);
        throw EUserCancelled();
    }
    try {
        for (const QString &stale : FurtherBlocks(name))
            QFile::remove(stale);
        if (m_options.Blocks)
            SplitIntoBlocks(temporary, m_options.FirstBlock, m_options.NextBlock, name);
        ReplaceFile(temporary, name);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
}

void TBackupRun::writeObsah(const QString &file, const QList<TArchivaceItem *> &items, QStringList &descriptors,
                            const QString &stagingDir)
{
    TExIniFile ini(file);
    ini.WriteInteger(QStringLiteral("Verze"), QStringLiteral("Major"), PrgParam().GetVersionMajor());
    ini.WriteInteger(QStringLiteral("Verze"), QStringLiteral("Minor"), PrgParam().GetVersionMinor());
    ini.WriteInteger(QStringLiteral("Verze"), QStringLiteral("Release"), PrgParam().GetVersionRelease());
    ini.WriteInteger(QStringLiteral("Verze"), QStringLiteral("VcetneIndexu"), m_options.VcetneIndexu ? 1 : 0);
    int firmy = 0;
    for (TArchivaceItem *item : items)
        if (item->Firma) {
            ini.WriteInteger(QStringLiteral("Firmy"), QString::number(firmy++), item->Id);
            const QString descriptor = JoinPath(stagingDir, item->GetDescriptorName());
            TExIniFile firma(descriptor);
            item->Firma->WriteToIni(item->Id, firma);
            firma.UpdateFile();
            descriptors << descriptor;
        }
    for (const QString &cfg : {PrgParam().GetCfgFileName(), PrgParam().GetSharedCfgFileName()})
        if (QFileInfo::exists(cfg))
            CopyIniFileTo(cfg, ini);
    int program = 0;
    for (TArchivaceItem *item : items)
        if (item->IsProgramData())
            ini.WriteInteger(QStringLiteral("Program"), QString::number(program++), item->Kind);
    ini.UpdateFile();
    descriptors.prepend(file);
}
