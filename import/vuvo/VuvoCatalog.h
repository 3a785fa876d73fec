#pragma once

#include "import/vuvo/VuvoData.h"

#include <QString>
#include <QStringList>

#include <memory>

// The catalogue of an old installation: one 107-byte row per logical data file with the area code that
// tells which folder it lives in and the path the old program stored (only its file name counts, and for
// the address book of the sibling product its folder). Every folder is taken inside the old installation:
// a row whose name or folder would lead out of it gives no path.
class TVuvoCatalog : public TVuvoData
{
public:
    // Dir/CatalogFileName with the fixed layout, without a deletion flag; Version is the DOS generation's
    // version or the sibling product's year.
    TVuvoCatalog(const QString &dir, const QString &catalogFileName, int version);

    int Version() const { return m_version; }

    // True stands the catalogue on the row of that logical file (its name compared exactly).
    bool LocateFile(const QString &name);
    // Tests of the current row's area code.
    QString Ar() const;
    bool IsProgramDataRow() const; // "09", "99"
    bool IsCommonRow() const;      // "1…"
    bool IsArInstallOrAdr() const; // "01", "03"
    bool IsArAdr() const;          // "01", "02"
    // The file name the current row names (the last part of its path); empty when the row names none that
    // may be a file of a folder.
    QString RowFileName() const;

private:
    int m_version;
};

// The catalogue "T.CAT" of the old DOS generation.
class TTovrel5xCatalog : public TVuvoCatalog
{
public:
    TTovrel5xCatalog(const QString &dir, int version);
    // The folder of the current row's file: the program data folder for "09" and "99", the shared
    // folder of the firm for "1…", else the firm's own folder.
    QString GetDataDir(const QString &installDir, const QString &firmDir, const QString &sharedFirmDir) const;
};

// The yearly catalogue of the sibling product ("vexo98.cat", "vexo99.cat", "vexo2000.cat" …
// "vexo2006.cat"); no file for any other year.
class TVexoCatalog : public TVuvoCatalog
{
public:
    TVexoCatalog(const QString &dir, int year);
    static QString CatalogFileName(int year);
    // The address book's folder named by the row "ADR01", found inside the installation by its last
    // folder name; empty when the row is missing or its folder is not there.
    QString GetAdrDir(const QString &installDir);
    // The full path of the current row's file by its area code; empty when a part would lead out of the
    // installation's folders.
    QString GetFilePath(const QString &installDir, const QString &adrDir, const QString &firmDir) const;
};

// One firm of an old installation's firm list.
struct TVuvoFirm
{
    QString Key;     // what identifies it in the old installation
    QString Display; // the list's first column
    QString Name;
};

// The firm list "FIRMY.000" of the DOS generation (52-byte rows), in Dir (the installation's "DATAPRG").
class TTovrel7Firmy : public TVuvoData
{
public:
    explicit TTovrel7Firmy(const QString &dir);
};
class TTovrel8Firmy : public TTovrel7Firmy
{
public:
    using TTovrel7Firmy::TTovrel7Firmy;
};

// The sibling product's firm lists: 1998 and 1999 (38 bytes), 2000 and 2001 (46), 2002 to 2006 (47).
class TVexoFirmy : public TVuvoData
{
public:
    explicit TVexoFirmy(const QString &dir);
};
class TVexo2000Firmy : public TVuvoData
{
public:
    explicit TVexo2000Firmy(const QString &dir);

protected:
    void addLayout2000();
};
class TVexo2001Firmy : public TVexo2000Firmy
{
public:
    using TVexo2000Firmy::TVexo2000Firmy;
};
class TVexo2002Firmy : public TVexo2000Firmy
{
public:
    explicit TVexo2002Firmy(const QString &dir);
};
class TVexo2003Firmy : public TVexo2002Firmy
{
public:
    using TVexo2002Firmy::TVexo2002Firmy;
};
class TVexo2004Firmy : public TVexo2003Firmy
{
public:
    using TVexo2003Firmy::TVexo2003Firmy;
};
class TVexo2005Firmy : public TVexo2003Firmy
{
public:
    using TVexo2003Firmy::TVexo2003Firmy;
};
class TVexo2006Firmy : public TVexo2003Firmy
{
public:
    using TVexo2003Firmy::TVexo2003Firmy;
};

// The firm list of the year's layout in Dir ("FIRMY.000" found without regard to case).
std::unique_ptr<TVuvoData> CreateVexoFirmy(int year, const QString &dir);

// Every firm of an opened list: the DOS generation's key is the folder and the year ("FIRMA.04"), the
// sibling product's the folder. EVuvoDataError "Nelze otevřít %s." when the list does not open.
QList<TVuvoFirm> ReadTovrelDosFirms(const QString &installDir);
QList<TVuvoFirm> ReadVexoFirms(int year, const QString &installDir);

// A folder of the old installation's data by a name from its data (a firm's folder, a key): one folder
// name found without regard to case inside Parent; empty when the name is no single folder name or the
// folder is missing.
QString VuvoSubfolder(const QString &parent, const QString &name);
// A file of a folder as the disk spells it; the name as given when the file is missing.
QString VuvoFileInFolder(const QString &folder, const QString &name);
// The file name part of a path as the old programs stored it ("C:\TOVREL\DATA\GADRESY.000").
QString VuvoPathFileName(const QString &storedPath);
