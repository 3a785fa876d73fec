#pragma once

#include <QStringList>

// The check of the program's data offered at start-up after a run that did not end cleanly, or when
// the program's data are found damaged: the data folders are verified, and repaired where the check
// finds damage, under a progress window the user may stop.

// The folders holding tables under the station's program data, the shared data and the company data.
QStringList StartUpDataFolders();

// Those of them that keep their tables in file; empty when the check does not reach the file.
QStringList StartUpDataFoldersOf(const QString &file);

// Runs the check over the folders and tells the user what it found; false when the user stopped it.
bool RunStartUpDataCheck(const QStringList &folders);

enum class TDataCheckOffer
{
    NotOffered, // the check does not reach the damaged file
    Declined,
    Checked, // the check ran to its end
};

// A damaged file that the check reaches need not stop the program: the user is told text and asked
// whether to check the data now, and the check runs over the folders of that file.
TDataCheckOffer OfferDataCheck(const QString &text, const QString &damagedFile);
