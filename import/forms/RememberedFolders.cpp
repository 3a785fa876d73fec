#include "import/forms/RememberedFolders.h"

#include "data/PrgParam.h"

QString TParDirInstallation::GetIniFileName() const
{
    return PrgParam().GetCfgFileName();
}
