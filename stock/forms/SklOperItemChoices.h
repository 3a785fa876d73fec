#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TdmS;
struct TCenikCeny;

// The prices of a card offered for a stock item, for one unit of the item (ZaklJednVJedn main units
// each): the stock price first, then purchase, selling, the four dealer prices and retail. Pairs are the
// choice dialog's (name, value, name, value …), Prices what each row gives.
struct TSklOperCenaRows
{
    QStringList Pairs;
    QList<double> Prices;
};
TSklOperCenaRows SklOperCenaRows(const TCenikCeny &ceny, double zaklJednVJedn);

// The price chosen for a stock item from its card; 0 when the card is missing or the choice was cancelled.
double ChooseSklOperCena(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, double zaklJednVJedn);
