/*
 * Builds the query that lists the order items exceeding their cards' stock.
 */
#include "stock/orders/OrderMissingStock.h"

#include "stock/DataModS.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"

QString MissingStockSql(TdmS &dm)
{
    // Stock 10, blocked 2, minimum 1 and an order of 3 units of 4 give 10 - 2 - 1 - 12 = -5, so a
    // shortage is negative.
    return QStringLiteral("SELECT pol.Sklad, pol.PolozkaSkladu, pol.Text, "
                          "cen.Mnozstvi - cen.Blokace - cen.MinMnozstvi - (pol.Mnozstvi * pol.ZaklJednVJedn) AS \"Chybí\", "
                          "pol.Jednotka AS Jednotka FROM %1 pol JOIN %2 cen ON pol.Sklad = cen.Sklad AND "
                          "pol.PolozkaSkladu = cen.PolozkaSkladu WHERE pol.DoklSRada = :rada AND pol.DoklSCislo = :cislo "
                          "AND cen.Mnozstvi < pol.Mnozstvi * pol.ZaklJednVJedn ORDER BY pol.Klic")
        .arg(GetSqlTableName(*dm.taObjP), GetSqlTableName(*dm.taCenik));
}
