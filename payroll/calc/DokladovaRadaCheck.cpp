#include "payroll/calc/DokladovaRadaCheck.h"

#include "data/CompanyContext.h"
#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/RecExists.h"
#include "payroll/DataModM.h"

bool AddDokladovaRadaChyba(TdmM &dm, QStringList &list, const QString &rada, const QString &textEmpty,
                           const QString &textNotFound)
{
    if (rada.trimmed().isEmpty()) {
        list << textEmpty;
    } else {
        auto *ledger = dynamic_cast<TdmL *>(dm.Company().Module(TCompanyModule::L));
        if (!ledger || !RecExists(*ledger->taDoklRady, QStringLiteral("Rada"), rada))
            list << textNotFound;
    }
    return list.isEmpty();
}

bool CheckDokladovaRada(TdmM &dm, const QString &rada, const QString &textEmpty, const QString &textNotFound)
{
    QStringList list;
    if (AddDokladovaRadaChyba(dm, list, rada, textEmpty, textNotFound))
        return true;
    ShowErrorListMsg(QStringLiteral("Chyby"), list);
    return false;
}
