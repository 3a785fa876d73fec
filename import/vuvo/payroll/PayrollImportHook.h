#pragma once

#include "import/vuvo/VuvoModuleHooks.h"

#include <QDateTime>
#include <QList>
#include <QString>

class TdmM;

// The payroll of a firm of the old DOS generation: its seventeen files in the order their converters need
// each other (parameters, code lists, employee cards, their repeated items, the wages and their archive),
// each through the driver as one unit of work. The year of the old wage period goes from the parameters
// file to the later files through "Import.INI" in the run's work folder.

// The folders the payroll files are read with, given by the run.
struct TPayrollImportFolders
{
    QString RunWork;  // "Import.INI"
    QString Utils;    // "PREFIXES.INI"
    QString Template; // the payroll tables of a new company: the categories' sickness insurance
};

// The seventeen files in order; the wages' archive is read with the wages' converter.
QList<TVuvoHookFile> PayrollTovrelDosFiles();

// The converters the program has for the payroll files, writing into the run's company.
TVuvoConverters PayrollVuvoConverters(TdmM &dm, const TVuvoImportRun &run, const TPayrollImportFolders &folders);

// The payroll module's hook: the files with a converter, their count announced first (a refusal imports
// nothing). False when the user stopped the import.
bool ImportOldData(TdmM &dm, const TVuvoImportRun &run, const TPayrollImportFolders &folders);

// The old program's current wage period kept for the later files of the run, and its year (this year's
// when the run has none).
void WriteImportMzOb(const QString &runWork, const QDateTime &mzOb);
int GetImportMzdyRok(const QString &runWork);

// How often the long payroll files (the employees, the wages) tell their progress: every record of a
// small file, every 5, 10 or 30 records of larger ones.
int GetImportProgressStep(int recordCount);
