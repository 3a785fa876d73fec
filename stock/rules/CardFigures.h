#pragma once

#include "stock/rules/StockWriters.h"

#include <QDate>
#include <QString>

class TdmS;

// The figures of a price-list card kept up to date by the movements and reservations of document items:
// quantity on stock, moving-average stock price, last purchase and sale, and the reserved, ordered and
// blocked quantities. A movement and the cards it changes are written in one unit of work: all of them or,
// on any failure, none; inside a document's unit a failure undoes that unit as a whole, so the document
// is not saved without its movements.

// The movement of one document item as its document writes it.
struct TPohybPolozky
{
    bool Prijem = true;
    TPolozkaDokladu Polozka;
    QString Doklad;
    QDate Datum;
    QString TypPohybu, NazevPohybu;
    QString Sklad, PolozkaSkladu, Nazev;
    bool Stornovano = false;
    double Mnozstvi = 0;
    QString Jednotka;
    double JednotkovaCena = 0;
    QString Stredisko, UcetMD, UcetDal, Vykon, Zakazka, Poznamka;
    double ZaklJednVJedn = 1;
    bool Prevod = false, PocatecniStav = false;
    QString Firma, FirmaNazev, FirmaOddeleni, FirmaJmeno, FirmaUlice, FirmaPSC, FirmaMisto, FirmaStat, FirmaICO,
        FirmaDIC;
    int SmerToku = 1;
    double AditMnozstvi = 0;
};

// Writes the movement of the item (new or changed) and brings the cards up to date. False with the reason
// in Error (the movement) or Warning (a card), nothing written.
bool WritePohybPolozky(TdmS &dm, const TPohybPolozky &pohyb, QString &error, QString &warning);

// A movement as the cards see it: the new state and, for a changed movement, the stored one.
struct TPohybNaKarte
{
    QString Sklad, PolozkaSkladu;
    double AditMnozstvi = 0;
    double SkladovaCena = 0;
    bool Prijem = false;
    QDate Datum;
};
struct TZmenaPohybu
{
    TPohybNaKarte Novy;
    QString Dodavatel, NazevDodavatele;
    double JednotkovaCena = 0, ZaklJednVJedn = 1;
    bool Ulozeny = false; // a stored movement is changed
    TPohybNaKarte Stary;
};
// Applies a new or changed movement to its cards. The stored movement's share is taken off first (its
// quantity, and a receipt's value off the average), so that saving a movement again does not count it
// twice. A missing new card refuses the change; a missing old card gives up nothing.
bool UpdateCenikZPohybu(TdmS &dm, const TZmenaPohybu &zmena, QString &message);

// Deletes the movement of the item (with a transfer also its second side, KlicPol2) and takes their
// shares off their cards.
bool DeletePohybyPolozky(TdmS &dm, const TPolozkaDokladu &polozka, bool prevod, int klicPol2, QString &message);

// Subtracts Mnozstvi from the card's quantity; with CheckDatum a date before the card's last movement
// marks the card for the recalculation.
bool UpdateCenikMnozstvi(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, double mnozstvi,
                         const QDate &datum, bool checkDatum, QString &message);
bool SetCenikMnozstvi(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, bool prepocet, double mnozstvi,
                      bool setPrepocet, QString &message);

QString KartaNenalezenaText(const QString &polozkaSkladu);
QString ZaklJednVJednText();
