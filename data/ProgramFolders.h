#pragma once

#include <QString>

#include <functional>

// The program's folder layout, spelled out in this one place. Every module asks these routines for a
// folder or file instead of joining names itself. The roots and the run number live in the program
// parameters (PrgParam()). Names are returned without a trailing "/".

// A name joined to a folder: "/" between them unless the folder is empty or already ends with one.
QString JoinPath(const QString &folder, const QString &name);
// A path as stored or typed, with "\" read as the folder separator.
QString FromStoredPath(const QString &path);

// A folder or file as the user's settings file keeps it: inside the program root relative to it (the root
// itself as "."), so that a copied or moved root keeps to its own folders; elsewhere as given.
QString ToRootRelativePath(const QString &path);
// A kept path read back: a relative one lies under the program root of this run.
QString FromRootRelativePath(const QString &stored);

// Under the program root.
QString GetProgramRootDir();
QString GetDataPrgDir();
QString GetWorkRootDir();
QString GetRunWorkDir();
QString GetResourceDir();
QString GetMapaDir();
QString GetObrazyDir();
QString GetObrazyGDataDir();
QString GetUcFolderName();
QString GetObrazyUcDir();
QString GetPrikladyDir();
QString GetPrikladyTypeDir(const QString &typOrganizace);
QString GetNovaDir();
QString GetNovaSpolecneDir();
QString GetNovaTypeDir(const QString &typOrganizace);
QString GetNovaTypeYearDir(const QString &typOrganizace, int year);
QString GetLocalDataDir();
QString GetLocalFirmaDir(const QString &name);
QString GetHelpDir();
QString GetLawsHelpFile();
QString GetFormsGuideHelpFile();
QString GetUtilsDir();
QString GetSestavyDir();
QString GetVarnestaDir();
QString GetPredlohyDir();
QString GetRepairProgramFile();
QString GetObjednavkaTemplateFile();
QString GetDodavatelFile();
QString GetEmailTemplateFile();
QString GetXmlSchemaFile();
QString GetReportIniFile();
// The backups go to the root of the volume that holds the program root, into a folder per data
// version, so that data of two versions never mix. Where that folder can be neither made nor written
// (the root of a Linux system for a normal user) they go under the program root instead.
QString GetBackupDir();
// The backup folder for the given volume root and program root; canMakeOrWrite tells whether a
// folder can be made or written.
QString BackupDirUnder(const QString &volumeRoot, const QString &programRoot,
                       const std::function<bool(const QString &)> &canMakeOrWrite);
// Whether the folder, or the nearest of its parents that exists, is a folder this user may write to.
bool CanMakeOrWriteFolder(const QString &folder);

// Under the shared data root.
QString GetNetFileDir();
QString GetSharedDataPrgDir();
QString GetSharedDataDir();
QString GetFiltryDir();

// The folder of an organisation type's sample and new-company data, by its type letter.
QString GetOrgTypeFolder(const QString &typOrganizace);

// The import protocol of this run's work folder.
void SetImportLogFile(const QString &name);
void ClearImportLogFile();
QString GetImportLogFile();
void WriteImportLog(const QString &text);
