#include "data/TableCopy.h"

#include "data/ProgramFolders.h"
#include "platform/db/TDatabase.h"

#include <QFileInfo>

bool HasDataFile(const QString &folder)
{
    return QFileInfo::exists(TDatabase::DataFileOf(folder));
}

QStringList TablesOfFolder(const QString &folder)
{
    if (!HasDataFile(folder))
        return {};
    TDatabase db(folder);
    return db.TableNames();
}

bool CopyTableFrom(TDatabase &target, const QString &sourceFolder, const QString &tableName, bool overwrite)
{
    return HasDataFile(sourceFolder) && target.CopyTableFrom(sourceFolder, tableName, overwrite);
}
