#pragma once

#include <QString>

class TdmK;

// What a meter reading consumed and costs, unrounded: the quantities at the normal and the reduced rate,
// their amounts, the total with the flat fee and the advance's difference against it.
struct TReadingAmounts
{
    double Spotrebovano = 0, SpotrebovanoSnizena = 0;
    double Castka = 0, CastkaSnizena = 0;
    double CelkovaCastka = 0;
    double Rozdil = 0;
};

struct TReading
{
    double PocStav = 0, KonStav = 0, PocStavSnizena = 0, KonStavSnizena = 0;
    double Sazba = 0, SazbaSnizena = 0, Pausal = 0, Zaloha = 0;
};

TReadingAmounts ReadingAmounts(const TReading &r);

// A consumption type's running figures rebuilt from its stored readings, inside the caller's unit of
// work: the last states are the highest end states of its readings, the advances, amounts and quantities
// the sums over its readings dated in the tracked period; a type without readings has them all empty. So
// moving or deleting a reading leaves the type at its highest remaining reading.
void RebuildConsumptionType(TdmK &dm, const QString &spotreba);
