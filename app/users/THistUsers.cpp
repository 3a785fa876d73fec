#include "app/users/THistUsers.h"

#include "data/PrgParam.h"

QString THistUsers::GetIniFileName() const
{
    return PrgParam().GetCfgFileName();
}
