#pragma once

#include <QDate>

class TDataSet;

// The period a new monthly wage is offered: the processing parameters' month and year where they hold
// one (not 0), else the month before Today's.
struct TMzdaPeriod
{
    int Rok = 0;
    int Mesic = 0;
};
TMzdaPeriod NewMzdaPeriod(int parRok, int parMesic, const QDate &today);

// A finished wage (Ukonceno set) is locked: neither it nor its items may change.
bool IsMzdaLocked(const TDataSet &mzdy);
// Refuses a change of the locked wage with the error box naming the unlock command, and aborts.
void RefuseLockedMzda(const TDataSet &mzdy);
