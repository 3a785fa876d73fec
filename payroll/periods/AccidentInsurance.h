#pragma once

#include <QDate>
#include <QString>

class TdmM;

// The employer's statutory insurance against work injuries and occupational diseases for a past period:
// a per-mille rate of the social-insurance bases of the period's wages, rounded as the payroll parameters
// say, and never less than the minimum premium of a calendar quarter.

constexpr double kZakPojMinimum = 100;

// The rounding way of the parameters (0 up, 1 half away, 2 down, anything else up) as the premium formula
// numbers it (0 down, 1 half away, 2 up).
int ZakPojTypZaokrouhleni(int zpusobZaokrouhleni);
// The name the printed sheet gives the rounding way (the order's is GetZaokrouhleniRadNazev's).
QString ZakPojZpusobNazev(int zpusobZaokrouhleni);

struct TZakPojVypocet
{
    QDate DatumOd, DatumDo;
    double Zaklad = 0;
    double Sazba = 0; // per mille
    double Pojistne = 0;
    double MinPojistne = kZakPojMinimum;
    int Zaokrouhleni = 0;       // order of the parameters
    int ZpusobZaokrouhleni = 0; // way of the parameters
};

// The premium of a base.
double ZakPojPojistne(double zaklad, double sazba, int zpusobZaokrouhleni, int order);
// The base is the sum of the social-insurance bases of the wages whose period date lies in the period.
TZakPojVypocet CalcZakPoj(TdmM &dm, const QDate &od, const QDate &doDne, double sazba, int zpusobZaokrouhleni,
                          int order);

// Stores the end of the processed period in the processing parameters; refuses with a Czech message (EAbort).
void ZapisLastZakPoj(TdmM &dm, const QDate &lastZakPoj);
