/*
 * Turns a missing database into an error that names the table, so callers can use the reference
 * unchecked.
 */
#include "ledger/TableDatabase.h"

#include "platform/db/DbErrors.h"
#include "platform/db/TTable.h"

TDatabase &DatabaseOf(TTable &table)
{
    if (!table.Database())
        throw EDatabaseError(QStringLiteral("Tabulka '%1' nemá databázi").arg(table.TableName()));
    return *table.Database();
}
