#include "data/session/TdbSeznamSession.h"

#include "data/bo/TIdList.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"

std::unique_ptr<TIdList> TdbSeznamSession::GetIds(bool open, bool closed)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(QuoteIdentifier(QStringLiteral("ID")), SqlTable());
    const QString logoff = QuoteIdentifier(QStringLiteral("CasOdhlaseni"));
    if (open != closed)
        sql += QStringLiteral(" WHERE %1 IS %2NULL").arg(logoff, open ? QString() : QStringLiteral("NOT "));
    return QueryIds(sql);
}

void TdbSeznamSession::EmptySessions()
{
    Database().ExecSQL(QStringLiteral("DELETE FROM %1").arg(SqlTable()));
}
