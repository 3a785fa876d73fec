/*
 * Decides whether a card can give a quantity, from the card's stored state and the stock
 * parameters. The check while typing weighs a request against the free stock and shows the
 * refusal. The two tests for a save take no request: they read the card after the write and look
 * at what is left.
 */
#include "stock/operations/Availability.h"

#include "stock/SklParPickers.h"
#include "stock/operations/StockLookups.h"

#include "lib/util/FSysUtils.h"
#include "lib/util/NumberText.h"

double VolneMnozstvi(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, double previous, bool editing)
{
    TCenikStav stav;
    GetCenikStav(dm, sklad, polozkaSkladu, stav);
    double volne = stav.Mnozstvi - stav.Blokace - stav.MinMnozstvi;
    // The previous quantity is negative for an issue, so subtracting it adds it back: 10 free with
    // a stored -4 gives 14.
    if (editing)
        volne -= previous;
    return volne;
}

QString NedostupneMnozstviText(double requested)
{
    return QStringLiteral("Na skladě není požadované množství %1 jednotek. ").arg(FormatFixed(requested, 6, 3)) +
           QStringLiteral("Změňte požadované množství");
}

bool VydejNechavaSklad(TdmS &dm, const QString &sklad, const QString &polozkaSkladu)
{
    TSklParZaznam parametry;
    GetSklParZaznam(dm, parametry);
    // the quantities are sums of typed figures: a rest below a millionth is nothing
    return parametry.MinusProdej || VolneMnozstvi(dm, sklad, polozkaSkladu, 0, false) > -1e-6;
}

bool KartaNeniPodNulou(TdmS &dm, const QString &sklad, const QString &polozkaSkladu)
{
    TSklParZaznam parametry;
    GetSklParZaznam(dm, parametry);
    TCenikStav stav;
    GetCenikStav(dm, sklad, polozkaSkladu, stav);
    return parametry.MinusProdej || stav.Mnozstvi > -1e-6;
}

bool CheckDostupnost(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, double previous, double requested,
                     bool editing)
{
    TSklParZaznam parametry;
    GetSklParZaznam(dm, parametry);
    if (parametry.MinusProdej)
        return true;
    // A request of zero or less passes even when the card is already overdrawn.
    if (requested <= 0 || requested <= VolneMnozstvi(dm, sklad, polozkaSkladu, previous, editing))
        return true;
    ShowErrorMsg(QStringLiteral("Ceník"), NedostupneMnozstviText(requested));
    return false;
}
