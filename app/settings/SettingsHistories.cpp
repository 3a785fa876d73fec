#include "app/settings/SettingsHistories.h"

#include "data/PrgParam.h"

QString TStationHist::GetIniFileName() const
{
    return PrgParam().GetCfgFileName();
}
