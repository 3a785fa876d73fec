#pragma once

#include <QDate>
#include <QString>

class TdmS;

// The stock's part of the data closing: the documents and movements up to the closing day go, and the new
// period opens with an opening-stock receipt holding every card's stock at that day. Each step is one unit
// of work, whole or not at all; each answers false with the reason in Error.

// Stock operations, orders and reservations up to the day, and the items left without their header.
bool UzavSmazDoklady(TdmS &dm, const QDate &datum, QString &error);
// The stock at the day into the work tables of the closing (state and negative stock) in the run's work
// folder; false also when some card's stock went below zero (the state is written all the same).
bool UzavStavSkladu(TdmS &dm, const QDate &datum, QString &error);
// The movements up to the day.
bool UzavSmazPohyby(TdmS &dm, const QDate &datum, QString &error);
// A receipt in the series dated Datum, "Počáteční stav k: " and the day, with one item of the movement type
// per row of the closing's state table in Folder; those cards are then rebuilt from their movements.
bool UzavPocatecniStav(TdmS &dm, const QString &folder, const QString &doklRada, const QString &typPohybu,
                       const QDate &datum, QString &error);

// Whether the series is a stock-receipt series of the ledger's series list.
bool JeRadaPrijemky(TdmS &dm, const QString &rada);
// Whether the movement type is an opening-state type; false for one that does not exist.
bool JePohybPocStav(TdmS &dm, const QString &typPohybu);

// The closing at Datum in the series and movement type (checked first), step after step: documents,
// state, then movements and opening stock (the day after) together, so that the movements never go
// without the receipt that replaces them. It stops at the first step that fails and says which.
bool UzaverkaSkladu(TdmS &dm, const QDate &datum, const QString &doklRada, const QString &typPohybu, QString &error);
