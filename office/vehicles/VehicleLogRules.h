#pragma once

#include <QStringList>
#include <QVariant>

class TdmK;
class TField;

// The rules of the vehicle log on the office module's tables: vehicles, trips and repeated routes —
// rights, defaults, what a trip takes over from its vehicle and route, computed columns, record checks,
// and the vehicle's running figures kept with every stored or deleted trip in the trip's unit of work.
void HookVehicleLog(TdmK &dm);

// Opens the trip's unit of work with its vehicles held; after the trip's write, before the commit, the
// vehicles get their figures again. Every save and delete of a trip calls it first.
void KeepTripVehicleFigures(TdmK &dm, const QStringList &vehicles);

// The value a trip field is proposed (the log's default-value command): the arrival odometer from the
// departure and the distance, the route's texts and round trip, the vehicle's rate and odometer, the
// distance from the odometers; any other field keeps its value.
QVariant GetJizdyDefault(TdmK &dm, const TField &field);
