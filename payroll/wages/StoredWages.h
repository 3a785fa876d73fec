#pragma once

#include <QString>

#include <vector>

class TdmM;

// A stored monthly wage as the runs over every wage read it.
struct TStoredWage
{
    int Klic = 0;
    QString Prac;
    int Rok = 0;
    int Mesic = 0;
};

// Every stored wage in the order of its key, read past the wage table's window, filter and position.
std::vector<TStoredWage> StoredWages(TdmM &dm);
