#pragma once

#include <QDate>
#include <QString>

#include <vector>

class TDatabase;
class TdmS;
class TFieldDefs;
class TTable;

// The stock of every card as it stood at a date, from its movements up to that day: movements of one card
// by date, receipts before issues within a day. Receipts move the average price; issues do not.

// One card with stock at the date.
struct TStavKarty
{
    QString Sklad, PolozkaSkladu, Nazev;
    double SkladovaCena = 0; // the average from the movements, or the card's own price while the stock is not valued
    double Mnozstvi = 0;     // in base units
    QString Jednotka, Ucet, TypPolozky;
    double CelkemSkl = 0; // the average from the movements × the quantity, valued or not
};

// A movement after which the card's running stock was below zero.
struct TZapornyStav
{
    QDate Datum; // of the card's first movement within the selection
    QString Sklad, PolozkaSkladu, Nazev;
    double Mnozstvi = 0; // the running stock after the movement
};

struct TStavSkladu
{
    std::vector<TStavKarty> Karty;       // cards with a stock other than zero, by warehouse and item
    std::vector<TZapornyStav> Zaporne;   // one per movement that left its card below zero
};

// The state of one warehouse (Sklad) or, when Sklad is empty, of all, read from the price list and the
// movement tables named (their SQL names) of a database. Oceneni: whether the stock is valued.
TStavSkladu SpocitejStavSkladu(TDatabase &db, const QString &cenik, const QString &pohyby, const QString &sklad,
                               const QDate &datum, bool oceneni);

// The same for the open company's stock, with its own valuation; a failed read raises.
TStavSkladu StavSkladuKDatu(TdmS &dm, const QString &sklad, bool vsechnySklady, const QDate &datum);

// The columns of a state table: Sklad, PolozkaSkladu, Nazev, SkladovaCena, Mnozstvi, Jednotka, Ucet, TypPolozky,
// CELKEMSKL.
TFieldDefs StavSkladuFields();
// Writes the cards of a state into the state table `stateRef` (an SQL table reference of StavSkladuFields'
// columns); the caller holds the unit of work.
void VlozStavKaret(TDatabase &db, const QString &stateRef, const TStavSkladu &stav);

// The work tables of a state in Folder: the state table of that name (Sklad, PolozkaSkladu, Nazev,
// SkladovaCena, Mnozstvi, Jednotka, Ucet, TypPolozky, CELKEMSKL) and the error table SERRTAB (Datum, Sklad,
// PolozkaSkladu, Nazev, Mnozstvi), both made anew and filled in one unit of work.
void ZapisStavSkladu(TDatabase &db, const QString &folder, const QString &stateTable, const TStavSkladu &stav);

// The names of the work tables: the closing's state, the inventory's state and the negative stock.
inline const char *const kStavUzaverky = "SKONTRSKL";
inline const char *const kStavInventury = "SSTAVSKL";
inline const char *const kChybyStavu = "SERRTAB";
