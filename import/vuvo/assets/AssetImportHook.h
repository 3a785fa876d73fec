#pragma once

#include "import/vuvo/VuvoModuleHooks.h"

class TdmJ;

// The asset module's files of the DOS generation in the order their converters need each other: the
// long-term assets before their depreciation, the leased assets before their calendars.

// The six files in order; below version 9 the leasing files are not read.
QList<TVuvoHookFile> AssetTovrelDosFiles(int version);

// The converters, writing into the run's company.
TVuvoConverters AssetVuvoConverters(TdmJ &dm, const TVuvoImportRun &run);

// The asset module's hook: the files with their count announced first; below version 9 the leased assets,
// their calendars and tax costs are emptied after them in one unit. False when the user stopped.
bool ImportAssetsFromTovrelDos(TdmJ &dm, const TVuvoImportRun &run);
