#include "payroll/upkeep/PayrollUpkeep.h"

#include "payroll/DataModM.h"
#include "payroll/checks/PayrollChecks.h"
#include "payroll/wages/HolidayAccount.h"
#include "payroll/wages/MzdaSums.h"
#include "payroll/wages/StoredWages.h"

#include "data/CheckLists.h"
#include "data/maintenance/TCheckPasses.h"
#include "data/maintenance/TUdrzbaItem.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QScopeGuard>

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

struct TDetailCheck
{
    TFTable *Table;
    const char *Caption;
};

struct TTableCheck
{
    TFTable *Table;
    std::vector<const char *> LabelFields;
    const char *Caption;
    std::vector<TDetailCheck> Details;
};

QString rowLabel(const TFTable &t, const std::vector<const char *> &fields)
{
    QStringList parts;
    for (const char *name : fields)
        parts << t.FieldByName(QLatin1String(name))->AsString();
    return parts.join(QLatin1Char(' ')).trimmed();
}

void report(const TCheckLists &lists, const QString &prefix, TCheckPassLists &pass)
{
    for (const TCheckEntry &w : lists.Warnings)
        pass.Warnings << prefix + QStringLiteral(": ") + w.Text;
    for (const TCheckEntry &e : lists.Errors)
        pass.Errors << prefix + QStringLiteral(": ") + e.Text;
}

// One table's rows, each with its detail rows, which follow it through their link.
void checkTable(TdmM &dm, const TPayrollChecks &checks, const TTableCheck &c, TCheckPasses &passes,
                TCheckPassLists &pass)
{
    TFTable &t = *c.Table;
    passes.Total(SqlRecordCount(t));
    for (t.First(); !t.Eof(); t.Next()) {
        const QString label = rowLabel(t, c.LabelFields);
        TCheckLists lists;
        checks.CheckTable(t, lists);
        report(lists, label, pass);
        for (const TDetailCheck &d : c.Details) {
            int number = 0;
            for (d.Table->First(); !d.Table->Eof(); d.Table->Next()) {
                TCheckLists detail;
                checks.CheckTable(*d.Table, detail);
                report(detail,
                       label + QStringLiteral("(%1) ").arg(++number) + QString::fromUtf8(d.Caption), pass);
            }
        }
        passes.Step();
    }
    t.First();
    (void)dm;
}

void checkRecords(TdmM &dm, TCheckPasses &passes, const TWageCalcInputs *calc)
{
    const TPayrollChecks checks(dm, calc);
    const TTableCheck tables[] = {
        {dm.taOdvody, {"Odvod"}, "Kategorie pracovníků", {}},
        {dm.taSkladby, {"Skladba"}, "Číselník skladeb", {}},
        {dm.taPlankal, {"Rok", "Mesic"}, "Plánovací kalendář", {}},
        {dm.taPojist, {"Pojistovna"}, "Zdravotní pojišťovny", {}},
        {dm.taPracov, {"Pracoviste"}, "Pracoviště", {}},
        {dm.taStav, {"Stav"}, "Rodinné stavy", {}},
        {dm.taZamest,
         {"Prijmeni", "KrestniJmeno"},
         "Zaměstnanci",
         {{dm.taZa2Deti, "Děti"},
          {dm.taZa2OpSloz, "Opakované složky"},
          {dm.taZa2OpSr, "Opakované srážky"},
          {dm.taZa2OpNezdC, "Opakované nezdanitelné části"},
          {dm.taZa2Prijm, "Příjmení"},
          {dm.taZa2Dovol, "Dovolená"},
          {dm.taZa2Nesch, "Pracovní neschopnost"},
          {dm.taZa2ArMz, "Archiv mezd"}}},
        {dm.taMzdy,
         {"Prijmeni", "KrestniJmeno", "Rok", "Mesic"},
         "Mzdy",
         {{dm.taMz2Srazky, "Měsíční srážky"},
          {dm.taMz2Neodpr, "Nepřítomnost"},
          {dm.taMz2Davky, "Jiné dávky"},
          {dm.taMz2Vykaz, "Úkolová mzda"},
          {dm.taMz2Pripl, "Příplatky"},
          {dm.taMz2Nahr, "Náhrady"},
          {dm.taMz2Slozky, "Složky mzdy"},
          {dm.taMz2NezdC, "Nezdanitelné části základu daně"}}},
    };
    for (const TTableCheck &c : tables)
        passes.Pass(QStringLiteral("%1 - kontrola chyb").arg(QString::fromUtf8(c.Caption)),
                    [&](TCheckPassLists &pass) { checkTable(dm, checks, c, passes, pass); });
}

// The tables' key generators brought up to their keys and the one row of processing parameters, before
// the recounts write.
void initTables(TdmM &dm, TCheckPasses &passes)
{
    passes.Total(1);
    dm.CheckKeyGenerators();
    dm.EnsureOneMParZpr();
    passes.Step();
}

void endUpkeep(TdmM &dm, TCheckPasses &passes)
{
    passes.Total(1);
    for (TFTable *table : {dm.taZamest, dm.taMzdy, dm.taZa2Dovol})
        if (table->Active() && table->State() == dsBrowse)
            table->Refresh();
    passes.Step();
}

} // namespace

void RunPayrollUpkeep(TdmM &dm, TUdrzbaItem &item, const TWageItemAmounts &amounts, const TWageCalcInputs *calc)
{
    TCheckPasses passes(item);
    if (!passes.Pass(QStringLiteral("Inicializace tabulek mezd"), [&](TCheckPassLists &) { initTables(dm, passes); }))
        return;
    const auto end = qScopeGuard([&] {
        passes.Pass(QStringLiteral("Ukončení údržby mezd"), [&](TCheckPassLists &) { endUpkeep(dm, passes); });
    });
    const bool recalculated = passes.Pass(QStringLiteral("Přepočet měsíčních mezd"),
                                          [&](TCheckPassLists &) { recalcWages(dm, passes, amounts); });
    if (dm.taMzdy->Active() && dm.taMzdy->State() == dsBrowse)
        dm.taMzdy->Refresh();
    if (recalculated)
        passes.Pass(QStringLiteral("Přepočet dovolené"),
                    [&](TCheckPassLists &lists) { recalcHolidays(dm, passes, lists); });
    if (item.Options().CheckRecords)
        checkRecords(dm, passes, calc);
}
