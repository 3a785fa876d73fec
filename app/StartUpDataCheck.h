#pragma once

#include <QStringList>

// The check of the program's data offered at start-up after a run that did not end cleanly, or when
// the program-wide data are found damaged: every data folder of the station and of the shared data is
// verified, and repaired where the check finds damage, under a progress window the user may stop.

// The folders holding tables under the station's program data, the shared data and the company data.
QStringList StartUpDataFolders();

// Runs the check over the folders and tells the user what it found; false when the user stopped it.
bool RunStartUpDataCheck(const QStringList &folders);
