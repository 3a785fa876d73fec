#include "tests/support/ProgramWideTables.h"

#include "data/ProgramFolders.h"
#include "data/schema/FolderBuilders.h"
#include "data/schema/InstallData.h"
#include "platform/db/TDatabase.h"
#include "tests/support/FolderImage.h"

void MakeProgramWideTables(TDatabase &local, TDatabase &shared)
{
    CreateGDataLTables(local);
    CreateGDataSTables(shared);
    // as the module's opening merges them
    MergeProgramCatalogues(local);
}

bool CopyProgramWideTables(const QString &root, const QString &key, const ProgramWideMake &make)
{
    return CopyFolderImage(key, root, [&make](const QString &folder) {
        TDatabase local(JoinPath(folder, QStringLiteral("GDATA/L")), TDatabase::OpenMode::CreateFolder);
        TDatabase shared(JoinPath(folder, QStringLiteral("GDATA/S")), TDatabase::OpenMode::CreateFolder);
        make(local, shared);
    });
}
