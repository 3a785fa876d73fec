/*
 * Finds an old program's data file through the catalogue, opens it with its stored layout and runs
 * its converter in one unit of work on the company's database. The two openers differ in how a
 * logical name becomes a path; both then go through readerWithLayout, which compares the layout's
 * record size with the file's header. The import functions hand the reader to runVuvoFile, which
 * announces the file, calls the routine and commits when that answers true. A platform Exception
 * ends as protocol entries and a null reader or false, so a caller can go on to its next file.
 */
#include "import/vuvo/VuvoImport.h"

#include "import/vuvo/VuvoCatalog.h"
#include "import/vuvo/VuvoData.h"
#include "import/vuvo/VuvoLayouts.h"

#include "lib/util/FileNames.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

QString vuvoNative(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void noteVuvoRefusal(const TVuvoImportRun &run, const QString &name, const QString &reason)
{
    if (run.Protocol)
        *run.Protocol << QStringLiteral("Chyba při převodu dat z %1.").arg(name) << reason;
}

// The reader of Path with the layout of the program's table; EVuvoDataError when there is none or it does
// not fit the file's records.
std::unique_ptr<TVuvoData> readerWithLayout(const TVuvoImportRun &run, const QString &program,
                                            const QString &logicalName, const QString &path, bool layoutOnly)
{
    if (!run.Layouts)
        throw EVuvoDataError(QStringLiteral("Chybí popis struktury v metadatech."));
    const QFileInfo info(path);
    // A missing layout gives the indexed flag false here, which does no harm: LoadVuvoFields then
    // answers false and the reader is dropped.
    auto reader = std::make_unique<TVuvoData>(info.path(), info.fileName(),
                                              run.Layouts->IsVuvoTableIndexed(program, logicalName));
    if (!run.Layouts->LoadVuvoFields(*reader, program, logicalName))
        throw EVuvoDataError(QStringLiteral("Chybí popis struktury v metadatech."));
    // Leaves before HeaderRecordSize reads the file, so in this mode the function tests neither
    // the record size nor that the file can be read.
    if (layoutOnly)
        return reader;
    const int stated = TVuvoData::HeaderRecordSize(path);
    if (stated < 0)
        throw EVuvoDataError(QStringLiteral("Nelze otevřít %1.").arg(vuvoNative(path)));
    // A header stating 120 bytes with a layout of 118 is refused before the file is opened, so a
    // layout that lacks a field cannot pass for a whole one.
    if (stated != reader->GetRecordSize())
        throw EVuvoDataError(QStringLiteral("Popis struktury nepopisuje celý záznam souboru %1: záznam má %2 bajtů, "
                                            "popis %3.")
                                 .arg(vuvoNative(path))
                                 .arg(stated)
                                 .arg(reader->GetRecordSize()));
    reader->SetActive(true);
    if (!reader->Active())
        throw EVuvoDataError(QStringLiteral("Nelze otevřít %1.").arg(vuvoNative(path)));
    return reader;
}

QString vuvoOutsideMessage(const QString &logicalName)
{
    return QStringLiteral("Cesta k souboru %1 vede mimo složky staré instalace.").arg(logicalName);
}

// The driver's run over an opened file.
bool runVuvoFile(const TVuvoImportRun &run, TVuvoData &reader, const TVuvoFileImportRoutine &routine, int fileNo,
             int fileCount)
{
    const QString path = reader.FileName();
    const int count = reader.GetRecordCount();
    const int step = VuvoProgressStep(count);
    const TVuvoFileProgress fileProgress = run.FileProgress();
    const TVuvoRecordProgress recordProgress = run.RecordProgress();
    // Both announcements come before the unit of work begins: a user who stops here leaves the
    // company's data untouched and the protocol without an entry for the file.
    if (fileProgress && !fileProgress(fileNo, fileCount, path))
        return false;
    if (recordProgress && !recordProgress(0, count, path))
        return false;
    if (!routine)
        return false;
    if (run.Protocol)
        *run.Protocol << QStringLiteral("Soubor %1").arg(vuvoNative(path));
    bool result = false;
    try {
        // Declared inside the try, so that when the routine throws, the unit is destroyed
        // uncommitted before the handler writes to the protocol. Without a company there is no
        // unit and the routine runs without one.
        std::optional<TUnitOfWork> unit;
        if (run.Company)
            unit.emplace(*run.Company);
        int errors = 0;
        result = routine(reader, *run.Args.Catalogue, run.Args.Options, step, errors, recordProgress, run.Args.OptionWord);
        // Brings the display to the end even when the routine left early. The answer is not used
        // here, so a stop at this call does not undo a file already worked.
        if (recordProgress)
            recordProgress(count, count, path);
        // The one place where the file's changes are kept. A commit that throws an Exception is
        // reported like a failed conversion.
        if (result && unit)
            unit->Commit();
        if (!result && run.Protocol)
            *run.Protocol << QStringLiteral("Soubor %1 nebyl převeden.").arg(vuvoNative(path));
    } catch (const Exception &e) {
        result = false;
        if (run.Protocol)
            *run.Protocol << QStringLiteral("Chyba při importu %1").arg(vuvoNative(path)) << e.Message()
                          << QStringLiteral("Soubor %1 nebyl převeden.").arg(vuvoNative(path));
    }
    return result;
}

} // namespace

TVuvoFileProgress TVuvoImportRun::FileProgress() const
{
    return Args.OverallProgress;
}

TVuvoRecordProgress TVuvoImportRun::RecordProgress() const
{
    return Args.DetailProgress;
}

// Integer division: 95 records give 9; 7 records give 0, which is raised to 1, as it is for an
// empty file.
int VuvoProgressStep(int recordCount)
{
    return std::max(1, recordCount / 10);
}

std::unique_ptr<TVuvoData> OpenTovrel5xVuvoData(const TVuvoImportRun &run, const QString &logicalName,
                                                const QString &altFileName, bool layoutOnly)
{
    const QString shown = altFileName.isEmpty() ? logicalName : altFileName;
    try {
        auto *catalog = dynamic_cast<TTovrel5xCatalog *>(run.Args.Catalogue);
        // The calls below name no file, so they rely on the row located here. The cast is null for
        // a catalogue of the other product and for no catalogue at all, and both are refused like
        // a missing row.
        if (!catalog || !catalog->LocateFile(logicalName))
            throw EVuvoDataError(QStringLiteral("Chybí záznam o %1 v katalogu.").arg(logicalName));
        const QString folder = catalog->GetDataDir(run.Args.Text1, run.Args.Text2, run.Args.Text3);
        // An alternative name that fails IsSingleFileName becomes empty and is refused below, so
        // the name joined to the folder is either the catalogue row's or one that passed this
        // test.
        const QString name = altFileName.isEmpty()         ? catalog->RowFileName()
                             : IsSingleFileName(altFileName) ? altFileName
                                                             : QString();
        if (folder.isEmpty() || name.isEmpty())
            throw EVuvoDataError(vuvoOutsideMessage(logicalName));
        // A version without a program code gives an empty string; the lookup then finds no layout
        // unless one is stored under an empty program.
        const QString program = VuvoProgramCode(false, run.Args.Number);
        return readerWithLayout(run, program, logicalName, VuvoFileInFolder(folder, name), layoutOnly);
    } catch (const Exception &e) {
        noteVuvoRefusal(run, shown, e.Message());
        return nullptr;
    }
}

std::unique_ptr<TVuvoData> OpenVexoVuvoData(const TVuvoImportRun &run, const QString &logicalName)
{
    try {
        auto *catalog = dynamic_cast<TVexoCatalog *>(run.Args.Catalogue);
        if (!catalog || !catalog->LocateFile(logicalName))
            throw EVuvoDataError(QStringLiteral("Chybí záznam o %1 v katalogu.").arg(logicalName));
        const QString path = catalog->GetFilePath(run.Args.Text1, run.Args.Text2, run.Args.Text3);
        if (path.isEmpty())
            throw EVuvoDataError(vuvoOutsideMessage(logicalName));
        const QString program = VuvoProgramCode(true, run.Args.Number);
        return readerWithLayout(run, program, logicalName, path, false);
    } catch (const Exception &e) {
        noteVuvoRefusal(run, logicalName, e.Message());
        return nullptr;
    }
}

bool ImportTovrel5xVuvoFile(const TVuvoImportRun &run, const QString &logicalName,
                            const TVuvoFileImportRoutine &routine, int fileNo, int fileCount,
                            const QString &altFileName, bool layoutOnly)
{
    // A refused file gives a null reader: its reason is already in the protocol, runVuvoFile is
    // not entered and the file's number is not announced.
    const std::unique_ptr<TVuvoData> reader = OpenTovrel5xVuvoData(run, logicalName, altFileName, layoutOnly);
    return reader && runVuvoFile(run, *reader, routine, fileNo, fileCount);
}

bool ImportVexoVuvoFile(const TVuvoImportRun &run, const QString &logicalName, const TVuvoFileImportRoutine &routine,
                        int fileNo, int fileCount)
{
    const std::unique_ptr<TVuvoData> reader = OpenVexoVuvoData(run, logicalName);
    return reader && runVuvoFile(run, *reader, routine, fileNo, fileCount);
}
