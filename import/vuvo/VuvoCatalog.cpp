/*
 * Reads the catalogues and firm lists of the old DOS programs, whose records have fields at fixed
 * offsets, and turns the names and paths stored in them into paths on the present disk, ignoring
 * case. The constructors declare the layouts. The catalogue's row methods answer for the current
 * row, so LocateFile or a walk through the rows has to come first. The two list readers open their
 * file, walk it once and return plain values, and they throw when it cannot be opened.
 */
#include "import/vuvo/VuvoCatalog.h"

#include "lib/util/FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The name of the file as the disk spells it, when it is there.
QString vuvoNameOnDisk(const QString &dir, const QString &name)
{
    // A missing file keeps the name it was asked for, so a failed opening can still be reported
    // with it.
    const QString found = FindPathIgnoringCase(dir, name);
    return found.isEmpty() ? name : QFileInfo(found).fileName();
}

QString vuvoLastPart(QString path)
{
    path = path.trimmed();
    while (path.endsWith(u'\\') || path.endsWith(u'/'))
        path.chop(1);
    const qsizetype cut = std::max({path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'), path.lastIndexOf(u':')});
    return path.mid(cut + 1);
}

} // namespace

QString VuvoPathFileName(const QString &storedPath)
{
    const QString trimmed = storedPath.trimmed();
    // A path ending in a separator names a folder. It has to be caught here, because vuvoLastPart
    // drops the separator and would return the folder's name as a file.
    if (trimmed.endsWith(u'\\') || trimmed.endsWith(u'/'))
        return {};
    const QString name = vuvoLastPart(trimmed);
    return IsSingleFileName(name) && name != u"." ? name : QString();
}

QString VuvoFileInFolder(const QString &folder, const QString &name)
{
    // A path is returned even when the file is not there, so a result does not prove that the file
    // exists.
    const QString found = FindPathIgnoringCase(folder, name);
    return found.isEmpty() ? QDir(folder).filePath(name) : found;
}

QString VuvoSubfolder(const QString &parent, const QString &name)
{
    const QString folder = name.trimmed();
    // An empty parent gives an empty result, so lookups can be chained without a test in between.
    // The folder has to be a single name, which keeps the result directly inside the parent.
    if (parent.isEmpty() || !IsSingleFileName(folder) || folder == u".")
        return {};
    const QString found = FindPathIgnoringCase(parent, folder);
    return !found.isEmpty() && QFileInfo(found).isDir() ? found : QString();
}

// --- catalogues

TVuvoCatalog::TVuvoCatalog(const QString &dir, const QString &catalogFileName, int version)
    : TVuvoData(dir, vuvoNameOnDisk(dir, catalogFileName), false)
    , m_version(version)
{
    // The fields follow each other without gaps. A numeric field's length counts digits, not
    // bytes: the two digits of Ar fill byte 16 alone and Cesta starts at 17.
    AddA(QStringLiteral("NazevUlohy"), 0, 8);
    AddA(QStringLiteral("NazevSouboru"), 8, 8);
    AddN(QStringLiteral("Ar"), 16, 2);
    AddA(QStringLiteral("Cesta"), 17, 79);
    AddA(QStringLiteral("Navesti"), 96, 11);
}

bool TVuvoCatalog::LocateFile(const QString &name)
{
    if (!Active())
        return false;
    // The field is fetched once and gives the value of whichever row is current. On success the
    // catalogue stays on the row found, which the callers then read; otherwise it stands at the
    // end. Case counts in the comparison.
    const TVuvoField &soubor = *FindField(QStringLiteral("NazevSouboru"));
    for (First(); !Eof(); Next())
        if (soubor.AsTrimString() == name)
            return true;
    return false;
}

QString TVuvoCatalog::Ar() const
{
    return FindField(QStringLiteral("Ar"))->AsString();
}

bool TVuvoCatalog::IsProgramDataRow() const
{
    // Ar is compared as two-character text, so its leading zero matters.
    const QString ar = Ar();
    return ar == u"09" || ar == u"99";
}

bool TVuvoCatalog::IsCommonRow() const
{
    return Ar().startsWith(u'1');
}

bool TVuvoCatalog::IsArInstallOrAdr() const
{
    const QString ar = Ar();
    return ar == u"01" || ar == u"03";
}

bool TVuvoCatalog::IsArAdr() const
{
    const QString ar = Ar();
    return ar == u"01" || ar == u"02";
}

QString TVuvoCatalog::RowFileName() const
{
    return VuvoPathFileName(FindField(QStringLiteral("Cesta"))->AsString());
}

TTovrel5xCatalog::TTovrel5xCatalog(const QString &dir, int version)
    : TVuvoCatalog(dir, QStringLiteral("T.CAT"), version)
{
}

QString TTovrel5xCatalog::GetDataDir(const QString &installDir, const QString &firmDir,
                                     const QString &sharedFirmDir) const
{
    // Only the program data folder is looked up on the disk and may come back empty; the other two
    // are returned as they were passed in.
    if (IsProgramDataRow())
        return VuvoSubfolder(installDir, QStringLiteral("DATAPRG"));
    if (IsCommonRow())
        return sharedFirmDir;
    return firmDir;
}

QString TVexoCatalog::CatalogFileName(int year)
{
    // The two years before 2000 have two digits in the name, the later ones four: vexo99.cat but
    // vexo2000.cat. Any other year gives an empty name.
    if (year == 1998)
        return QStringLiteral("vexo98.cat");
    if (year == 1999)
        return QStringLiteral("vexo99.cat");
    if (year >= 2000 && year <= 2006)
        return QStringLiteral("vexo%1.cat").arg(year);
    return {};
}

TVexoCatalog::TVexoCatalog(const QString &dir, int year)
    : TVuvoCatalog(dir, CatalogFileName(year), year)
{
}

QString TVexoCatalog::GetAdrDir(const QString &installDir)
{
    // Moves the catalogue to another row, so it must not be called in the middle of a walk through
    // the rows.
    if (!LocateFile(QStringLiteral("ADR01")))
        return {};
    // the old program stored the folder with its drive; of it only the folder inside the installation counts
    return VuvoSubfolder(installDir, vuvoLastPart(FindField(QStringLiteral("Cesta"))->AsString()));
}

QString TVexoCatalog::GetFilePath(const QString &installDir, const QString &adrDir, const QString &firmDir) const
{
    const QString name = RowFileName();
    if (name.isEmpty())
        return {};
    // Here firmDir is the name of a folder, not a path: for 02 it is looked up inside the address
    // folder, for codes other than 01, 02 and 03 inside the installation. A folder that is not
    // found gives an empty path.
    const QString ar = Ar();
    QString folder;
    if (ar == u"01")
        folder = adrDir;
    else if (ar == u"02")
        folder = VuvoSubfolder(adrDir, firmDir);
    else if (ar == u"03")
        folder = installDir;
    else
        folder = VuvoSubfolder(installDir, firmDir);
    return folder.isEmpty() ? QString() : VuvoFileInFolder(folder, name);
}

// --- firm lists

TTovrel7Firmy::TTovrel7Firmy(const QString &dir)
    : TVuvoData(dir, vuvoNameOnDisk(dir, QStringLiteral("FIRMY.000")), false)
{
    AddA(QStringLiteral("Adresář"), 0, 8);
    AddN(QStringLiteral("Rok"), 8, 2);
    AddA(QStringLiteral("Název"), 9, 30);
    AddB(QStringLiteral("Vyb"), 39);
    AddA(QStringLiteral("Heslo"), 40, 12, true);
}

TVexoFirmy::TVexoFirmy(const QString &dir)
    : TVuvoData(dir, vuvoNameOnDisk(dir, QStringLiteral("FIRMY.000")), false)
{
    AddA(QStringLiteral("Dir"), 0, 8);
    AddA(QStringLiteral("Firma"), 8, 30);
}

TVexo2000Firmy::TVexo2000Firmy(const QString &dir)
    : TVuvoData(dir, vuvoNameOnDisk(dir, QStringLiteral("FIRMY.000")), false)
{
    addLayout2000();
}

void TVexo2000Firmy::addLayout2000()
{
    AddA(QStringLiteral("Dir"), 0, 8);
    AddA(QStringLiteral("Firma"), 8, 30);
    // two more fields of the same name only fill the record
    AddD(QStringLiteral("Firma"), 38);
    AddN(QStringLiteral("Firma"), 44, 3);
}

TVexo2002Firmy::TVexo2002Firmy(const QString &dir)
    : TVexo2000Firmy(dir)
{
    // Lengthens the record of the 2000 layout by the byte after its last field, whose three digits
    // take bytes 44 and 45.
    AddB(QStringLiteral("Vyber"), 46);
}

std::unique_ptr<TVuvoData> CreateVexoFirmy(int year, const QString &dir)
{
    switch (year) {
    case 2000:
        return std::make_unique<TVexo2000Firmy>(dir);
    case 2001:
        return std::make_unique<TVexo2001Firmy>(dir);
    case 2002:
        return std::make_unique<TVexo2002Firmy>(dir);
    case 2003:
        return std::make_unique<TVexo2003Firmy>(dir);
    case 2004:
        return std::make_unique<TVexo2004Firmy>(dir);
    case 2005:
        return std::make_unique<TVexo2005Firmy>(dir);
    case 2006:
        return std::make_unique<TVexo2006Firmy>(dir);
    default:
        // Covers 1998 and 1999, and also any year outside the known range.
        return std::make_unique<TVexoFirmy>(dir);
    }
}

namespace {

void openVuvoList(TVuvoData &list)
{
    // Opening may fail without an exception, so the state is asked for afterwards.
    list.SetActive(true);
    if (!list.Active())
        throw EVuvoDataError(QStringLiteral("Nelze otevřít %1.").arg(QDir::toNativeSeparators(list.FileName())));
}

} // namespace

QList<TVuvoFirm> ReadTovrelDosFirms(const QString &installDir)
{
    QString dataPrg = VuvoSubfolder(installDir, QStringLiteral("DATAPRG"));
    // The path is built even if the folder is missing, so that the error names the file expected
    // there.
    if (dataPrg.isEmpty())
        dataPrg = QDir(installDir).filePath(QStringLiteral("DATAPRG"));
    TTovrel8Firmy list(dataPrg);
    openVuvoList(list);
    QList<TVuvoFirm> firms;
    const TVuvoField &adresar = *list.FindField(QStringLiteral("Adresář"));
    const TVuvoField &rok = *list.FindField(QStringLiteral("Rok"));
    const TVuvoField &nazev = *list.FindField(QStringLiteral("Název"));
    for (list.First(); !list.Eof(); list.Next()) {
        // The year is part of the key because one folder name can occur for several years: F1 with
        // year 97 gives F1.97.
        const QString key = adresar.AsTrimString() + u'.' + rok.AsString();
        firms.append({key, key, nazev.AsTrimString()});
    }
    return firms;
}

QList<TVuvoFirm> ReadVexoFirms(int year, const QString &installDir)
{
    QList<TVuvoFirm> firms;
    // The firm in this folder is not taken from the list, so it is added first and only if the
    // folder exists. A list that cannot be opened still throws, even when this firm was found.
    if (!VuvoSubfolder(installDir, QStringLiteral("{DATA}")).isEmpty())
        firms.append({QStringLiteral("{DATA}"), QStringLiteral("{DATA}"), QStringLiteral("Vlastní firma")});
    QString dir = installDir;
    // From 2001 on the list lies in a folder of its own; for earlier years it is in the
    // installation folder itself.
    if (year >= 2001 && year <= 2006) {
        dir = VuvoSubfolder(installDir, QStringLiteral("{GLOB}"));
        if (dir.isEmpty())
            dir = QDir(installDir).filePath(QStringLiteral("{GLOB}"));
    }
    const std::unique_ptr<TVuvoData> list = CreateVexoFirmy(year, dir);
    openVuvoList(*list);
    const TVuvoField &slozka = *list->FindField(QStringLiteral("Dir"));
    const TVuvoField &firma = *list->FindField(QStringLiteral("Firma"));
    for (list->First(); !list->Eof(); list->Next())
        firms.append({slozka.AsTrimString(), slozka.AsTrimString(), firma.AsTrimString()});
    return firms;
}
