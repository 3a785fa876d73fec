#pragma once

#include "stock/rules/StockWriters.h"

#include <QDate>
#include <QString>

class TdmS;

// A reservation ties a quantity of one price-list card to one item of a document that has not moved the
// stock yet (SREZERV, one row per document item). The card keeps, per kind, the sum of its rows' base
// quantities (AditMnozstvi): issued invoices block ("Blokace"), other documents reserve goods going out
// ("Rezervace") or announce goods coming in ("Objednano"). A row and the card figures it moves are written
// in one unit of work, joining the caller's: a failure leaves neither. The figures move by SQL increments,
// so two stations reserving on one card never write each other's totals back.

// The card figure that a reservation of the agenda and direction feeds.
const char *RezervaceFigure(const QString &agenda, int smerToku);

// The reservation of one document item, as its document gives it.
struct TRezervacePolozky
{
    TPolozkaDokladu Polozka; // series, number, agenda ("O" orders, "VF" issued invoices) and the item's KlicSklad
    QString Sklad, PolozkaSkladu;
    QDate DatumRezervace;
    double Mnozstvi = 0;
    QString Jednotka;
    double ZaklJednVJedn = 1, JednCena = 0;
    int SmerToku = -1; // +1 goods coming in, -1 going out
    QString FirmaNazev, Poznamka;
};

// Writes or replaces the item's reservation and moves the card figures by the difference, also from one
// card to another. A missing card (of the new values) or a failed write throws Exception with the reason;
// nothing of the call stays then.
void WriteRezervacePolozky(TdmS &dm, const TRezervacePolozky &rezervace);

// Removes the item's reservation, if it has one, and takes it off its card; throws as above.
void DeleteRezervacePolozky(TdmS &dm, const TPolozkaDokladu &polozka);

// Removes every reservation of a document and takes each off its card; throws as above.
void DeleteRezervaceCelehoDokladu(TdmS &dm, const QString &rada, const QString &cislo, const QString &agenda);

// A document's reservations follow it to its new series and number (the cards keep their figures).
void RenameRezervaceDokladu(TdmS &dm, const QString &agenda, const QString &oldRada, const QString &oldCislo,
                            const QString &rada, const QString &cislo);

// A document's reservations take its new date.
void SetDatumRezervaceDokladu(TdmS &dm, const QString &agenda, const QString &rada, const QString &cislo,
                              const QDate &datum);

// The delivery state of an order item by its delivered quantity: "V" delivered, "C" partly delivered, "N"
// nothing delivered; more delivered than ordered, or a negative quantity, keeps the state it has.
QString StavDodani(double mnozstvi, double dodano, const QString &stav);
