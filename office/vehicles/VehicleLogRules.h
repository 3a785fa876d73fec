#pragma once

#include <QVariant>

class TdmK;
class TField;

// The rules of the vehicle log's code lists on the office module's tables, bound while the module lives:
// the vehicles' and repeated routes' rights, defaults, computed columns and record checks, and the trips'
// computed columns. The trips' save is TTripRules (office/vehicles/TripRules.h), made with the open tables.
void HookVehicleLog(TdmK &dm);

// The value a trip field is proposed (the log's default-value command): the arrival odometer from the
// departure and the distance, the route's texts and round trip, the vehicle's rate and odometer, the
// distance from the odometers; any other field keeps its value.
QVariant GetJizdyDefault(TdmK &dm, const TField &field);
