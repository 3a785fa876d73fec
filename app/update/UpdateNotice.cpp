#include "app/update/UpdateNotice.h"

#include "data/PrgParam.h"
#include "data/rights/CommonRights.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "platform/sys/Exception.h"
#include "lib/util/FSysUtils.h"

bool ShowUpdateNotice()
{
    const QString version = PrgParam().GetVersion();
    try {
        TBoUser administrator(&DbUser());
        administrator.SetId(1);
        if (!administrator.LoadUser())
            throw Exception(QStringLiteral("Uživatel 1 neexistuje."));
        administrator.GrantRight(CommonRights, 7070, true, 101);
        if (administrator.Save() < 0)
            throw Exception(QStringLiteral("Uživatele %1 nelze uložit.").arg(administrator.UserName()));
        ShowInfoMsg(QString(), QStringLiteral("Byla provedena aktualizace programu na verzi %1.").arg(version));
        return true;
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), QStringLiteral("Chyba při aktualizaci programu na verzi %1.\n%2").arg(version, e.Message()));
        return false;
    }
}
