#include "import/tovrel2005/Tovrel2005Installation.h"

#include "import/paradox/ParadoxTable.h"

#include "lib/util/FileNames.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

qint64 sizeOf(const QString &folder, const char *name)
{
    const QString path = FindPathIgnoringCase(folder, QLatin1String(name));
    return path.isEmpty() ? -1 : QFileInfo(path).size();
}

bool has(const QString &folder, const QString &name)
{
    return !FindPathIgnoringCase(folder, name).isEmpty();
}

} // namespace

bool IsTovrel2005Dir(const QString &folder)
{
    if (folder.trimmed().isEmpty())
        return false;
    const QString dataPrg = FindPathIgnoringCase(folder, QStringLiteral("DATAPRG"));
    return !dataPrg.isEmpty() && QFileInfo(dataPrg).isDir();
}

bool IsTovrelDosDir(const QString &folder)
{
    return !folder.trimmed().isEmpty() && has(folder, QStringLiteral("t.rdb")) && sizeOf(folder, "tovrel0.trg") == 523;
}

bool IsVexoYearDir(const QString &folder, int year)
{
    if (folder.trimmed().isEmpty())
        return false;
    const auto rdbWithParam = [&](const char *rdb, qint64 paramSize) {
        return has(folder, QLatin1String(rdb)) && sizeOf(folder, "param3.000") == paramSize;
    };
    switch (year) {
    case 1998:
        return rdbWithParam("vexo98.rdb", 1058);
    case 1999:
        return rdbWithParam("vexo99.rdb", 1092);
    case 2000:
        return rdbWithParam("vexo2000.rdb", 1199);
    default:
        return year > 2000 && year <= 2006 && has(folder, QStringLiteral("vexo%1.rdb").arg(year));
    }
}

bool IsVexoDir(const QString &folder)
{
    for (int year = 2000; year <= 2006; ++year)
        if (IsVexoYearDir(folder, year))
            return true;
    return false;
}

bool IsOldInstallationDir(TOldInstallation kind, const QString &folder)
{
    switch (kind) {
    case TOldInstallation::Tovrel2005:
        return IsTovrel2005Dir(folder);
    case TOldInstallation::TovrelDos:
        return IsTovrelDosDir(folder);
    case TOldInstallation::Vexo:
        return IsVexoDir(folder);
    case TOldInstallation::Tovrel2000:
        break;
    }
    return false;
}

QString OldInstallationPath(const QString &root, const QString &relativePath)
{
    return FindPathIgnoringCase(root, relativePath);
}

QString Tovrel2005RegisterPath(const QString &root)
{
    return QDir::cleanPath(root + QStringLiteral("/DATAPRG/GDATA/S/GFirmy.db"));
}

std::vector<QVariantMap> ReadTovrel2005Register(const QString &root)
{
    const QString path = OldInstallationPath(root, QStringLiteral("DATAPRG/GDATA/S/GFirmy.db"));
    if (path.isEmpty())
        throw Exception(QStringLiteral("Nelze otevřít %1.").arg(QDir::toNativeSeparators(Tovrel2005RegisterPath(root))));
    TParadoxTable table(path);
    std::vector<QVariantMap> rows;
    for (table.First(); !table.Eof(); table.Next()) {
        QVariantMap row;
        for (std::size_t i = 0; i < table.Fields().size(); ++i)
            row.insert(table.Fields()[i].Name, table.Value(int(i)));
        rows.push_back(std::move(row));
    }
    return rows;
}

QString Tovrel2005FirmFolder(const QString &root, const QString &key)
{
    const QString name = key.trimmed();
    if (!IsSingleFileName(name) || name == u".")
        throw Exception(QStringLiteral("Složka firmy „%1“ není platný název složky.").arg(key));
    const QString folder = OldInstallationPath(root, QStringLiteral("DATA/") + name);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw Exception(QStringLiteral("Složka %1 neexistuje.")
                            .arg(QDir::toNativeSeparators(QDir::cleanPath(root + QStringLiteral("/DATA/") + name))));
    return folder;
}

bool IsTovrel2005InUse(const QString &root)
{
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).fileName();
        if (name.compare(QLatin1String("PARADOX.LCK"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("PDOXUSRS.LCK"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
