#include "payroll/wages/MzdaRules.h"

#include "lib/util/FSysUtils.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "platform/sys/Exception.h"

TMzdaPeriod NewMzdaPeriod(int parRok, int parMesic, const QDate &today)
{
    const QDate monthBefore = today.addMonths(-1);
    return {parRok != 0 ? parRok : monthBefore.year(), parMesic != 0 ? parMesic : monthBefore.month()};
}

bool IsMzdaLocked(const TDataSet &mzdy)
{
    return mzdy.FieldByName(QStringLiteral("Ukonceno"))->AsBoolean();
}

void RefuseLockedMzda(const TDataSet &mzdy)
{
    if (!IsMzdaLocked(mzdy))
        return;
    ShowErrorMsg(QStringLiteral("Měsíční mzdy"),
                 QStringLiteral("Mzda je uzamčena a nelze ji měnit. Pokud chcete provést změnu v měsíční mzdě, "
                                "použijte funkci F10/ Odemknout."));
    Abort();
}
