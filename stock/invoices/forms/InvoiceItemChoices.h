#pragma once

#include "stock/invoices/InvoiceTotals.h"

#include <QList>
#include <QString>
#include <QStringList>

class TdmS;
struct TCenikCeny;
struct TCenikJednotky;

// The rows of a choice as the pairs of the choice dialog (name, value, name, value …) and what each row
// gives when chosen.
struct TJednotkaRows
{
    QStringList Pairs;
    QStringList Units;
};
struct TCenaRows
{
    QStringList Pairs;
    QList<double> Prices;
};

// The units of a card: the main one, then each further one that has a name and a quantity; no rows when
// no further unit has a name (there is nothing to choose).
TJednotkaRows JednotkaRows(const TCenikJednotky &jednotky);
// The prices of a card for one unit of the item (ZaklJednVJedn main units each), in the order the side
// sells or buys by.
TCenaRows CenikCenaRows(const TCenikCeny &ceny, double zaklJednVJedn, TInvoiceSide side);

// The prices of a card for one unit of an order's item: selling, the four dealer prices, retail, purchase
// and stock price.
TCenaRows ObjednavkaCenaRows(const TCenikCeny &ceny, double zaklJednVJedn);

// The unit chosen for an item from its card's units; empty when the card is missing, has no further unit
// or the choice was cancelled.
QString ChooseJednotka(TdmS &dm, const QString &sklad, const QString &polozkaSkladu);
// The price chosen for an item from its card's prices; 0 when the card is missing or the choice was
// cancelled.
double ChooseCenikCena(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, double zaklJednVJedn,
                       TInvoiceSide side);
// The price chosen for an order's item from its card's prices; 0 when the card is missing or the choice
// was cancelled.
double ChooseObjednavkaCena(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, double zaklJednVJedn);
