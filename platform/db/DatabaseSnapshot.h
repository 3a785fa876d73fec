#pragma once

#include <QString>
#include <QStringList>

// Consistent copies of a data folder's tables in a file of their own, and their way back. A copy is
// read under one read snapshot, so writers elsewhere neither block it nor leave a half-written state in
// it; the folder's lock and session files never enter it. The copy is a database file like the folder's
// own, readable by nothing but this layer.

// The file that holds a folder's tables; false when the folder has none.
bool FolderHasDatabase(const QString &folder);
// The name of that file inside its folder.
QString FolderDatabaseFileName();

// Writes every table of the folder into file (replaced when it exists). Throws EDatabaseError.
void WriteDatabaseSnapshot(const QString &folder, const QString &file);
// Only the named tables (compared without case, ".DB" allowed); tables the folder lacks are left out.
// Answers the names of the tables written.
QStringList WriteTablesSnapshot(const QString &folder, const QStringList &tables, const QString &file);

// Empty when the file is a sound database file; else the Czech reason.
QString CheckDatabaseFile(const QString &file);
// The tables a database file holds, in upper case.
QStringList DatabaseFileTables(const QString &file);

// Replaces the folder's tables of the same names by those of the files (structure, indexes and rows), all
// in one transaction: a failure leaves the folder's tables as they were. At most eight files at once.
// Throws EDatabaseError.
void ReplaceTablesFrom(const QString &folder, const QStringList &files);
// As ReplaceTablesFrom, and in the same transaction the folder's tables that none of the files holds are
// dropped: the folder then holds the files' tables and no other.
void ReplaceAllTablesFrom(const QString &folder, const QStringList &files);

// Moves the tables of the company's shared folders ("<X>DATA/S"), each kept in a file of its own, into
// the company file, all or nothing: the company file appears only once it holds every table with all
// its rows and passes the integrity check, and only then the folders' files go. No program may have the
// company open. False when there is nothing to move or the company file exists already. Throws
// EDatabaseError.
bool GatherCompanyFile(const QString &companyFolder);

// Copies a company file whole (its tables with their indexes and rows, in one consistent state however others
// write meanwhile) into the folder of a new company, keeping of the tables those named in tables (case
// ignored) and never the layer's own. The company file appears only once complete; a failure leaves none.
// False, writing nothing, when either company is on a server, the source keeps no company file or the
// target has one already. Throws EDatabaseError.
bool CopyCompanyFile(const QString &sourceCompanyFolder, const QString &targetCompanyFolder, const QStringList &tables);
