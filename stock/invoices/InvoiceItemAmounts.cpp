/*
 * Computes what an invoice item is worth from plain values, with no table access, so callers read
 * the fields themselves. An empty quantity, rate, discount or fee counts as 0, while an empty unit
 * price makes the issued results empty.
 */
#include "stock/invoices/InvoiceItemAmounts.h"

#include "lib/util/QGGenUtils.h"
#include "lib/util/Rounding.h"

double ItemVat(const TItemVatSettings &s, std::optional<double> rate, double amount)
{
    const double r = rate.value_or(0);
    if (s.cenySDPH)
        return CalcDphFromCelkem(s.zaokrDPHUp, s.slovensko, false, r, amount, s.dphZaokMist);
    return CalcDphFromZaklad(s.zaokrDPHUp, s.slovensko, false, r, amount, s.dphZaokMist);
}

double ItemVatBase(const TItemVatSettings &s, std::optional<double> rate, double amount)
{
    // Subtracting the rounded VAT, not rounding a base of its own, keeps base plus VAT equal to
    // the amount.
    return s.cenySDPH ? amount - ItemVat(s, rate, amount) : amount;
}

double ReceivedItemAmount(std::optional<double> mnozstvi, std::optional<double> jednCena)
{
    return static_cast<double>(RoundEx(-2, static_cast<long double>(mnozstvi.value_or(0)) * jednCena.value_or(0)));
}

std::optional<double> IssuedUnitPriceAfterDiscount(std::optional<double> jednCena, std::optional<double> procSlevy)
{
    if (!jednCena)
        return std::nullopt;
    return *jednCena * (1 - procSlevy.value_or(0) / 100);
}

std::optional<double> IssuedItemAmount(std::optional<double> mnozstvi, std::optional<double> jednCena,
                                       std::optional<double> procSlevy, std::optional<double> recyklPopl)
{
    const std::optional<double> price = IssuedUnitPriceAfterDiscount(jednCena, procSlevy);
    if (!price)
        return std::nullopt;
    const long double q = mnozstvi.value_or(0);
    // Quantity 1, price 0.334 and fee 0.334 give 0.668 and so 0.67; rounding the two parts
    // separately would give 0.66.
    return static_cast<double>(RoundEx(-2, q * *price + static_cast<long double>(recyklPopl.value_or(0)) * q));
}
