#pragma once

#include "data/LegalLookups.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The state sickness-insurance benefit of one absence line of a wage, on values: the absence days of the
// month fall into up to three bands by their place in the episode, each with its reduced daily base, rate
// and daily benefit. Kinds: "N" sickness and "U" injury (reduced period, first and second rate), "O" care of
// a family member (only within the entitlement of days; the days beyond form a band with rate 0), "P"
// maternity (one band at the component's own rate); any other kind gives nothing.
struct TNemDavVstup
{
    int Rok = 0, Mesic = 0;
    QString TypSkladby;
    QDate DatumOd, DatumDo;  // days of the absence in this month; null: not given
    double PrumDav = 0;      // average daily earnings before reduction
    double HodZac = 0;       // hours of absence on the first day; 0: the whole day
    double HodKon = 0;       // hours of absence on the last day; 0: the whole day
    double DnyMinMes = 0;    // days of the same episode in earlier months
    double DnyOCR = 0;       // care entitlement in days
    double UprZv = 0, UprSn = 0; // adjustments raising and lowering the total
    double SazbaSkladby = 0; // rate of the wage component
    double DenniUvazek = 0;  // the employee's daily hours
};

struct TNemDav
{
    double Sazba[3] = {0, 0, 0};
    double VymZak[3] = {0, 0, 0};
    double Dav[3] = {0, 0, 0};
    double Dny[3] = {0, 0, 0};
    double Celkem[3] = {0, 0, 0};
    double DnySum = 0, CelkemSum = 0;
    double Castka = 0; // the benefit to pay
    // What the benefit lacks (legal columns of the month, the daily hours for a partial day): it then pays
    // nothing and the wage check names it.
    QStringList Chybi;
};

// Mesic: the yearly parameters valid on the first day of the wage's month.
TNemDav CalcNemDav(const TNemDavVstup &vstup, const TParRok &mesic);
