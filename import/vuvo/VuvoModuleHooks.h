#pragma once

#include "import/vuvo/VuvoImport.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class TdmS;

// The import hooks of the modules: each hands the logical files of its module, in the order their
// converters need each other, to the driver of the source. The ledger code lists' and the accounting
// module's files name their converters; a file whose converter the program does not have yet is left out
// (it is neither announced nor read).

struct TVuvoHookFile
{
    QString Row;       // the catalogue row
    QString ReadFrom;  // a file read instead of the row's own (same folder, same layout); empty: the row's
    QString Converter; // the converter's name
};

// Converters by name.
using TVuvoConverters = QHash<QString, TVuvoFileImportRoutine>;
// Work a converter needs done before its file's unit of work begins, by converter name.
using TVuvoFilePreparations = QHash<QString, std::function<void()>>;

// The ledger code lists' files of the DOS generation of the version, and of the sibling product.
QList<TVuvoHookFile> LedgerTovrelDosFiles(int version);
QList<TVuvoHookFile> LedgerVexoFiles();
// The accounting files; the options' low byte leaves the journal out.
QList<TVuvoHookFile> AccountingTovrelDosFiles(quint16 options);
QList<TVuvoHookFile> AccountingVexoFiles(quint16 options);

// The files whose converter is among Converters, numbered from 1, their count announced first. A file that
// fails does not stop the next; false when the user stopped the import.
bool RunVuvoHookFiles(const TVuvoImportRun &run, const QList<TVuvoHookFile> &files, const TVuvoConverters &converters,
                      const TVuvoFilePreparations &prepare = {});

// The converters the program has for the ledger code lists, writing into the run's company.
TVuvoConverters LedgerVuvoConverters(const TVuvoImportRun &run);

// The accounting files' converters with what they prepare: a journal file gets a new work table of the
// run's work folder, which the allocation file after it reads. The payment symbols' prefixes come from
// "PREFIXES.INI" of the utilities folder.
struct TAccountingVuvoHook
{
    TVuvoConverters Converters;
    TVuvoFilePreparations Prepare;
    // The full file name of the last journal file's work table; empty before the first.
    std::function<QString()> JournalWorkTable;
};
TAccountingVuvoHook AccountingVuvoHook(const TVuvoImportRun &run, const QString &utilsFolder);
// The accounting module's hook for the DOS generation: its files in their order, the options' low byte
// leaving the journal out; false when the user stopped the import.
bool ImportAccountingFromTovrelDos(const TVuvoImportRun &run, const QString &utilsFolder);

// The stock module's hooks: SCISPOH, SCISSKL and the price list of every warehouse of the DOS generation;
// ZBOZI, MATERIAL and VYROBKY of the sibling product, with the default lists and series a converted
// company needs.
void ImportStockFromTovrelDos(TdmS &dm, const TVuvoImportRun &run);
void ImportStockFromVexo(TdmS &dm, const TVuvoImportRun &run);

// The modules (bits of the progress window's mask: 2 ledger code lists, 4 accounting, 8 payroll, 16 stock,
// 32 assets) whose import of the source has converters.
int VuvoModulesWithConverters(bool vexo);
