#include "ledger/ObdobiDPHLock.h"

#include "ledger/DataModL.h"

#include "data/users/TBoUser.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"

bool IsObdobiDPHLockedByOther(TdmL &dm, QString &info)
{
    if (!dm.GetObdobiDPHLockInfo(info))
        return false;
    return !info.startsWith(dm.Company().User().UserName() + QLatin1Char(' '));
}

bool ReleaseObdobiDPHLock(TdmL &dm)
{
    QString info;
    if (!dm.GetObdobiDPHLockInfo(info))
        return true;
    if (IsObdobiDPHLockedByOther(dm, info) && !dm.Company().HasRight(kNastaveniFirmyEntity, kNastaveniFirmyRight)) {
        ShowErrorMsg(QString(), QStringLiteral("Období zpracování DPH zamkl jiný uživatel (%1). Zámek může zrušit jen "
                                               "uživatel s právem měnit nastavení firmy.")
                                    .arg(info));
        return false;
    }
    dm.UnlockObdobiDPH();
    return true;
}

std::unique_ptr<TObdobiDPHLockHold> TObdobiDPHLockHold::Acquire(TdmL &dm, const QDate &from, const QDate &to)
{
    if (!dm.LockObdobiDPH(from, to))
        return nullptr;
    return std::unique_ptr<TObdobiDPHLockHold>(new TObdobiDPHLockHold(dm));
}

TObdobiDPHLockHold::~TObdobiDPHLockHold()
{
    try {
        Release();
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), e.Message());
    }
}

bool TObdobiDPHLockHold::Release()
{
    if (m_held)
        m_held = !ReleaseObdobiDPHLock(m_dm);
    return !m_held;
}
