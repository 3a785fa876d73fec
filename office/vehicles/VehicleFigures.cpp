/*
 * Does the arithmetic of the vehicle log: a trip's allowances, its duration as text and a
 * vehicle's running figures. The first two depend on their arguments alone. The rebuild reads the
 * vehicle's stored trips and overwrites four columns of its row, so it has to run after the trip's
 * own write.
 */
#include "office/vehicles/VehicleFigures.h"

#include "office/DataModK.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

#include <QTime>

#include <cmath>
#include <tuple>

double CalcJizdyNahrady(bool soukrome, double vzdalenost, double nahradyKm, double nakladyPHM, double stravne,
                        double naklady)
{
    if (soukrome)
        return 0;
    return vzdalenost * nahradyKm + nakladyPHM + stravne + naklady;
}

QString TripDurationText(const QDateTime &departure, const QDateTime &arrival)
{
    // Seconds beyond a whole minute are dropped. From 8:15 to 17:05 is 530 minutes, shown as 8:50
    // after three spaces.
    const qint64 minutes = departure.secsTo(arrival) / 60;
    const qint64 hours = minutes / 60;
    const qint64 rest = std::abs(minutes % 60);
    return QStringLiteral("%1:%2").arg(hours, 4).arg(rest, 2, 10, QLatin1Char('0'));
}

void RebuildVehicleFigures(TdmK &dm, const QString &vozidlo)
{
    TDatabase &db = *dm.taJizdy->Database();
    TSqlStatement trips(db, QStringLiteral("SELECT Datum, CasOdjezdu, Klic, KonStavTachometru, Vzdalenost, PHM, "
                                           "PlacenoPHM FROM %1 WHERE Vozidlo = ?")
                                .arg(GetSqlTableName(*dm.taJizdy)));
    trips.bind(1, vozidlo);
    qint64 km = 0;
    double fuel = 0;
    double paid = 0;
    bool any = false;
    std::tuple<QDate, QTime, qint64> latest;
    qint64 odometer = 0;
    while (trips.step()) {
        const QDate datum = trips.column(0).toDate();
        const std::tuple<QDate, QTime, qint64> order{datum, trips.column(1).toTime(), trips.columnInt64(2)};
        // Tuples compare by date, then departure time, then key, so of two trips on one day the
        // one departing at 14:00 wins over the one at 8:00.
        if (!any || latest < order) {
            latest = order;
            odometer = trips.columnInt64(3);
        }
        any = true;
        // The test stands after the search for the latest trip: a trip outside the tracked period
        // still sets the odometer but adds nothing to the sums.
        if (!dm.IsInSledovaneObdobi(datum))
            continue;
        km += trips.columnInt64(4);
        fuel += trips.column(5).toDouble();
        paid += trips.column(6).toDouble();
    }
    // Without trips the start of the log goes into the statement as an expression, not a
    // placeholder, so four values are bound instead of five, in the order of the question marks.
    const QString odometerValue = any ? QStringLiteral("?") : QStringLiteral("COALESCE(PocStavKm, 0)");
    TSqlStatement update(db, QStringLiteral("UPDATE %1 SET KonStavTach = %2, CelkemUjeteKm = ?, CelkemCerpano = ?, "
                                            "Celkem = ? WHERE Vozidlo = ?")
                                 .arg(GetSqlTableName(*dm.taAuta), odometerValue));
    QVariantList values;
    if (any)
        values << odometer;
    values << km << fuel << paid << vozidlo;
    update.bindAll(values);
    update.exec();
}
