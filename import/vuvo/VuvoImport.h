#pragma once

#include "import/ImportCounts.h"

#include "data/dmAbs.h"

#include <QString>

#include <functional>
#include <memory>

class TBoFirma;
class TDatabase;
class TVuvoCatalog;
class TVuvoData;
class TVuvoLayouts;

// How the data files of the old DOS generation and of the sibling product Vexo come into the open company:
// a module's import hook hands each of its logical files to a driver, which finds the file through the
// installation's catalogue, opens it with its layout, tells the progress and runs the file's converter.
// Each file is one unit of work: written whole, or, when its converter fails or the user stops it, not at
// all. What a file gave, or why it was refused, goes into the import protocol.

// A file's number out of the count (0 announces the count); false when the user stopped the import.
using TVuvoFileProgress = std::function<bool(int fileNo, int fileCount, const QString &fileName)>;
// A record's number out of the count (0 announces the count); false when the user stopped the import.
using TVuvoRecordProgress = std::function<bool(int recNo, int recordCount, const QString &fileName)>;

// A file's converter: the open reader, the catalogue, the wizard's flag, the records between two progress
// calls, the driver's error counter, the record progress and the options word (low byte: only unpaid
// receivables and payables; high byte: no slash in document designations). True when it worked the whole
// file; false when its target could not be opened or the user stopped it.
using TVuvoFileImportRoutine = std::function<bool(TVuvoData &reader, TVuvoCatalog &catalog, quint8 flag, int step,
                                                  int &errors, const TVuvoRecordProgress &recordProgress,
                                                  quint16 options)>;

// One module's import of one old firm, as the progress window hands it to the module's hook: the module
// hooks' own arguments (catalogue, version or year, the three folders, flag, the two progress callbacks,
// the options word) and what the drivers need beside them.
struct TVuvoImportRun
{
    TModuleImportArgs Args; // Text1..3: DOS installation, firm and shared firm folder; Vexo installation, address book, firm key
    bool Vexo = false;
    const TVuvoLayouts *Layouts = nullptr;
    TImportProtocol *Protocol = nullptr;
    TDatabase *Company = nullptr; // the open company's data: the unit of work of each file
    TBoFirma *Firma = nullptr;    // the open company's object: its identity and kind of books
    QString WorkFolder;           // this run's work folder: values one converter leaves for a later one

    TVuvoFileProgress FileProgress() const;
    TVuvoRecordProgress RecordProgress() const;
};

// The logical file of the DOS generation opened with its layout: AltFileName, when given, is read instead
// of the file the catalogue row names, in the same folder; LayoutOnly leaves the reader unopened (its
// files are opened one by one by the converter). nullptr, with the reason in the protocol, when the
// catalogue lacks the file, the layout is missing or does not describe the whole record, a path would lead
// out of the installation's folders or the file does not open.
std::unique_ptr<TVuvoData> OpenTovrel5xVuvoData(const TVuvoImportRun &run, const QString &logicalName,
                                                const QString &altFileName = {}, bool layoutOnly = false);
std::unique_ptr<TVuvoData> OpenVexoVuvoData(const TVuvoImportRun &run, const QString &logicalName);

// A file through its converter in one unit of work (see above); true when the converter worked it whole
// and it was written.
bool ImportTovrel5xVuvoFile(const TVuvoImportRun &run, const QString &logicalName,
                            const TVuvoFileImportRoutine &routine, int fileNo, int fileCount,
                            const QString &altFileName = {}, bool layoutOnly = false);
bool ImportVexoVuvoFile(const TVuvoImportRun &run, const QString &logicalName, const TVuvoFileImportRoutine &routine,
                        int fileNo, int fileCount);

// The records between two progress calls of a file: a tenth of them, at least one.
int VuvoProgressStep(int recordCount);
