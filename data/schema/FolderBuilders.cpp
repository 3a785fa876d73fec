#include "data/schema/FolderBuilders.h"

#include "data/schema/SessionDataSets.h"
#include "data/schema/TableStructure.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/Hourglass.h"

#include <QSet>

#include <algorithm>

namespace {
const TDataFolderDef &folderOf(const QString &builder)
{
    const std::vector<TDataFolderDef> &folders = DataFolderDefs();
    return *std::find_if(folders.begin(), folders.end(),
                         [&](const TDataFolderDef &folder) { return folder.builder == builder; });
}

void buildNamed(const char *builder, TDatabase &database, const TableBuildProgress &progress)
{
    BuildFolderTables(database, folderOf(QLatin1String(builder)), progress);
}
} // namespace

void BuildFolderTables(TDatabase &database, const TDataFolderDef &folder, const TableBuildProgress &progress)
{
    const int total = folder.total();
    if (progress && !progress(0, total, QString()))
        return;
    HourglassScope hourglass;
    TClosedSessionDataSets closed;
    QSet<QString> stored;
    for (const QString &name : database.TableNames())
        stored.insert(TDatabase::TableIdentifier(name));
    // The missing tables are made together, in the folder's order between the rebuilt ones.
    std::vector<const TTableDef *> missing;
    const auto createMissing = [&] {
        CreateTables(database, missing);
        missing.clear();
    };
    bool rebuilt = false;
    for (const TTableDef &table : *folder.tables) {
        if (progress && !progress(table.step, total, table.name))
            break;
        if (stored.contains(TDatabase::TableIdentifier(table.name))) {
            createMissing();
            rebuilt = BuildTable(database, table, true) || rebuilt;
        } else {
            missing.push_back(&table);
        }
    }
    createMissing();
    // A rebuilt table leaves the space of its old indexes behind.
    if (rebuilt)
        database.Compact();
}

void CreateGDataLTables(TDatabase &database, const TableBuildProgress &progress)
{
    buildNamed("CreateGDataLTables", database, progress);
}

void CreateGDataSTables(TDatabase &database, const TableBuildProgress &progress)
{
    buildNamed("CreateGDataSTables", database, progress);
}

void CreateLDataLTables(TDatabase &database, const TableBuildProgress &progress)
{
    buildNamed("CreateLDataLTables", database, progress);
}

void CreateLDataSTables(TDatabase &database, const TableBuildProgress &progress)
{
    buildNamed("CreateLDataSTables", database, progress);
}

void CreateCDataSTables(TDatabase &database, const TableBuildProgress &progress)
{
    buildNamed("CreateCDataSTables", database, progress);
}

void CreateKDataSTables(TDatabase &database, const TableBuildProgress &progress)
{
    buildNamed("CreateKDataSTables", database, progress);
}

void CreateJDataSTables(TDatabase &database, const TableBuildProgress &progress)
{
    buildNamed("CreateJDataSTables", database, progress);
}

void CreateSDataSTables(TDatabase &database, const TableBuildProgress &progress)
{
    buildNamed("CreateSDataSTables", database, progress);
}

void CreateMDataSTables(TDatabase &database, const TableBuildProgress &progress)
{
    buildNamed("CreateMDataSTables", database, progress);
}
