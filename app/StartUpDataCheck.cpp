#include "app/StartUpDataCheck.h"

#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/maintenance/TableRepair.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TProgressWindow.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

namespace {

// Run folders and the data image are rebuilt by the program itself; they are not checked.
bool isCheckedFolder(const QString &folder)
{
    const QString work = QDir::cleanPath(JoinPath(GetDataPrgDir(), QStringLiteral("WORK")));
    const QString obrazy = QDir::cleanPath(GetObrazyDir());
    return !folder.startsWith(work + u'/') && folder != work && !folder.startsWith(obrazy + u'/') && folder != obrazy;
}

void addFoldersUnder(const QString &root, QStringList &folders)
{
    if (!QFileInfo(root).isDir())
        return;
    QDirIterator it(root, {TDatabase::fileName(), TDatabase::CompanyFileName()}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        // A company's file holds the tables of all its shared folders; its ledger folder reaches them.
        const QString folder = QDir::cleanPath(file.fileName() == TDatabase::CompanyFileName()
                                                   ? JoinPath(file.path(), QStringLiteral("LDATA/S"))
                                                   : file.path());
        if (isCheckedFolder(folder) && !folders.contains(folder))
            folders << folder;
    }
}

// What the repair engine reported, table by table.
struct Findings
{
    QStringList repaired;
    QStringList unrepaired;
};

} // namespace

QStringList StartUpDataFolders()
{
    QStringList folders;
    addFoldersUnder(JoinPath(GetDataPrgDir(), QStringLiteral("GDATA")), folders);
    addFoldersUnder(PrgParam().GetSharedGDataDir(), folders);
    addFoldersUnder(GetLocalDataDir(), folders);
    addFoldersUnder(GetSharedDataDir(), folders);
    return folders;
}

QStringList StartUpDataFoldersOf(const QString &file)
{
    // The engine names a file by its real path.
    const QString wanted = QFileInfo(file).canonicalFilePath();
    QStringList folders;
    if (wanted.isEmpty())
        return folders;
    for (const QString &folder : StartUpDataFolders())
        if (QFileInfo(TDatabase::DataFileOf(folder)).canonicalFilePath() == wanted)
            folders << folder;
    return folders;
}

TDataCheckOffer OfferDataCheck(const QString &text, const QString &damagedFile)
{
    const QStringList folders = StartUpDataFoldersOf(damagedFile);
    if (folders.isEmpty())
        return TDataCheckOffer::NotOffered;
    if (ShowQuestionMsg(PrgParam().GetProductTitle(), text + QStringLiteral("\n\nChcete nyní spustit kontrolu dat?"),
                        MB_YESNO | MB_ICONERROR) != IDYES)
        return TDataCheckOffer::Declined;
    return RunStartUpDataCheck(folders) ? TDataCheckOffer::Checked : TDataCheckOffer::Declined;
}

bool RunStartUpDataCheck(const QStringList &folders)
{
    const QString caption = QStringLiteral("Kontrola dat");
    Findings findings;
    {
        TProgressWindow progress(caption, int(folders.size()));
        int position = 0;
        for (const QString &folder : folders) {
            const QString shown = QDir::toNativeSeparators(folder);
            TRepairCallbacks callbacks;
            callbacks.Status = [&](const TCallbackRecord &r) {
                const QString table = QStringLiteral("%1 (%2)").arg(r.TableName, shown);
                if (r.State == rsEnd && r.Phase == rpRebuild && r.Code == 0 && !r.Text.isEmpty())
                    findings.repaired << table;
                else if (r.State == rsEnd && r.Phase == rpRebuild && r.Code != 0)
                    findings.unrepaired << table;
                return progress.Step(position, QStringLiteral("%1\n%2").arg(shown, r.TableName)) ? RepairContinue
                                                                                                 : RepairStop;
            };
            callbacks.Progress = [&](int, const TProgressRecord &) {
                return progress.Step(position) ? RepairContinue : RepairStop;
            };
            try {
                RepairTables(folder, rmRebuildDamaged, false, callbacks);
            } catch (const ERepairStopped &) {
                ShowWarningMsg(caption, QStringLiteral("Kontrola dat byla přerušena."));
                return false;
            } catch (const Exception &e) {
                findings.unrepaired << QStringLiteral("%1: %2").arg(shown, e.Message());
            }
            ++position;
        }
        (void)progress.Step(position);
    }
    if (!findings.unrepaired.isEmpty()) {
        ShowErrorMsg(caption, QStringLiteral("Kontrola dat našla poškození, které nelze opravit:\n%1\n\n"
                                             "Obnovte prosím poškozená data ze zálohy.")
                                  .arg(findings.unrepaired.join(u'\n')));
    } else if (!findings.repaired.isEmpty()) {
        ShowInfoMsg(caption, QStringLiteral("Kontrola dat opravila tabulky:\n%1").arg(findings.repaired.join(u'\n')));
    } else {
        ShowInfoMsg(caption, QStringLiteral("Kontrola dat skončila, data jsou v pořádku."));
    }
    return true;
}
