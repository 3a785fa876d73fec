#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TdmS;
class TField;

// Small look-ups and statements of the stock module that the stock-operation, invoice and order rules
// share: a card's stock figures, documents found by their designation, a stock document's sums, the
// series and movement types of stock documents, reservations following their document, a card copied
// into another warehouse and a stock-operation header made by a program. They read past the module's
// own cursors, so a window's record and order stay; every value is bound.

// --- a card
struct TCenikStav
{
    double Mnozstvi = 0, MinMnozstvi = 0, Objednano = 0, Rezervace = 0, Blokace = 0;
};
bool GetCenikStav(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, TCenikStav &stav);
// The prices of a card; the till price is the card's own when it holds one, else the one its selling price
// gives.
struct TCenikCeny
{
    double NakupniCena = 0, ProdejniCena = 0, CenaD1 = 0, CenaD2 = 0, CenaD3 = 0, CenaD4 = 0, SkladovaCena = 0,
           MC = 0;
};
bool GetCenikCeny(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, TCenikCeny &ceny);
// False when the item is empty or the card missing.
bool GetCenikZakazRozpoctu(TdmS &dm, const QString &sklad, const QString &polozkaSkladu);
// 0 when the item is empty or the card missing.
double GetCenikCenaRecykl(TdmS &dm, const QString &sklad, const QString &polozkaSkladu);

// --- documents by their designation (series and number split by the longest series that prefixes it)
bool FindSklOperDoklad(TdmS &dm, const QString &doklad, QString &rada, QString &cislo);
// An issued ("VF") or received ("PF") invoice; any other agenda is not found.
bool FindFakturaDoklad(TdmS &dm, const QString &agenda, const QString &doklad, QString &rada, QString &cislo);
// The invoice a stock operation belongs to (its Faktura), found as an issued ("VF") or received ("PF")
// invoice; false when the operation names none.
bool GetSklOperFaktura(TdmS &dm, const QString &agenda, const QString &rada, const QString &cislo, QString &doklad);
bool FindObjednavkaDoklad(TdmS &dm, const QString &doklad, QString &rada, QString &cislo, QString &typDokladu);
// Whether an item of the document ("VF", "PF" or "SO") belongs to a card moved after Datum; only while
// the stock is valued, else false.
bool HasPozdejsiPohyby(TdmS &dm, const QString &agenda, const QString &rada, const QString &cislo, const QDate &datum);
// The value (quantity × unit price) and the number of the items of a stock operation; false when the
// query failed.
bool SumSklOperP(TdmS &dm, const QString &rada, const QString &cislo, double &soucet, int &pocet);
// The highest number of the stock operations of the series and kind; false when there is none.
bool GetMaxSklOperCislo(TdmS &dm, const QString &rada, const QString &typDokladu, QString &cislo);

// --- series and movement types
// The movement types by kind: receipts or issues, optionally only opening-state or only transfer types.
struct TTypPohybuInfo
{
    QString TypPohybu, Nazev, Ucet;
    bool Prijem = false, PocStav = false, Prevod = false;
};
int FindTypPohybu(TdmS &dm, bool prijem, bool pocStav, bool prevod, TTypPohybuInfo &prvni);
// Whether the type's receipt, transfer and opening-state flags are those given; a missing type has all
// three false.
bool IsTypPohybuShodny(TdmS &dm, const QString &typPohybu, bool prijem, bool prevod, bool pocStav);
// The stock-operation series of a kind: how many there are, the first in Rada.
int GetRadaSkladovychOperaci(TdmS &dm, const QString &typDokladu, QString &rada);
// The kind of documents of a series; empty for an unknown one.
QString TypDokladuRady(TdmS &dm, const QString &rada);
bool IsRadaInventura(TdmS &dm, const QString &rada);
bool IsRadaPrevod(TdmS &dm, const QString &rada);
bool IsTypDPHZahranicni(TdmS &dm, const QString &typDph);
bool IsTypDPHEU(TdmS &dm, const QString &typDph);
bool HasTypDPHRadekDane(TdmS &dm, const QString &typDph);
// The source of an order: imported, e-shop or by hand.
QString GetZdrojNazev(const QString &kod);
// Invoice, credit note and J documents (upper case only).
bool IsTypDokladuFDJ(const QString &typDokladu);

// The account fields of the module, in the order an account's renaming walks them: the card's account,
// then the two accounts of the movements, stock-operation items, received invoices and their items, and
// issued invoices and their items.
void AddUctovaPole(const TdmS &dm, QList<TField *> &list);

// --- reservations of a document follow its designation and date; false with the reason in Message
bool UpdateRezervaceDoklad(TdmS &dm, const QString &agenda, const QString &staraRada, const QString &stareCislo,
                           const QString &novaRada, const QString &noveCislo, QString &message);
bool UpdateRezervaceDatum(TdmS &dm, const QString &agenda, const QString &rada, const QString &cislo,
                          const QDate &datum, QString &message);

// --- cards and headers made by a program
// The card of the item in the target warehouse of a transfer, copied from the source warehouse's card
// (its descriptive fields and prices; no quantities, stock price or dates). A card there already is kept.
// A card in the target with the same bar code is named in Messages. False, with the reason in Messages,
// when the target warehouse has no card of the item afterwards.
bool KopirujCenikDoSkladu(TdmS &dm, const QString &zdroj, const QString &cil, const QString &polozkaSkladu,
                          QStringList &messages);

// A new card written by a program (from an invoice item): its descriptive fields and prices as given, the
// margins, price updates and rounding of the stock parameters, no quantities; a received invoice ("PF")
// gives its supplier. False when it cannot be written (a card of that item exists already).
struct TNovaKarta
{
    QString Agenda, Sklad, PolozkaSkladu, CarovyKod, Nazev, TypPolozky;
    double NakupniCena = 0, ProdejniCena = 0;
    QString Jednotka;
    double ESazbaDPHn = 0, ESazbaDPHp = 0;
    QString Dodavatel, NazevDodavatele;
};
bool InsertCenikKarta(TdmS &dm, const TNovaKarta &karta);

// A stock-operation header of a series, written by a program (from an invoice or order): its number is
// taken from the series in one unit of work with the write.
struct TNovaSklOperH
{
    QString Rada, Faktura, Objednavka, Zakazka, Vykon, Stredisko, Text;
    QString Firma, FirmaNazev, FirmaOddeleni, FirmaJmeno, FirmaUlice, FirmaPSC, FirmaMisto, FirmaStat;
    QDate Datum;
};
bool CreateSklOperH(TdmS &dm, const TNovaSklOperH &hlavicka, QString &doklad, QString &message);
