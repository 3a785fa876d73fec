#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>


class TdmK;

// The allowances of a trip: none for a private trip, else the distance at the rate per km, the fuel
// compensation, the meal allowance and the other costs.
double CalcJizdyNahrady(bool soukrome, double vzdalenost, double nahradyKm, double nakladyPHM, double stravne,
                        double naklady);

// A trip's duration as the log shows it: the hours right-aligned in four places, ":" and the minutes.
QString TripDurationText(const QDateTime &departure, const QDateTime &arrival);

// A vehicle's running figures rebuilt from its stored trips, inside the caller's unit of work: the
// odometer is the arrival of its latest trip (by date, departure time and key; the start of the log
// without trips), the km, fuel and fuel paid are the sums over its trips dated in the tracked period.
// So editing or deleting an older trip never rewinds the odometer, and the figures never drift.
void RebuildVehicleFigures(TdmK &dm, const QString &vozidlo);
