#pragma once

#include <QString>

#include <optional>

class TdmK;

// A vehicle's values a trip takes over or shows, as stored.
struct TVehicle
{
    qint64 PocStavKm = 0, KonStavTach = 0;
    QString Ridic, Nazev;
    double Sazba = 0, PrumSpotreba = 0;
};

// None for an empty code or a vehicle not in the list.
std::optional<TVehicle> ReadVehicle(TdmK &dm, const QString &vozidlo);

// A repeated route's values a trip takes over, as stored.
struct TRoute
{
    QString Odkud, Kam, Pres, Ucel;
    bool TamZpet = false;
    double Vzdalenost = 0;
};

// None for an empty code or a route not in the list.
std::optional<TRoute> ReadRoute(TdmK &dm, const QString &cesta);

// The departure odometer a trip of the vehicle starts from: where it stands, never below the start of
// its log.
qint64 StartingOdometer(const TVehicle &v);
