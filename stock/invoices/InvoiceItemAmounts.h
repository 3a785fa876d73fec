#pragma once

#include <optional>

// The amounts of one invoice item, computed from its stored values under its header's VAT settings.
// The item rules (when an item is read or changed) and the rebuild of stored invoices both use these
// functions, so a line amount can never differ between the two.

// The header's settings that decide an item's VAT.
struct TItemVatSettings
{
    bool cenySDPH = false;    // prices include VAT
    bool zaokrDPHUp = false;  // round VAT up to tenths
    int dphZaokMist = 0;      // the header's VAT rounding code (0 reads as 9)
    bool slovensko = false;   // the company follows the Slovak VAT rules
};

// The VAT of amount A at rate R (per cent, empty reads as 0): contained in A when prices include VAT,
// on top of A otherwise, rounded by the header's code.
double ItemVat(const TItemVatSettings &s, std::optional<double> rate, double amount);

// The VAT base belonging to amount A: A minus its VAT when prices include VAT, else A.
double ItemVatBase(const TItemVatSettings &s, std::optional<double> rate, double amount);

// A received item: quantity × unit price rounded to hundredths; the discount does not enter.
double ReceivedItemAmount(std::optional<double> mnozstvi, std::optional<double> jednCena);

// An issued item's unit price after its discount, not rounded; empty without a unit price.
std::optional<double> IssuedUnitPriceAfterDiscount(std::optional<double> jednCena, std::optional<double> procSlevy);

// An issued item's line amount: quantity × discounted price plus the recycling fee × quantity, the sum
// rounded to hundredths once, so that every line amount is whole haléře; empty without a unit price.
std::optional<double> IssuedItemAmount(std::optional<double> mnozstvi, std::optional<double> jednCena,
                                       std::optional<double> procSlevy, std::optional<double> recyklPopl);
