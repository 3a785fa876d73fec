#include "payroll/yearend/WageArchive.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollFieldLookups.h"
#include "payroll/wages/StoredWages.h"

#include "ledger/DocumentRowRules.h"

#include "data/CompanyContext.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"

#include <vector>

namespace {

// A stored wage with the first day of its period; invalid for a period that is none.
struct TWage : TStoredWage
{
    QDate Obdobi;
};

std::vector<TWage> wagesOf(TdmM &dm)
{
    std::vector<TWage> wages;
    for (const TStoredWage &stored : StoredWages(dm))
        wages.push_back({stored, QDate(stored.Rok, stored.Mesic, 1)});
    return wages;
}

// The columns an absence of a wage and one of the history share, but for those the copy sets itself.
QStringList sharedAbsenceColumns(TdmM &dm)
{
    QStringList shared;
    const TFTable &from = *dm.taMz2Neodpr;
    const TFTable &to = *dm.taZa2Nesch;
    for (int i = 0; i < from.FieldCount(); ++i) {
        const QString name = from.Fields(i)->FieldName();
        if (from.Fields(i)->FieldKind() == fkData && to.FindField(name) &&
            !QStringList{"Klic", "KlicMzdy", "Prac", "CisPozn"}.contains(name, Qt::CaseInsensitive))
            shared << name;
    }
    return shared;
}

void copyAbsences(TdmM &dm, const std::vector<TWage> &wages, const QDate &d)
{
    TDatabase &db = *dm.dbS();
    const QDate yearBefore = d.addYears(-1);
    const QStringList columns = sharedAbsenceColumns(dm);
    const QString nesch = GetSqlTableName(*dm.taZa2Nesch);
    const QString neodpr = GetSqlTableName(*dm.taMz2Neodpr);
    for (const TWage &w : wages) {
        if (!w.Obdobi.isValid() || w.Obdobi < yearBefore || w.Obdobi >= d)
            continue;
        TQuery rows(&db);
        rows.SetSQL(QStringLiteral("SELECT Klic FROM %1 WHERE KlicMzdy = :KlicMzdy ORDER BY Klic").arg(neodpr));
        rows.ParamByName(QStringLiteral("KlicMzdy")) = w.Klic;
        rows.Open();
        for (rows.First(); !rows.Eof(); rows.Next())
            db.ExecSQL(
                QStringLiteral("INSERT INTO %1 (Klic, Prac, CisPozn, %2) SELECT ?, ?, ?, %2 FROM %3 WHERE Klic = ?")
                    .arg(nesch, columns.join(QStringLiteral(", ")), neodpr),
                {NextItemKey(db, *dm.taZa2Nesch, dm.Company().Lsys()), w.Prac, -1,
                 rows.FieldByName(QStringLiteral("Klic"))->AsInteger()});
        rows.Close();
    }
}

void archiveWage(TdmM &dm, const TWage &w)
{
    TDatabase &db = *dm.dbS();
    const QString mzdy = GetSqlTableName(*dm.taMzdy);
    db.ExecSQL(QStringLiteral("INSERT INTO %1 (Klic, Prac, Rok, Mesic, KalDny, CistaMzda, HrubaMzda, ZdanitPrijem, "
                              "ZaklSP, ZaklZP, OmluvAbsence, VylouceneDoby, Poznamka) "
                              "SELECT ?, Prac, Rok, Mesic, ?, CistaMzda, HrubaMzda, ZdanitPrijem, ZaklSP, ZaklZP, "
                              "OmluvAbsence, VylouceneDoby, Poznamka FROM %2 WHERE Klic = ?")
                   .arg(GetSqlTableName(*dm.taZa2ArMz), mzdy),
               {NextItemKey(db, *dm.taZa2ArMz, dm.Company().Lsys()), GetPlankalKalDny(dm, w.Rok, w.Mesic), w.Klic});
    for (TFTable *child : dm.MzdyChildren())
        db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE KlicMzdy = ?").arg(GetSqlTableName(*child)), {w.Klic});
    db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE Klic = ?").arg(mzdy), {w.Klic});
}

} // namespace

void ArchiveWagesAtYearEnd(TdmM &dm, const QDate &d)
{
    if (!dm.dbS())
        throw Exception(QStringLiteral("Data mezd nejsou připojena."));
    TDatabase &db = *dm.dbS();
    const QDate yearBefore = d.addYears(-1);
    const std::vector<TWage> wages = wagesOf(dm);

    copyAbsences(dm, wages, d);
    db.ExecSQL(
        QStringLiteral("DELETE FROM %1 WHERE DatumDo IS NULL OR DatumDo <= ?").arg(GetSqlTableName(*dm.taZa2Nesch)),
        {yearBefore});
    for (const TWage &w : wages)
        if (w.Obdobi.isValid() && w.Obdobi <= d)
            archiveWage(dm, w);
    db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE Rok <= 1989 OR Rok > 2050 OR Mesic < 1 OR Mesic > 12 OR "
                              "Rok * 100 + Mesic <= ?")
                   .arg(GetSqlTableName(*dm.taZa2ArMz)),
               {yearBefore.year() * 100 + yearBefore.month()});

    for (TFTable *table : {dm.taMzdy, dm.taZa2Nesch, dm.taZa2ArMz})
        if (table->Active() && table->State() == dsBrowse)
            table->Refresh();
    for (TFTable *child : dm.MzdyChildren())
        if (child->Active() && child->State() == dsBrowse)
            child->Refresh();
}
