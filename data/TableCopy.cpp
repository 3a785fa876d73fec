#include "data/TableCopy.h"

#include "data/ProgramFolders.h"
#include "data/schema/TableDefs.h"
#include "platform/db/TDatabase.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The data folder ("CDATA\\S") whose definitions hold a table; empty for a table none defines.
QString definedFolderOf(const QString &tableName)
{
    for (const TDataFolderDef &folder : DataFolderDefs())
        for (const TTableDef &table : *folder.tables)
            if (table.baseName().compare(tableName, Qt::CaseInsensitive) == 0)
                return folder.folder;
    return QString();
}
} // namespace

bool HasDataFile(const QString &folder)
{
    return QFileInfo::exists(TDatabase::DataFileOf(folder));
}

QStringList TablesOfFolder(const QString &folder)
{
    if (!HasDataFile(folder))
        return {};
    TDatabase db(folder);
    const QStringList names = db.TableNames();
    if (QFileInfo(TDatabase::DataFileOf(folder)).fileName() != TDatabase::CompanyFileName())
        return names;
    // A company's file holds the tables of all its shared folders: a folder's own are those its
    // definitions name, and the ledger folder keeps those no definition names.
    const QString clean = QDir::cleanPath(folder);
    const QString own = QFileInfo(QFileInfo(clean).path()).fileName().toUpper() + QStringLiteral("\\S");
    QStringList kept;
    for (const QString &name : names) {
        const QString defined = definedFolderOf(name);
        if (defined.compare(own, Qt::CaseInsensitive) == 0 || (defined.isEmpty() && own == QLatin1String("LDATA\\S")))
            kept << name;
    }
    return kept;
}

bool CopyTableFrom(TDatabase &target, const QString &sourceFolder, const QString &tableName, bool overwrite)
{
    return HasDataFile(sourceFolder) && target.CopyTableFrom(sourceFolder, tableName, overwrite);
}

int CopyTablesFrom(TDatabase &target, const QString &sourceFolder, const QStringList &tableNames, bool overwrite)
{
    return HasDataFile(sourceFolder) ? target.CopyTablesFrom(sourceFolder, tableNames, overwrite) : 0;
}
