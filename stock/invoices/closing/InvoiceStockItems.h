#pragma once

#include "stock/invoices/InvoiceTotals.h"
#include "stock/operations/SklOperInStock.h"

#include <QString>

#include <memory>
#include <vector>

class TTable;
class TdmS;

// The stock items an invoice's stock lines become, as its closing and the regeneration of its stock
// document both write them.

// The invoice a stock document follows: its side, key, and the sums a received invoice spreads its added
// costs by.
struct TInvoiceStockSource
{
    TInvoiceSide Side = TInvoiceSide::Issued;
    QString DoklSRada, DoklSCislo;
    double CelkemRozpustit = 0, CelkemOdepsat = 0;
};

// One stock line of the invoice (an item code, Odepsat) and the stock item it becomes.
struct TInvoiceStockItem
{
    int KlicSklad = 0; // the line's tie to its stock item; 0 for a line never made into one
    TSklOperPolozka Polozka;
};

// The invoice's stock lines in key order, each as an item of the stock document Rada/Cislo: a receipt of a
// received invoice, an issue of an issued one, priced by SklOperJednCena, with the stock parameters'
// movement type and, under posting method A, the accounts. Polozka.Klic is the line's KlicSklad and
// KlicSkladP is 0: the caller gives the keys.
std::vector<TInvoiceStockItem> InvoiceStockItems(TdmS &dm, const TInvoiceStockSource &faktura, const QString &rada,
                                                 const QString &cislo);

// A cursor of the stock-operation items, open, for the items of one document written by SaveSklOperPolozka.
std::unique_ptr<TTable> OpenSklOperItems(TdmS &dm);

// Appends the item through Items (from OpenSklOperItems, kept for all items of the document: a cursor opened
// for each item cost half of a closing) and moves its stock; an error raises the reason. Inside the
// caller's unit of work.
void SaveSklOperPolozka(TdmS &dm, TTable &items, const TSklOperHlavicka &hlavicka, const TSklOperPolozka &polozka);

// Moves the stock of an item stored already (its movement rewritten); an error raises the reason.
void MoveSklOperPolozka(TdmS &dm, const TSklOperHlavicka &hlavicka, const TSklOperPolozka &polozka);

// The stock document's total and item count from its items, its invoice, and the invoice's order when it
// names none; an error raises the reason.
void RetotalSklOperZFaktury(TdmS &dm, const QString &rada, const QString &cislo, const QString &faktura,
                            const QString &objednavka);
