/*
 * Each lookup fetches one row by its code with a bound query on the module table's own connection,
 * so the table's cursor, filter and edit state play no part, and returns a plain copy of the
 * values.
 */
#include "office/vehicles/VehicleLookups.h"

#include "office/DataModK.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TSqlStatement.h"

#include <algorithm>

std::optional<TVehicle> ReadVehicle(TdmK &dm, const QString &vozidlo)
{
    if (vozidlo.isEmpty())
        return std::nullopt;
    TSqlStatement read(*dm.taAuta->Database(),
                       QStringLiteral("SELECT PocStavKm, KonStavTach, Ridic, Sazba, Nazev, PrumSpotreba FROM %1 "
                                      "WHERE Vozidlo = ?")
                           .arg(GetSqlTableName(*dm.taAuta)));
    read.bind(1, vozidlo);
    if (!read.step())
        return std::nullopt;
    // The column numbers follow the SELECT list, not the members: Nazev, column 4, comes before
    // Sazba, column 3.
    return TVehicle{read.columnInt64(0), read.columnInt64(1), read.column(2).toString(),
                    read.column(4).toString(), read.column(3).toDouble(), read.column(5).toDouble()};
}

std::optional<TRoute> ReadRoute(TdmK &dm, const QString &cesta)
{
    if (cesta.isEmpty())
        return std::nullopt;
    TSqlStatement read(*dm.taCesty->Database(),
                       QStringLiteral("SELECT Odkud, Kam, Pres, Ucel, TamZpet, Vzdalenost FROM %1 WHERE Cesta = ?")
                           .arg(GetSqlTableName(*dm.taCesty)));
    read.bind(1, cesta);
    if (!read.step())
        return std::nullopt;
    return TRoute{read.column(0).toString(), read.column(1).toString(), read.column(2).toString(),
                  read.column(3).toString(), read.column(4).toBool(), read.column(5).toDouble()};
}

qint64 StartingOdometer(const TVehicle &v)
{
    // With a log start of 12000 and a stored state of 0 the trip departs at 12000; with a state of
    // 12350, at 12350.
    return std::max(v.KonStavTach, v.PocStavKm);
}
