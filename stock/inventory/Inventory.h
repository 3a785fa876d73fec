#pragma once

#include <QDate>
#include <QString>

#include <functional>

class TdmS;

// Inventory documents: stock operations of an inventory series whose items list every card with stock at
// the inventory day, its book quantity in PCMnozstvi and the counted quantity left empty for the user, so
// that no movement exists until counts are entered.

struct TInventuraZadani
{
    QString Sklad;    // the warehouse, unless VsechnySklady
    QString DoklRada; // an inventory series
    QDate Datum;
    bool DokladZaSklad = false; // with VsechnySklady: one document per warehouse
    bool VsechnySklady = false;
};

// What the inventory hears while it works: the progress over documents and over items (0 to 100 each)
// and, when some card's stock went below zero in its history, whether to go on all the same.
struct TInventuraPrubeh
{
    std::function<void(int procent)> Doklady, Polozky;
    std::function<bool()> PokracovatPresZaporneStavy;
};

enum class TInventuraVysledek
{
    Vytvorena,
    Prerusena, // the user did not go on after negative stock
    Chyba      // nothing was written; the reason in Error
};

// The stock state at the day goes into the inventory's work tables (state SSTAVSKL and negative stock
// SERRTAB in the run's work folder); then the documents with their items and totals are written in one unit
// of work: all of them or, when one cannot be written, none.
TInventuraVysledek VytvorInventuru(TdmS &dm, const TInventuraZadani &zadani, const TInventuraPrubeh &prubeh,
                                   QString &error);

// The header's total (quantity × price of its items) and item count stored again.
void UlozSoucetInventury(TdmS &dm, const QString &rada, const QString &cislo);

// The header text of a document: all warehouses, or the one named.
QString InventuraText(bool vsechnySklady, const QString &sklad, const QDate &datum);
