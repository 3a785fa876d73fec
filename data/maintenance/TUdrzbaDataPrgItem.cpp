#include "data/maintenance/TUdrzbaDataPrgItem.h"

#include "data/ProgramFolders.h"
#include "data/maintenance/UdrzbaModules.h"

namespace {
const QString kModule = QStringLiteral("dmG");
}

TUdrzbaDataPrgItem::TUdrzbaDataPrgItem()
    : TUdrzbaDataPrgItem(GetDataPrgDir(), GetSharedDataPrgDir())
{}

TUdrzbaDataPrgItem::TUdrzbaDataPrgItem(const QString &localRoot, const QString &sharedRoot)
    : TUdrzbaItem(QStringLiteral("Data programu"), localRoot, sharedRoot)
{
    TUdrzbaDataPrgItem::FillTableFolders(localRoot, sharedRoot);
}

void TUdrzbaDataPrgItem::FillTableFolders(const QString &localRoot, const QString &sharedRoot)
{
    TUdrzbaItem::FillTableFolders(localRoot, sharedRoot);
    AddTableFolder(kModule, localRoot, QStringLiteral("GDATA/L"));
    AddTableFolder(kModule, sharedRoot, QStringLiteral("GDATA/S"));
}

void TUdrzbaDataPrgItem::Rebuild()
{
    const std::optional<TUdrzbaModule> module = TUdrzbaModules::Find(kModule);
    if (module && module->CloseAll)
        module->CloseAll();
    TUdrzbaItem::Rebuild();
    if (!module || !module->ReopenAll)
        return;
    try {
        if (!module->ReopenAll())
            SetRebuildResult(rrDataInUse);
    } catch (const Exception &e) {
        Message(e.Message());
        SetRebuildResult(rrSystemError);
    }
}

void TUdrzbaDataPrgItem::RunChecks()
{
    RunModuleCheck(kModule);
}
