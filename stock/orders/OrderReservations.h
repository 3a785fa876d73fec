#pragma once

#include <QDate>
#include <QString>

class TdmS;

// The reservations an order holds on the price-list cards: one row per reserving item that is not
// delivered, in the order's unit of work. An issued order (to a supplier) counts as ordered on the card,
// a received one as reserved.

// An order item's reservation as the order's rules know it.
struct TOrderItemReservation
{
    QString DoklRada, DoklCislo;
    int KlicSklad = 0; // the item's key in its reservation row
    QString Sklad, PolozkaSkladu;
    QDate Datum; // the order's date
    double Mnozstvi = 0, ZaklJednVJedn = 1, JednCena = 0;
    QString Jednotka, Poznamka, FirmaNazev;
    bool Vydana = false; // an issued order: the goods come in
};

// Writes the item's reservation anew (its row and the card's figure); false with the reason in Error.
bool WriteOrderItemReservation(TdmS &dm, const TOrderItemReservation &item, QString &error);
// Removes the reservation of one item (KlicSklad) or, with KlicSklad 0, of all the order's items.
bool DeleteOrderReservations(TdmS &dm, const QString &rada, const QString &cislo, int klicSklad, QString &error);
// Reserves every reserving, undelivered item of the order with a price-list item; false at the first
// that fails, with its reason.
bool ReserveOrderItems(TdmS &dm, const QString &rada, const QString &cislo, QString &error);
