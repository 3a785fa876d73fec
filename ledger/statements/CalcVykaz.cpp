/*
 * Runs the calculation of one statement and lists the statements a company has. CalcVykaz first
 * has the report framework check the statement's algorithm, then makes sure the module's row table
 * has no pending edit, and only then lets TVykaz compute over the balances. Each early return
 * leaves Ok false with the reason in Message.
 */
#include "ledger/statements/CalcVykaz.h"

#include "ledger/statements/Vykaz.h"
#include "ledger/statements/VykazyDesc.h"

#include "ledger/DataModL.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TQuery.h"
#include "reports/framework/StatementCheck.h"
#include "reports/framework/TReportRec.h"

TCalcVykazResult CalcVykaz(TdmL &dm, const TUcRozvrh &balances, const QString &statementId, bool thousands)
{
    TCalcVykazResult result;
    TReportEnvironment env;
    env.Database = [&dm] { return dm.dbS(); };
    env.ResolveTable = [](const QString &table) { return table; };
    TStatementDesc desc;
    // A negative year marks an id without a description; desc then stays default-constructed for
    // the check.
    if (VykazYear(statementId) >= 0)
        desc = {VykazTitle(statementId), VykazYear(statementId)};
    if (!CheckVykazAlgoritmus(env, statementId, desc, result.Message))
        return result;
    TFTable &rows = *dm.taAlgoritmy;
    const TDataSetState state = rows.State();
    if (state == dsEdit || state == dsInsert || state == dsSetKey) {
        result.Message =
            QStringLiteral("Výpočet algoritmu %1 nelze provést.\nUložte nejprve změněný záznam.").arg(statementId);
        return result;
    }
    TVykaz vykaz(*dm.dbS(), balances, statementId, thousands);
    result.Ok = vykaz.Calculate();
    result.Message = vykaz.Warnings();
    result.Errors = vykaz.Errors();
    // Warnings and errors are taken over after success as well; the row is filled only on failure.
    if (!result.Ok)
        result.LastRow = vykaz.LastRow();
    // Done after a failed calculation too, so the open table rereads its rows either way.
    if (rows.Active())
        rows.Refresh();
    return result;
}

QStringList CompanyVykazIds(TdmL &dm)
{
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT VykazId FROM LALGORIT GROUP BY VykazId ORDER BY VykazId"));
    q.Open();
    QStringList ids;
    for (q.First(); !q.Eof(); q.Next())
        ids << q.FieldByName(QStringLiteral("VykazId"))->AsString();
    return ids;
}
