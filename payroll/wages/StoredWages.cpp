#include "payroll/wages/StoredWages.h"

#include "payroll/DataModM.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"

std::vector<TStoredWage> StoredWages(TdmM &dm)
{
    std::vector<TStoredWage> wages;
    TQuery query(dm.dbS());
    query.SetSQL(
        QStringLiteral("SELECT Klic, Prac, Rok, Mesic FROM %1 ORDER BY Klic").arg(GetSqlTableName(*dm.taMzdy)));
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
        wages.push_back({query.FieldByName(QStringLiteral("Klic"))->AsInteger(),
                         query.FieldByName(QStringLiteral("Prac"))->AsString(),
                         query.FieldByName(QStringLiteral("Rok"))->AsInteger(),
                         query.FieldByName(QStringLiteral("Mesic"))->AsInteger()});
    query.Close();
    return wages;
}
