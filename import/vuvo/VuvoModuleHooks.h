#pragma once

#include "import/vuvo/VuvoImport.h"

#include <QHash>
#include <QList>
#include <QString>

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

// The ledger code lists' files of the DOS generation of the version, and of the sibling product.
QList<TVuvoHookFile> LedgerTovrelDosFiles(int version);
QList<TVuvoHookFile> LedgerVexoFiles();
// The accounting files; the options' low byte leaves the journal out.
QList<TVuvoHookFile> AccountingTovrelDosFiles(quint16 options);
QList<TVuvoHookFile> AccountingVexoFiles(quint16 options);

// The files whose converter is among Converters, numbered from 1, their count announced first. A file that
// fails does not stop the next; false when the user stopped the import.
bool RunVuvoHookFiles(const TVuvoImportRun &run, const QList<TVuvoHookFile> &files, const TVuvoConverters &converters);

// The converters the program has for the ledger code lists and the accounting files (none yet).
const TVuvoConverters &LedgerVuvoConverters();
const TVuvoConverters &AccountingVuvoConverters();

// The stock module's hooks: SCISPOH, SCISSKL and the price list of every warehouse of the DOS generation;
// ZBOZI, MATERIAL and VYROBKY of the sibling product, with the default lists and series a converted
// company needs.
void ImportStockFromTovrelDos(TdmS &dm, const TVuvoImportRun &run);
void ImportStockFromVexo(TdmS &dm, const TVuvoImportRun &run);

// The modules (bits of the progress window's mask: 2 ledger code lists, 4 accounting, 8 payroll, 16 stock,
// 32 assets) whose import of the source has converters.
int VuvoModulesWithConverters(bool vexo);
