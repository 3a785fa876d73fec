#pragma once

#include <QString>

class TDataSet;
class TdmS;
struct TOrderItemAmounts;

// The recounts of orders from their stored items, beside the live rules of a save.

// The state of every order the header table shows (its series link, filter and order) from its items,
// written straight to the headers in one unit of work, without the save's checks and reservation
// upkeep; false, with nothing written, when it failed. A browsing header table is refreshed.
bool RecountOrderStates(TdmS &dm);

// Data maintenance of the current order, its header put into edit for the caller to save: its items'
// empty flags filled (not cancelled, reserving), the reservations of its reserving, undelivered items
// written anew while the order reserves and is not fulfilled, and its totals from the items. The items
// and reservations are written in one unit of work; false, with nothing of them written, when it failed.
bool RecountOrderFromItems(TdmS &dm);

// Data maintenance of a stored order: its header's totals, VAT sums and item count written again from its
// stored items, summed as a save sums them. Joins the caller's unit of work; throws, naming the order,
// when its total cannot be converted to the company's currency.
void RecountStoredOrderTotals(TdmS &dm, const QString &rada, const QString &cislo);

// An item's amounts as the totals read them, from a row of JednCena, JednCenaC, Mnozstvi, SazbaDPH and
// CelkemDPHC.
TOrderItemAmounts OrderItemAmountsOf(TDataSet &item);
