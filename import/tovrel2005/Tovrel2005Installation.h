#pragma once

#include <QString>
#include <QVariantMap>

#include <vector>

// An installation of the previous Windows version (7.1) as this program finds it: a folder copied from
// Windows, read in place and never written. Its names may come in any case of their letters.

// The kinds of older installations the import wizard offers.
enum class TOldInstallation
{
    Tovrel2005 = 0, // the previous Windows version
    Tovrel2000 = 1, // never offered
    TovrelDos = 2,
    Vexo = 3
};

// Whether the folder holds an installation of the kind: the previous Windows version by its "DATAPRG"
// folder, the DOS generation by "t.rdb" with its "tovrel0.trg" of 523 bytes, Vexo by one of its year
// files 2000 to 2006 ("vexo2000.rdb" with "param3.000" of 1199 bytes, "vexo2001.rdb" … "vexo2006.rdb").
bool IsTovrel2005Dir(const QString &folder);
bool IsTovrelDosDir(const QString &folder);
bool IsVexoYearDir(const QString &folder, int year);
bool IsVexoDir(const QString &folder);
bool IsOldInstallationDir(TOldInstallation kind, const QString &folder);

// A file or folder of the installation by its path relative to Root, found without regard to case;
// empty when missing or when the path would leave the installation.
QString OldInstallationPath(const QString &root, const QString &relativePath);

// The company register of the installation ("DATAPRG/GDATA/S/GFirmy.db"), each row its fields by name.
// EParadoxTableError or Exception when the register is missing or does not fit its header.
std::vector<QVariantMap> ReadTovrel2005Register(const QString &root);
QString Tovrel2005RegisterPath(const QString &root);

// The folder of an old company ("DATA/" + its register key); an exception naming the key when the key is
// not one folder name (it would lead out of the installation) or the folder is missing.
QString Tovrel2005FirmFolder(const QString &root, const QString &key);

// Whether a program of the older version works on the installation now: the database engine it used
// keeps its lock files ("PARADOX.LCK", "PDOXUSRS.LCK") in the folders it has open.
bool IsTovrel2005InUse(const QString &root);
