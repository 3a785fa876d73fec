#pragma once

#include "data/schema/TableDef.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

class TDatabase;

// The installation data: readable text tables kept in the repository under data/install (built into the
// program), one file per table of an image folder, e.g. "GDATA/L/Gbanky.tsv" or
// "UC/NOVA/PU/LDATA/S/Lrozvrh.tsv". A file opens with comment lines ("#"), one of them naming its public
// source ("Zdroj:"), then a line of field names and the rows, values separated by tabs.

// The rows of one data file, each value already in the stored form of its field.
struct TInstallTable
{
    const TTableDef *table = nullptr;
    QStringList columns;
    std::vector<QVariantList> rows;
};

// Parses a data file for a table; any fault throws EDatabaseError naming the file and the line.
TInstallTable ParseInstallData(const QString &fileName, const QByteArray &content, const TTableDef &table);

// Image folders (relative, "/"-separated, e.g. "GDATA/L") that have data files, sorted.
QStringList InstallDataFolders();
// The data files of one image folder, as paths relative to the installation data.
QStringList InstallDataFiles(const QString &imageFolder);

// The identity of an example company: the single row of "Firma.tsv" in the example's folder (fields of the
// company table) written as section 0 of the example's "Firma.cfg", the file a company made from the
// example reads its identity from. False when the folder has no such file.
bool WriteInstallFirmaCfg(const QString &imageFolder, const QString &cfgFileName);

// Creates the tables of the folder's data files that are missing and replaces their rows with those
// of the files, in one unit of work.
void LoadInstallData(TDatabase &database, const QString &imageFolder);

// Brings the named tables of the folder to the rows of their data files, for the program's own catalogues
// that a data root made by an older program lacks or holds in an older form: a row of a file whose key
// the table lacks is added, a row whose values differ is written anew, rows the files do not name stay.
// Nothing is written when the tables hold the files' rows already; the changes go in one unit of work.
// Answers how many rows were added or written anew.
int MergeInstallData(TDatabase &database, const QString &imageFolder, const QStringList &tableNames);

// The program's field and table catalogues (GZFIELDS, GZTABLES) of a program data folder (GDATA/L) brought
// to the program's, as MergeInstallData does at every start; skipped when the tables hold the rows the
// last merge with the same files left there. The fingerprint of the files and of the rows as stored is
// kept in a file of the folder after each merge: a change of any row (by hand too) or of the files makes
// the next merge run. Answers how many rows were added or written anew.
int MergeProgramCatalogues(TDatabase &database);
