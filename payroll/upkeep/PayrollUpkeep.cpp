#include "payroll/upkeep/PayrollUpkeep.h"

#include "payroll/DataModM.h"
#include "payroll/wages/HolidayAccount.h"
#include "payroll/wages/MzdaSums.h"
#include "payroll/wages/StoredWages.h"

#include "data/maintenance/TCheckPasses.h"
#include "data/maintenance/TUdrzbaItem.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <vector>

namespace {

void recalcWages(TdmM &dm, TCheckPasses &passes, const TWageItemAmounts &amounts)
{
    TDatabase &db = *dm.dbS();
    const std::vector<TStoredWage> wages = StoredWages(dm);
    passes.Total(static_cast<int>(wages.size()));
    TUnitOfWork unit(db);
    for (const TStoredWage &w : wages) {
        StoreMzdaSums(dm, w.Klic, ReadMzdaSums(dm, w.Klic, w.Rok, amounts));
        const QDate mzOb(w.Rok, w.Mesic, 1);
        db.ExecSQL(
            QStringLiteral("UPDATE %1 SET MzOb = ?, KrestniJmeno = (SELECT z.KrestniJmeno FROM %2 z WHERE z.Prac = ?), "
                           "Prijmeni = (SELECT z.Prijmeni FROM %2 z WHERE z.Prac = ?), "
                           "Titul = (SELECT z.Titul FROM %2 z WHERE z.Prac = ?) WHERE Klic = ?")
                .arg(GetSqlTableName(*dm.taMzdy), GetSqlTableName(*dm.taZamest)),
            {mzOb.isValid() ? QVariant(mzOb) : QVariant(), w.Prac, w.Prac, w.Prac, w.Klic});
        passes.Step();
    }
    unit.Commit();
}

void recalcHolidays(TdmM &dm, TCheckPasses &passes, TCheckPassLists &lists)
{
    TDatabase &db = *dm.dbS();
    const std::vector<TStoredWage> wages = StoredWages(dm);
    passes.Total(static_cast<int>(wages.size()));
    TUnitOfWork unit(db);
    try {
        db.ExecSQL(QStringLiteral("UPDATE %1 SET Vybrana = ?, Proplacena = ?").arg(GetSqlTableName(*dm.taZa2Dovol)),
                   {0.0, 0.0});
    } catch (const std::exception &e) {
        const auto *own = dynamic_cast<const Exception *>(&e);
        lists.Errors << QStringLiteral(
                            "Vybranou a proplacenou dovolenou nelze vynulovat, dovolená nebyla přepočtena: %1")
                            .arg(own ? own->Message() : QString::fromLocal8Bit(e.what()));
        return;
    }
    for (const TStoredWage &w : wages) {
        TQuery query(&db);
        query.SetSQL(QStringLiteral("SELECT Prac, Rok, TypSkladby, Dny FROM %1 WHERE KlicMzdy = :KlicMzdy")
                         .arg(GetSqlTableName(*dm.taMz2Nahr)));
        query.ParamByName(QStringLiteral("KlicMzdy")) = w.Klic;
        query.Open();
        TNahrDays days{w.Prac, w.Rok, 0, 0};
        for (query.First(); !query.Eof(); query.Next()) {
            const TNahrDays row = NahrDaysOf(query);
            days.Vybrana += row.Vybrana;
            days.Proplacena += row.Proplacena;
        }
        query.Close();
        if (days.Vybrana != 0 || days.Proplacena != 0)
            MoveHolidayAccount(dm, std::nullopt, days);
        passes.Step();
    }
    unit.Commit();
    if (dm.taZa2Dovol->Active() && dm.taZa2Dovol->State() == dsBrowse)
        dm.taZa2Dovol->Refresh();
}

} // namespace

void RunPayrollUpkeep(TdmM &dm, TUdrzbaItem &item, const TWageItemAmounts &amounts)
{
    TCheckPasses passes(item);
    const bool recalculated = passes.Pass(QStringLiteral("Přepočet měsíčních mezd"),
                                          [&](TCheckPassLists &) { recalcWages(dm, passes, amounts); });
    if (dm.taMzdy->Active() && dm.taMzdy->State() == dsBrowse)
        dm.taMzdy->Refresh();
    if (recalculated)
        passes.Pass(QStringLiteral("Přepočet dovolené"),
                    [&](TCheckPassLists &lists) { recalcHolidays(dm, passes, lists); });
}
