#pragma once

#include <QString>

class TdmS;

// A price-list card made from a document line: its values, the rest from the stock parameters' defaults.
struct TNovaPolozkaCeniku
{
    QString Agenda; // the document's agenda; a received invoice's partner becomes the card's supplier
    QString Sklad, PolozkaSkladu, CarovyKod, Nazev, TypPolozky, Jednotka;
    double NakupniCena = 0, ProdejniCena = 0;
    double SazbaDPHn = 0, SazbaDPHp = 0;
    QString Firma, FirmaNazev;
};

// Writes the card in one statement with the margins, rounding and flags a new card takes; false with the
// reason in Error when it cannot be written (a card of that key exists already, among others).
bool InsertCenikPolozka(TdmS &dm, const TNovaPolozkaCeniku &polozka, QString &error);
