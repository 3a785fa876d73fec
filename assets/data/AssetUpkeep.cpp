#include "assets/data/AssetUpkeep.h"

#include "assets/DataModJ.h"
#include "assets/data/AssetTotals.h"

#include "ledger/RunningFigures.h"

#include "data/CompanyContext.h"
#include "data/DataModLsys.h"
#include "data/maintenance/TCheckPasses.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"

namespace {

QStringList inventoryNumbers(TdmJ &dm, TFTable &table)
{
    QStringList numbers;
    TSqlStatement select(*dm.dbS(), QStringLiteral("SELECT InvCislo FROM %1 ORDER BY InvCislo").arg(GetSqlTableName(table)));
    while (select.step())
        numbers << select.column(0).toString();
    return numbers;
}

// Rebuilds the totals of every row of the register in one unit; a stop inside undoes them all.
void recountRegister(TdmJ &dm, TCheckPasses &passes, TFTable &table,
                     void (*recount)(TdmJ &, const QString &invCislo))
{
    const QStringList numbers = inventoryNumbers(dm, table);
    passes.Total(int(numbers.size()));
    TUnitOfWork unit(*dm.dbS());
    for (const QString &invCislo : numbers) {
        recount(dm, invCislo);
        passes.Step();
    }
    unit.Commit();
}

void checkDetailKeyGens(TdmJ &dm)
{
    TdmLsys *lsys = dm.Company().Lsys();
    if (!lsys || !lsys->IsConnected())
        return;
    TUnitOfWork unit(*lsys->dbS());
    for (TFTable *table : {dm.taPolozkyMaj, dm.taTechZhod}) {
        int before = 0;
        int after = 0;
        lsys->CheckKeyGen(table, before, after);
    }
    unit.Commit();
}

void showStoredTotals(TdmJ &dm)
{
    for (TFTable *table : {dm.taMajetek, dm.taLeasing})
        if (table->Active())
            ShowRunningFigures(*table);
}

} // namespace

void RunAssetUpkeep(TdmJ &dm, TUdrzbaItem &item)
{
    TCheckPasses passes(item);
    const auto run = [&] {
        if (!passes.Pass(QStringLiteral("Inicializace údržby majetku"), [&](TCheckPassLists &) {
                passes.Total(1);
                passes.Step();
            }))
            return;
        if (!passes.Pass(QStringLiteral("Dlouhodobý majetek"), [&](TCheckPassLists &) {
                recountRegister(dm, passes, *dm.taMajetek, RecalcMajetekTotals);
                checkDetailKeyGens(dm);
            }))
            return;
        passes.Pass(QStringLiteral("Leasingový majetek"), [&](TCheckPassLists &) {
            recountRegister(dm, passes, *dm.taLeasing, RecalcLeasingTotals);
            checkDetailKeyGens(dm);
        });
    };
    run();
    passes.Pass(QStringLiteral("Dokončení údržby majetku"), [&](TCheckPassLists &) {
        passes.Total(1);
        showStoredTotals(dm);
        passes.Step();
    });
}
