#include "ledger/ObdobiDPHLock.h"

#include "ledger/DataModL.h"

#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/util/FSysUtils.h"

bool IsObdobiDPHLockedByOther(TdmL &dm, QString &info)
{
    if (!dm.GetObdobiDPHLockInfo(info))
        return false;
    return !info.startsWith(CurrentUser().UserName() + QLatin1Char(' '));
}

bool ReleaseObdobiDPHLock(TdmL &dm)
{
    QString info;
    if (!dm.GetObdobiDPHLockInfo(info))
        return true;
    if (IsObdobiDPHLockedByOther(dm, info)
        && !CurrentUser().HasRight(kNastaveniFirmyEntity, kNastaveniFirmyRight)) {
        ShowErrorMsg(QString(), QStringLiteral("Období zpracování DPH zamkl jiný uživatel (%1). Zámek může zrušit jen "
                                               "uživatel s právem měnit nastavení firmy.")
                                    .arg(info));
        return false;
    }
    dm.UnlockObdobiDPH();
    return true;
}
