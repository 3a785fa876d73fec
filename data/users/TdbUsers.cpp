#include "data/users/TdbUsers.h"

#include "data/bo/TIdList.h"
#include "platform/db/SqlQuoting.h"

std::unique_ptr<TIdList> TdbUsers::GetAllIds()
{
    return QueryIds(QStringLiteral("SELECT %1 FROM %2").arg(QuoteIdentifier(QStringLiteral("ID")), SqlTable()));
}
