/*
 * Holds the fixed table of data folders and answers the views taken from it: the company's
 * folders, the numbered steps of the data image and the search for a table by name. The order of
 * the rows is the build order, and the views rely on it, so a row's position matters as much as
 * its content.
 */
#include "data/schema/TableDefs.h"

const std::vector<TDataFolderDef> &DataFolderDefs()
{
    static const std::vector<TDataFolderDef> folders = {
        {QStringLiteral("GDATA\\L"), QStringLiteral("CreateGDataLTables"), &GDataLTableDefs()},
        {QStringLiteral("GDATA\\S"), QStringLiteral("CreateGDataSTables"), &GDataSTableDefs()},
        {QStringLiteral("LDATA\\L"), QStringLiteral("CreateLDataLTables"), &LDataLTableDefs()},
        {QStringLiteral("LDATA\\S"), QStringLiteral("CreateLDataSTables"), &LDataSTableDefs()},
        {QStringLiteral("CDATA\\S"), QStringLiteral("CreateCDataSTables"), &CDataSTableDefs()},
        {QStringLiteral("KDATA\\S"), QStringLiteral("CreateKDataSTables"), &KDataSTableDefs()},
        {QStringLiteral("JDATA\\S"), QStringLiteral("CreateJDataSTables"), &JDataSTableDefs()},
        {QStringLiteral("SDATA\\S"), QStringLiteral("CreateSDataSTables"), &SDataSTableDefs()},
        {QStringLiteral("MDATA\\S"), QStringLiteral("CreateMDataSTables"), &MDataSTableDefs()},
    };
    return folders;
}

std::vector<TDataFolderDef> CompanyFolderDefs()
{
    const std::vector<TDataFolderDef> &all = DataFolderDefs();
    // Skips the two GDATA rows by position, so they must stay first in the table.
    return {all.begin() + 2, all.end()};
}

std::vector<TDataImageStep> DataImageSteps()
{
    std::vector<TDataImageStep> steps;
    for (const TDataFolderDef &folder : DataFolderDefs()) {
        if (folder.folder == QLatin1String("JDATA\\S"))
            continue;
        const bool programWide = folder.folder.startsWith(QLatin1String("GDATA"));
        // Numbered by what is already in the list, so the skipped folder leaves no gap: SDATA\S
        // becomes step 7 and MDATA\S step 8.
        steps.push_back({int(steps.size()) + 1, programWide ? TImageBase::Obrazy : TImageBase::NovaSpolecne, folder});
    }
    return steps;
}

const TTableDef *FindTableDef(const QString &tableName)
{
    // The first match in folder order wins.
    for (const TDataFolderDef &folder : DataFolderDefs()) {
        for (const TTableDef &table : *folder.tables) {
            if (table.name.compare(tableName, Qt::CaseInsensitive) == 0 ||
                table.baseName().compare(tableName, Qt::CaseInsensitive) == 0)
                return &table;
        }
    }
    return nullptr;
}
