#pragma once

#include <QString>
#include <QStringList>

class TdmS;

// The working set of stock code lists a company gets before older stock data are taken over: the standard
// warehouses, the movement types of opening stock, transfers and inventory differences, the movement
// types the stock parameters give per item type, and the document series of stock documents and orders.
// Movement types and series that exist are kept; the warehouse list is replaced. Each routine writes in
// one unit of work: all of its rows or, on a failure, none; the module's tables show the result.

// Replaces every warehouse with "00001" goods, "00002" material and "00003" products.
void VychoziSklady(TdmS &dm);

// Adds the thirteen standard movement types that do not exist yet; the codes added.
QStringList VychoziTypyPohybu(TdmS &dm);

// A movement type that is a receipt of opening stock, for converted data.
struct TTypPohybuPSPR
{
    QString TypPohybu, Nazev;
    bool Prijem = false, PocStav = false, Prevod = false;
};
// Adds "PSPR"; false when it exists already.
bool VytvorTypPohybuPSPR(TdmS &dm, TTypPohybuPSPR &typ);

// Sets the transfer and inventory movement types of the stock parameters for every item type, over what
// they held; a company without its parameters record gets one.
void VychoziTypyPohybuParametru(TdmS &dm);

// Adds the series of stock receipts, issues and both kinds of orders; a series that exists is named in
// an information box and the others still follow.
void VychoziRadySkladu(TdmS &dm);
// Adds the series of inventories and transfers; a series that exists is named in Messages.
void VychoziRadyInventury(TdmS &dm, QStringList &messages);
// Adds the series of e-shop orders unless it exists.
void VychoziRadaEshop(TdmS &dm);
