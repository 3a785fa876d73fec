#include "stock/operations/Availability.h"

#include "stock/SklParPickers.h"
#include "stock/operations/StockLookups.h"

#include "lib/util/FSysUtils.h"

double VolneMnozstvi(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, double previous, bool editing)
{
    TCenikStav stav;
    GetCenikStav(dm, sklad, polozkaSkladu, stav);
    double volne = stav.Mnozstvi - stav.Blokace - stav.MinMnozstvi;
    if (editing)
        volne -= previous;
    return volne;
}

bool CheckDostupnost(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, double previous, double requested,
                     bool editing)
{
    TSklParZaznam parametry;
    GetSklParZaznam(dm, parametry);
    if (parametry.MinusProdej)
        return true;
    if (requested <= 0 || requested <= VolneMnozstvi(dm, sklad, polozkaSkladu, previous, editing))
        return true;
    ShowErrorMsg(QStringLiteral("Ceník"),
                 QString::asprintf("Na skladě není požadované množství %6.3f jednotek. ", requested) +
                     QStringLiteral("Změňte požadované množství"));
    return false;
}
