#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The computations behind an order's header: its totals from its items, an item's VAT and the order's
// state from its items' states. They read plain values, so the live totals of a save and the recount of
// data maintenance sum the same way.

// What the totals read of the order's header.
struct TOrderTotalsRules
{
    std::optional<double> sazbaZ, sazbaS; // the standard and the reduced rate at the order's date; empty: none
    bool cenySDPH = false;                // item prices include VAT
    bool zaokrDPHUp = false;
    int dphZaokMist = 0;
    int zaokCelkem = 0;     // the rounding order of the total
    bool slovensko = false; // company: Slovak VAT rules
    bool foreign = false;   // the order's currency is not the company's
};

// An item as the totals read it.
struct TOrderItemAmounts
{
    double celkem = 0;  // price × quantity in own currency, to hundredths
    double celkemC = 0; // the same in the order's currency
    std::optional<double> sazba;
    double celkemDPHC = 0; // the item's VAT in the order's currency
};

struct TOrderTotals
{
    double zaklDPHz = 0, dphz = 0, zaklDPHs = 0, dphs = 0, bezDane = 0;
    double celkemBezOzn = 0, celkemBezOznC = 0;
    int pocetPolozek = 0;
    // A foreign order's total in its currency (its own-currency total follows by conversion); an
    // own-currency order's total, which is both.
    double celkem = 0;
};

TOrderTotals ComputeOrderTotals(const TOrderTotalsRules &rules, const std::vector<TOrderItemAmounts> &items);

// The VAT of an item's amount at its rate: from a VAT-inclusive amount when cenySDPH, from a base otherwise.
double OrderItemDph(const TOrderTotalsRules &rules, double sazba, double castka);

// "N" when every item is "N" (so also for no items), "V" when every item is "V", "C" otherwise.
QString OrderStavFromItems(const QStringList &itemStates);

// Whether a typed state is one an order or its item may have: its first letter is C, N or V.
bool IsOrderStav(const QString &stav);

