#include "payroll/PayrollTableService.h"

#include "payroll/DataModM.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <exception>
#include <functional>
#include <vector>

namespace {

TDatabase &databaseOf(TdmM &dm)
{
    if (!dm.dbS())
        throw Exception(QStringLiteral("Data mezd nejsou připojena."));
    return *dm.dbS();
}

QString exceptionText(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const Exception *>(&e))
        return own->Message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

// The statements of one change in one unit of work; a failure undoes them all and refuses with the
// message and the engine's reason. The tables shown are read again after the change.
void RunPayrollChange(TdmM &dm, const QString &refusal, const std::function<void(TDatabase &)> &work,
                      const std::vector<TFTable *> &shown)
{
    TDatabase &db = databaseOf(dm);
    try {
        TUnitOfWork unit(db);
        work(db);
        unit.Commit();
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &e) {
        ShowErrorMsg(QStringLiteral("Mzdy"), refusal + QStringLiteral("\n") + exceptionText(e));
        throw EAbort();
    }
    for (TFTable *table : shown)
        if (table->Active() && table->State() == dsBrowse)
            table->Refresh();
}

void CascadePracChange(TdmM &dm, const QString &oldPrac, const QString &newPrac)
{
    const std::vector<TFTable *> tables{dm.taZa2Deti,    dm.taZa2Dovol,   dm.taZa2OpSr,  dm.taZa2Prijm,
                                        dm.taZa2OpSloz,  dm.taZa2OpNezdC, dm.taZa2Nesch, dm.taZa2ArMz,
                                        dm.taMzdy,       dm.taMz2Nahr};
    RunPayrollChange(dm,
              QStringLiteral("Kód pracovníka %1 nelze změnit na %2 ve všech záznamech mezd; nic nebylo změněno.")
                  .arg(oldPrac, newPrac),
              [&](TDatabase &db) {
                  for (TFTable *table : tables)
                      db.ExecSQL(QStringLiteral("UPDATE %1 SET Prac = ? WHERE Prac = ?").arg(GetSqlTableName(*table)),
                                 {newPrac, oldPrac});
              },
              tables);
}

void CascadeMzdaKeyToNahr(TdmM &dm, int klicMzdy, int rok, const QString &prac)
{
    RunPayrollChange(dm, QStringLiteral("Náhrady měsíční mzdy nelze převést na pracovníka %1 a rok %2.").arg(prac).arg(rok),
              [&](TDatabase &db) {
                  db.ExecSQL(QStringLiteral("UPDATE %1 SET Prac = ?, Rok = ? WHERE KlicMzdy = ?")
                                 .arg(GetSqlTableName(*dm.taMz2Nahr)),
                             {prac, rok, klicMzdy});
              },
              {dm.taMz2Nahr});
}

void SetMzdaUkonceno(TdmM &dm, int klic, bool ukonceno)
{
    RunPayrollChange(dm,
              ukonceno ? QStringLiteral("Měsíční mzdu nelze zamknout.") : QStringLiteral("Měsíční mzdu nelze odemknout."),
              [&](TDatabase &db) {
                  db.ExecSQL(QStringLiteral("UPDATE %1 SET Ukonceno = ? WHERE Klic = ?").arg(GetSqlTableName(*dm.taMzdy)),
                             {ukonceno, klic});
              },
              {dm.taMzdy});
}

namespace {

// Ukonceno of every wage whose period starts on the date's side given by the comparison.
void setUkoncenoByDate(TdmM &dm, const QDate &date, const char *comparison, bool ukonceno, const QString &refusal)
{
    RunPayrollChange(dm, refusal.arg(date.toString(QStringLiteral("d.M.yyyy"))),
              [&](TDatabase &db) {
                  db.ExecSQL(QStringLiteral("UPDATE %1 SET Ukonceno = ? WHERE MzOb %2 ?")
                                 .arg(GetSqlTableName(*dm.taMzdy), QLatin1String(comparison)),
                             {ukonceno, date});
              },
              {dm.taMzdy});
}

} // namespace

void LockMzdyToDate(TdmM &dm, const QDate &date)
{
    setUkoncenoByDate(dm, date, "<=", true, QStringLiteral("Měsíční mzdy do %1 nelze zamknout; nic nebylo změněno."));
}

void UnlockMzdyFromDate(TdmM &dm, const QDate &date)
{
    setUkoncenoByDate(dm, date, ">=", false,
                      QStringLiteral("Měsíční mzdy od %1 nelze odemknout; nic nebylo změněno."));
}

void DeleteZamestChildren(TdmM &dm, const QString &prac)
{
    const std::vector<TFTable *> tables{dm.taZa2Deti,  dm.taZa2Dovol,  dm.taZa2OpSr,   dm.taZa2Prijm,
                                        dm.taZa2OpSloz, dm.taZa2OpNezdC, dm.taZa2Nesch, dm.taZa2ArMz};
    RunPayrollChange(dm,
              QStringLiteral("Záznamy pracovníka %1 (děti, dovolená, opakované položky, neschopnost, archiv mezd) "
                             "nelze smazat; pracovník nebyl smazán.")
                  .arg(prac),
              [&](TDatabase &db) {
                  for (TFTable *table : tables)
                      db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE Prac = ?").arg(GetSqlTableName(*table)), {prac});
              },
              tables);
}

bool HasOpenNeodprAt(TdmM &dm, const QString &prac, const QDate &date)
{
    const QDate last(date.year(), date.month(), date.daysInMonth());
    return databaseOf(dm)
        .SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 n LEFT OUTER JOIN %2 m ON m.Klic = n.KlicMzdy "
                                    "WHERE m.Prac = ? AND n.DatumDo = ? AND (n.Ukonceno IS NULL OR n.Ukonceno = ?)")
                         .arg(GetSqlTableName(*dm.taMz2Neodpr), GetSqlTableName(*dm.taMzdy)),
                     {prac, last, false})
        .toInt() > 0;
}

namespace {

// The processing parameters' period and the given one, when both lie in the range a warning looks at.
bool periodsInRange(TdmM &dm, int rok, int mesic, QDate &parametry, QDate &zadane)
{
    TFTable &par = *dm.taMParZpr;
    const int parRok = par.FieldByName(QStringLiteral("Rok"))->AsInteger();
    const int parMesic = par.FieldByName(QStringLiteral("Mesic"))->AsInteger();
    const auto inRange = [](int year, int month) { return year >= 1990 && year <= 2040 && month >= 1 && month <= 12; };
    if (!inRange(parRok, parMesic) || !inRange(rok, mesic))
        return false;
    parametry = QDate(parRok, parMesic, 1);
    zadane = QDate(rok, mesic, 1);
    return true;
}

QDate storedDate(TFTable &table, const char *field)
{
    TField *f = table.FieldByName(QLatin1String(field));
    return f->IsNull() ? QDate() : f->AsDateTime().date();
}

} // namespace

bool WarnPrumNemMissing(TdmM &dm, int rok, int mesic)
{
    if (dm.taMParZpr->FieldByName(QStringLiteral("MalaOrg"))->AsBoolean())
        return false;
    QDate parametry, zadane;
    if (!periodsInRange(dm, rok, mesic, parametry, zadane))
        return false;
    const QDate last = storedDate(*dm.taMParZpr, "LastPrumNem");
    if (zadane <= parametry || (last.isValid() && zadane <= last))
        return false;
    ShowInfoMsg(QStringLiteral("Měsíční mzdy"), QStringLiteral("Před zahájením pořizování měsíčních mezd v novém "
                                                             "období vypočtěte průměry pro nemocenské dávky"));
    return true;
}

bool WarnPrumVydMissing(TdmM &dm, int rok, int mesic)
{
    QDate parametry, zadane;
    if (!periodsInRange(dm, rok, mesic, parametry, zadane) || (mesic != 1 && mesic != 4 && mesic != 7 && mesic != 10))
        return false;
    const QDate dayBefore = zadane.addDays(-1);
    const QDate last = storedDate(*dm.taMParZpr, "LastPrumVyd");
    if (dayBefore <= parametry || (last.isValid() && dayBefore <= last))
        return false;
    ShowInfoMsg(QStringLiteral("Měsíční mzdy"), QStringLiteral("Před zahájením pořizování měsíčních mezd v novém "
                                                             "období vypočtěte nové průměry pro průměrný výdělek"));
    return true;
}
